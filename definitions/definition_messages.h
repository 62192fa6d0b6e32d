// Messages of the definition readers to the user. Every text is an English/Japanese pair;
// the interface language picks one. Until the shell's message box exists the text goes to
// the standard error stream, one line per message.
#pragma once

#include <string>

// Shows the message in the interface language.
void show_definition_message(const std::string& english, const std::string& japanese);
