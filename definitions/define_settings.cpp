// The [Define] values of the settings file.
#include "definitions/define_settings.h"

DefineSettings define_settings;

void reset_define_settings() { define_settings = DefineSettings{}; }
