// A fresh current folder for settings tests, with every record the settings reader and
// writer touch returned to its start values before each test.
#pragma once

#include "definition_test_folder.h"
#include "definitions/batch_request.h"
#include "definitions/color_table.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/settings_records.h"
#include "definitions/shading_light.h"
#include "definitions/tool_table.h"
#include "platform/profile.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/height_grid.h"

class SettingsTestFolder : public DefinitionTestFolder {
  protected:
    void SetUp() override {
        DefinitionTestFolder::SetUp();
        reset_records();
    }
    // Every record back to its start values (also between the rows of a table test).
    void reset_records() {
        free_tool_tables();
        reset_settings();
        reset_define_settings();
        reset_color_table();
        reset_shading_light();
        reset_batch_request();
        reset_check_modes();
        reset_height_grid();
        reset_definition_files();
        reset_tool_table();
        platform::reset_profile();
        editor_rewrite_hooks = EditorRewriteHooks{};
        batch_mode = 0;
        english_ui = 1;
    }
    void TearDown() override {
        free_tool_tables();
        batch_mode = 0;
        editor_rewrite_hooks = EditorRewriteHooks{};
        DefinitionTestFolder::TearDown();
    }

    // Writes kirnex.ini into the current folder and points the settings at it.
    std::string write_ini(const std::string& text) {
        const std::string file = write_file("kirnex.ini", text);
        settings.location.settings_path = file;
        settings.location.current_folder = folder_.string();
        return file;
    }
};
