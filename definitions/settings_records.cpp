// The settings values outside [Define].
#include "definitions/settings_records.h"

Settings settings;
EditorRewriteHooks editor_rewrite_hooks;

void reset_settings() {
    settings = Settings{};
}
