// Definition-reader messages, written to the standard error stream.
#include "definitions/definition_messages.h"

#include <cstdio>

#include "platform/switches.h"

void show_definition_message(const std::string& english, const std::string& japanese) {
    const std::string& text = english_ui ? english : japanese;
    std::fprintf(stderr, "%s\n", text.c_str());
}
