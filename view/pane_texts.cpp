// Pane number formats; snprintf in the C locale, as every number the program shows.
#include "view/pane_texts.h"

#include <cstdio>

#include "definitions/controller_definition.h"

std::string pane_number(double v, int unit) {
    char buf[64];
    const char* format = unit == 1000 ? "\t\t%9.3f" : unit == 100 ? "\t\t%8.2f" : "\t\t%10.4f";
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string pane_number(double v) {
    return pane_number(v, controller_definition.length_unit);
}

std::string pane_count(long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\t\t%5ld", n);
    return buf;
}
