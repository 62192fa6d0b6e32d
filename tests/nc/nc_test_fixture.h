// Common fixture of the NC tests: every interpreter module back at its start values and a
// fresh temporary folder that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "nc/block_interpreter.h"
#include "nc/current_move.h"
#include "nc/interpreter_reset.h"
#include "nc/nc_source.h"
#include "tests/nc/nc_harness.h"
#include "workpiece/machine_position.h"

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

    std::string folder;
};
