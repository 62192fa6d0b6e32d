// The settings file reader. read_settings runs once at start-up, after the command line
// is parsed (batch_request) and before the tool, controller and machine files are read.
// It finds the settings file, reads every section in a fixed order into the settings
// records (Settings, DefineSettings, ColorTable, ShadingLight, GridConfig, BlockBox,
// ViewFit, DiscolourLevels, CheckModes, the definition file names), sizes the tool table,
// reads the colour file named on the command line and applies the batch-mode overrides.
// Keys whose values the command line gave are not read. A missing file gives every default.
#pragma once

#include <string>

// Reads the whole settings file. No result: every value has its default when the file
// or a key is missing, or when a value matches none of its words.
void read_settings();

// read_settings, then the tool file, the controller definition and the machine
// definition, in that order (the start-up's reading of the set-up).
void read_settings_and_definitions();

// [DMFdata] INITIAL SIZE: six numbers min x, min y, min z, width, depth, height (mm) into
// block_box; the maximum corner is the minimum plus the sizes. Missing numbers read 0.
void parse_initial_size(const std::string& text);

// [DMFdata] INITIAL SIZE2: per axis X, Y, Z a side word (LEFT/RIGHT, FRONT/BACK,
// BOTTOM/TOP, else CENTER) and three numbers (size, low margin, high margin) into
// settings.dmf.placement. Missing numbers read 0.
void parse_initial_placement(const std::string& text);
