/*
 * Holds the process-wide switches; until one is set, ui_text returns Japanese.
 */
#include "platform/switches.h"

int english_ui = 0;
int batch_mode = 0;
