// Messages of the definition readers to the user. Every text is an English/Japanese pair;
// the interface language picks one. The text goes to the standard error stream as one
// diagnostic line per message (platform/diagnostics.h).
#pragma once

#include <string>

// Shows the message in the interface language.
void show_definition_message(const std::string& english, const std::string& japanese);
