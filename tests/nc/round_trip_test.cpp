// The optimised NC program cuts what the original cuts: each program is machined with the
// optimised output on (command 32831), the program it writes is machined again on a fresh
// block, and the two workpieces must agree node for node within the grid's rounding: every
// height of one lies within the range of the other's heights over the node and its eight
// neighbours (stamps of a re-stepped move may fall up to one move pitch elsewhere, which moves
// a wall by at most one node). A path cut around a wrong centre, too deep or not at all moves
// whole regions and fails at once.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/nc/run_test_support.h"

namespace {

const std::string EXAMPLES = std::string(KIRNEX_FIXTURES) + "/../../examples";
constexpr double PITCH = 0.5;       // mm, PITCH(WORK) and PITCH(MOVE) of the example settings
constexpr float TOLERANCE = 1e-3f;  // mm

// Nodes of `a` outside the height range of `b` over the node's 3 x 3 neighbourhood.
int nodes_outside_neighbourhood(const std::vector<float>& a, const std::vector<float>& b, int nx,
                                int ny) {
    int off = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            float low = b[static_cast<std::size_t>(j) * nx + i], high = low;
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int u = i + di, v = j + dj;
                    if (u < 0 || v < 0 || u >= nx || v >= ny) continue;
                    const float h = b[static_cast<std::size_t>(v) * nx + u];
                    low = std::min(low, h);
                    high = std::max(high, h);
                }
            }
            const float h = a[static_cast<std::size_t>(j) * nx + i];
            if (h < low - TOLERANCE || h > high + TOLERANCE) ++off;
        }
    }
    return off;
}

int nodes_below(const std::vector<float>& h, float level) {
    return static_cast<int>(std::count_if(h.begin(), h.end(), [&](float z) { return z < level; }));
}

// The example set-up: its controller (G54 puts program Z 0 on the top of a 30 mm block),
// tools and machine; a 100 x 100 x 30 block; the tool starting 20 mm above the top face.
class RoundTripTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        reset_opt_nc_output();
        load_definitions(EXAMPLES + "/mill.ttl", EXAMPLES + "/hanuc.ctl", EXAMPLES + "/vmc.mtl");
        settings.optimize.opt_nc = 1;  // write, without opening an editor
        check_modes.rapid_check = 1;   // a rapid into material ends the run
    }
    void TearDown() override {
        reset_opt_nc_output();
        RunTest::TearDown();
    }

    // Machines the program file on a fresh block; returns the heights. The run must end
    // cleanly (no interference, no NC error).
    std::vector<float> machine(const std::string& path, int command) {
        make_block(100, 100, 30, 0, PITCH);
        machine_position = MachinePosition{};
        machine_position.program_position[2] = 20.0;
        tool_table.current_tool_number = 1;
        select_tool(1, 0, PITCH);
        set_nc_path(path);
        subprogram_index.image_time = 0;
        run_once(command);
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
        EXPECT_EQ(machining_run.ended, 1);
        EXPECT_EQ(machining_run.outcome_reason, 0) << path;
        return heights();
    }

    // Machines the program and its optimised program; returns the number of nodes that
    // disagree, and the number of nodes the original cut below the block top.
    void round_trip(const std::string& path, int& disagree, int& cut) {
        const std::vector<float> original = machine(path, RUN_COMMAND_OPTIMIZE);
        const std::string optimised = folder_ + "/OPTNC.NC";
        ASSERT_TRUE(exists(optimised));
        const std::string again_path = folder_ + "/again.nc";
        write_text_file(folder_, "again.nc", read_text(optimised));
        const std::vector<float> again = machine(again_path, RUN_COMMAND_RESULT);
        ASSERT_EQ(again.size(), original.size());
        const int nx = height_grid.nx, ny = height_grid.ny;
        disagree = nodes_outside_neighbourhood(again, original, nx, ny) +
                   nodes_outside_neighbourhood(original, again, nx, ny);
        cut = nodes_below(original, 30.0f - TOLERANCE);
    }
};

class ExampleRoundTripTest : public RoundTripTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleRoundTripTest, OptimisedProgramCutsWhatTheExampleCuts) {
    for (const char* name : {"pocket.nc", "drilling.nc", "subprogram.nc", "O0100"}) {
        write_text_file(folder_, name, read_text(EXAMPLES + "/" + name));
    }
    int disagree = -1, cut = 0;
    round_trip(folder_ + "/" + GetParam(), disagree, cut);
    EXPECT_EQ(disagree, 0) << read_text(folder_ + "/OPTNC.NC");
    EXPECT_GT(cut, 100);  // the comparison covers real cuts
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRoundTripTest,
                         ::testing::Values("pocket.nc", "drilling.nc", "subprogram.nc"));

}  // namespace
