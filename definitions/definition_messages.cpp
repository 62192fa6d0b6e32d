// Definition-reader messages, written to the standard error stream.
#include "definitions/definition_messages.h"

#include "platform/diagnostics.h"
#include "platform/switches.h"

void show_definition_message(const std::string& english, const std::string& japanese) {
    write_diagnostic_line("", english_ui ? english : japanese);
}
