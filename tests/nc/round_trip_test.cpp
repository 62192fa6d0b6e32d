// The optimised NC program cuts what the original cuts: each program is machined with the
// optimised output on (command 32831), the program it writes is machined again on a fresh
// block, and the two workpieces must agree node for node within the grid's rounding: every
// height of one lies within the range of the other's heights over the node and its eight
// neighbours (stamps of a re-stepped move may fall up to one move pitch elsewhere, which moves
// a wall by at most one node). A path cut around a wrong centre, too deep or not at all moves
// whole regions and fails at once. The fast run is held to the normal run the same way.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "nc/fast_run.h"
#include "tests/nc/run_test_support.h"

namespace {

const std::string EXAMPLES = std::string(KIRNEX_FIXTURES) + "/../../examples";
constexpr double PITCH = 0.5;       // mm, PITCH(WORK) and PITCH(MOVE) of the example settings
constexpr float TOLERANCE = 1e-3f;  // mm

// Nodes of `a` outside the height range of `b` over the node's 3 x 3 neighbourhood (widened
// by `slack` mm).
int nodes_outside_neighbourhood(const std::vector<float>& a, const std::vector<float>& b, int nx,
                                int ny, float slack = TOLERANCE) {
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
            if (h < low - slack || h > high + slack) ++off;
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

    // Machines the program file on a fresh block (command 32831 and 32776 run the normal
    // run, 32882 the fast run); returns the heights. The run must end cleanly (no
    // interference, no NC error).
    std::vector<float> machine(const std::string& path, int command) {
        make_block(100, 100, 30, 0, PITCH);
        machine_position = MachinePosition{};
        machine_position.program_position[2] = 20.0;
        tool_table.current_tool_number = 1;
        select_tool(1, 0, PITCH);
        set_nc_path(path);
        subprogram_index.image_time = 0;
        if (command == FAST_COMMAND_RESULT) {
            run_fast_machining(0, command);
        } else {
            run_once(command);
        }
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

// A small corpus of the paths the interpreter turns into moves, on the example set-up
// (program Z 0 is the block top; T1 flat D10, T3 ball R5, T7 drill D8.5), each written
// between the controller's start codes.
struct CorpusProgram {
    const char* name;
    const char* text;
};

void PrintTo(const CorpusProgram& p, std::ostream* os) {
    *os << p.name;
}

const CorpusProgram CORPUS[] = {
    {"lines_and_g17_arcs",
     "T1 M06\nG00 X20. Y20. Z5.\nG01 Z-2. F400\nX60.\nG02 X80. Y40. I0 J20.\n"
     "G03 X60. Y60. R20.\nG01 X40.\nG02 I0 J-10.\nG03 X40. Y60. I0 J-10.\nG00 Z5.\nM30\n"},
    {"g18_g19_arcs_with_a_ball",
     "T3 M06\nG00 X20. Y30. Z5.\nG01 Z-1. F400\nG18 G03 X40. Z-1. I10. K0\nG17 G01 Y50.\n"
     "G19 G02 Y70. Z-1. J10. K0\nG03 Z-1. J-10. K0\nG17 G00 Z5.\nM30\n"},
    {"incremental_in_a_local_frame",
     "T1 M06\nG00 X10. Y10. Z5.\nG52 X20. Y20.\nG00 X0 Y0\nG01 Z-1. F500\n"
     "G91 X10. Y5.\nG02 X10. Y0 R5.\nG01 Y10.\nG03 I-5. J0\nG90 G52 X0 Y0\nG00 Z5.\nM30\n"},
    {"work_offset_change",
     "T1 M06\nG00 X10. Y10. Z5.\nG01 Z-1. F500\nX30.\nG55\nG00 Z5.\nX-30. Y-30.\n"
     "G01 Z-1.\nY-10.\nG54\nG01 X10.\nG00 Z5.\nM30\n"},
    {"rotated_pocket_outline",
     "T1 M06\nG68 X50. Y50. R30.\nG00 X30. Y40. Z5.\nG01 Z-1.5 F500\nX70.\n"
     "G03 X70. Y60. R10.\nG01 X30.\nG02 I0 J-10.\nG00 Z5.\nG69\nM30\n"},
    {"scaled_outline",
     "T1 M06\nG51 X50. Y50. Z0 P1.5\nG00 X40. Y40. Z5.\nG01 Z-1. F500\nX60.\nY60.\n"
     "G03 X40. Y60. R10.\nG01 Y40.\nG50\nG00 Z10.\nM30\n"},
    {"drilling_cycles",
     "T7 M06\nG00 X20. Y20. Z20.\nG99 G81 X20. Y20. Z-5. R2. F120\nX40.\n"
     "G98 G83 X60. Y20. Z-10. R2. Q3. F100\nG80\nG00 Z20.\nM30\n"},
};

class CorpusRoundTripTest : public RoundTripTest,
                            public ::testing::WithParamInterface<CorpusProgram> {};

TEST_P(CorpusRoundTripTest, OptimisedProgramCutsWhatTheProgramCuts) {
    write_text_file(folder_, "corpus.nc", std::string("%\n") + GetParam().text + "%\n");
    int disagree = -1, cut = 0;
    round_trip(folder_ + "/corpus.nc", disagree, cut);
    EXPECT_EQ(disagree, 0) << read_text(folder_ + "/OPTNC.NC");
    EXPECT_GT(cut, 50);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTripTest, ::testing::ValuesIn(CORPUS));

// The fast run sweeps what the normal run stamps: on every corpus program the two
// workpieces agree within one node's rounding, widened by the scallop a ball of R5 leaves
// between stamps a move pitch apart (the sweep cuts the envelope the stamps approach).
TEST_P(CorpusRoundTripTest, FastRunCutsWhatTheNormalRunCuts) {
    write_text_file(folder_, "corpus.nc", std::string("%\n") + GetParam().text + "%\n");
    const std::vector<float> normal = machine(folder_ + "/corpus.nc", RUN_COMMAND_RESULT);
    const std::vector<float> fast = machine(folder_ + "/corpus.nc", FAST_COMMAND_RESULT);
    const float scallop = static_cast<float>(5.0 - std::sqrt(25.0 - PITCH * PITCH / 4.0));
    const int nx = height_grid.nx, ny = height_grid.ny;
    EXPECT_EQ(nodes_outside_neighbourhood(fast, normal, nx, ny, TOLERANCE + scallop) +
                  nodes_outside_neighbourhood(normal, fast, nx, ny, TOLERANCE + scallop),
              0);
}

// On a level roughing program (a flat end mill at one depth, lines only) the fast run
// leaves exactly the normal run's workpiece.
TEST_F(RoundTripTest, FastRunEqualsTheNormalRunOnLevelRoughing) {
    write_text_file(folder_, "rough.nc",
                    "%\nT1 M06\nG00 X20. Y20. Z5.\nG01 Z-3. F600\nX80.\nY28.\nX20.\nY36.\n"
                    "X80.\nY44.\nX20. Y20.\nG00 Z5.\nM30\n%\n");
    const std::vector<float> normal = machine(folder_ + "/rough.nc", RUN_COMMAND_RESULT);
    const std::vector<float> fast = machine(folder_ + "/rough.nc", FAST_COMMAND_RESULT);
    EXPECT_GT(nodes_below(normal, 30.0f - TOLERANCE), 1000);
    EXPECT_TRUE(fast == normal);
}

}  // namespace
