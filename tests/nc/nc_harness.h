// Test harness of the NC interpreter: runs a program text through the move generator with
// a given controller set-up and records, one text line per next_move call, the move it
// left (level and NC line, block, G and M codes, type, motion and compensated flags,
// start, end, arc data, feed, the cut end when the transform moved it, error code and the
// modal values it changed). Sub-program files are written beside the program in a fresh
// temporary folder.
#pragma once

#include <functional>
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
// and a last line "end lines=<n>" when the program ended. after_move, when given, is
// called after each next_move and transform_current_move.
std::vector<std::string> run_nc_program(const NcCase& c,
                                        const std::function<void()>& after_move = {});

// The program of golden case folder `case_dir`: input.nc, controller.ctl when present and
// every other file (but the expected and actual traces) as a sub-program file.
NcCase read_golden_case(const std::string& case_dir);

// One move of a golden case that moves (motion 1), as the run gets it.
struct CaseMove {
    int line = 0;  // move_line
    int type = 0;
    double end[3] = {}, cut[3] = {}, centre[3] = {};  // program end, cut end, arc centre
    double length = 0.0;                              // arc length
    double feed = 0.0;                                // mm/min
};

// The moves of the golden case's program, in order.
std::vector<CaseMove> golden_case_moves(const std::string& case_dir);

// Runs the program of golden case folder `case_dir` (input.nc, optional controller.ctl,
// every other file copied beside the program) and compares the trace with expected.txt.
// With KIRNEX_UPDATE_GOLDEN=1 the expected file is rewritten; a mismatch writes actual.txt
// beside it. Returns "" on success, else a description of the first difference.
std::string check_golden_case(const std::string& case_dir);

// Number text of the traces: up to 6 decimals, trailing zeros dropped, -0 as 0.
std::string format_number(double v);
