// Test harness of the NC interpreter: runs a program text through the move generator with
// a given controller set-up and records, one text line per next_move call, the move it
// left (level and NC line, block, G and M codes, type, motion and compensated flags,
// start, end, arc data, feed, the cut end when the transform moved it, error code and the
// modal values it changed). Sub-program files are written beside the program in a fresh
// temporary folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct NcCase {
    std::string program;     // main program text, written as "main.nc"
    std::string controller;  // controller definition text ("" keeps every default)
    std::vector<std::pair<std::string, std::string>> files;  // other files: name, text
    int max_blocks = 10000;  // next_move calls at most: guard against programs that never end
};

// A fresh temporary folder for one test (removed by remove_temp_folder).
std::string make_temp_folder();
void remove_temp_folder(const std::string& folder);

// Writes text to folder/name byte for byte.
void write_text_file(const std::string& folder, const std::string& name, const std::string& text);

// Returns every module the interpreter uses to its start values (tests call it in SetUp).
void reset_nc_modules();

// Reads `controller` as a controller definition (written to folder/test.ctl) and applies
// it to the interpreter; an empty text leaves the defaults.
void load_controller(const std::string& folder, const std::string& controller);

// Runs c in a fresh temporary folder and returns the trace, one line per next_move call
// and a last line "end lines=<n>" when the program ended.
std::vector<std::string> run_nc_program(const NcCase& c);

// Runs the program of golden case folder `case_dir` (input.nc, optional controller.ctl,
// every other file copied beside the program) and compares the trace with expected.txt.
// With KIRNEX_UPDATE_GOLDEN=1 the expected file is rewritten; a mismatch writes actual.txt
// beside it. Returns "" on success, else a description of the first difference.
std::string check_golden_case(const std::string& case_dir);

// Number text of the traces: up to 6 decimals, trailing zeros dropped, -0 as 0.
std::string format_number(double v);
