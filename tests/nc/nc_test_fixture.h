// Common fixture of the NC tests: every interpreter module back at its start values and a
// fresh temporary folder that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc/block_interpreter.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/interpreter_reset.h"
#include "nc/modal_state.h"
#include "nc/move_generator.h"
#include "nc/nc_source.h"
#include "tests/nc/nc_harness.h"
#include "workpiece/machine_position.h"

// One move as the run gets it: after next_move and transform_current_move.
struct MoveRecord {
    int type = 0;
    int compensated = 0;
    double start[3] = {};
    double end[3] = {};
    double cut[3] = {};  // transformed end
    double centre[3] = {};
    double cut_centre[3] = {};
    double feed = 0.0;
    int line = 0;  // move_line
};

class NcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_nc_modules();
        folder = make_temp_folder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        reset_nc_modules();
        remove_temp_folder(folder);
    }

    // Reads a controller definition text and resets the interpreter for a fresh run.
    void use_controller(const std::string& text) {
        load_controller(folder, text);
        reset_interpreter();
    }

    // A fresh run with the tool at the program origin.
    void restart() {
        machine_position = MachinePosition{};
        reset_interpreter();
    }

    // Interprets one block as the reader would deliver it and moves the tool to its end.
    void run_block(const std::string& text) {
        nc_source.block_text = text;
        if (nc_source.block_text.empty() || nc_source.block_text.back() != '\n') {
            nc_source.block_text.push_back('\n');
        }
        clear_block_registers();
        interpret_block(nc_source.block_text.c_str());
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = current_move.end[a];
    }

    // Writes the main program and opens it as the reader's input.
    void open_program(const std::string& text, const std::string& name = "main.nc") {
        write_text_file(folder, name, text);
        set_nc_path(folder + "/" + name);
        ASSERT_EQ(open_nc_main_file(), 1);
    }

    // Runs the program (written and opened as the main program, the interpreter reset with
    // the tool at the origin) move by move and returns the moves that move (motion 1),
    // stopping at the program's end, an NC error or after `limit` calls.
    std::vector<MoveRecord> run_moves(const std::string& program, int limit = 2000) {
        open_program(program);
        restart();
        std::vector<MoveRecord> moves;
        for (int n = 0; n < limit; ++n) {
            next_move();
            transform_current_move();
            const CurrentMove& mv = current_move;
            if (nc_modal_state.error_code) break;
            if (mv.motion) {
                MoveRecord r;
                r.type = mv.type;
                r.compensated = mv.compensated;
                r.feed = mv.feed;
                r.line = nc_source.move_line;
                for (int a = 0; a < 3; ++a) {
                    r.start[a] = mv.start[a];
                    r.end[a] = mv.end[a];
                    r.cut[a] = mv.transformed_end[a];
                    r.centre[a] = mv.centre[a];
                    r.cut_centre[a] = mv.transformed_centre[a];
                }
                moves.push_back(r);
            }
            for (int a = 0; a < 3; ++a) machine_position.program_position[a] = mv.end[a];
            if (nc_modal_state.end_state == END_STATE_ENDED) break;
        }
        return moves;
    }

    std::string folder;
};
