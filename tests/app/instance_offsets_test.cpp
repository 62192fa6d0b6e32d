// The offset exchange of the instance-link plug-in's GET and PUT buttons: the tables from
// number 1 and the work offsets WK1.. as floats both ways, the controller definition
// rewritten only after a GET that reports a change, and a rewrite that fails told to the
// user with the new values kept in memory.
#include "app/instance_offsets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_test_fixture.h"
#include "definitions/ctl_reader.h"
#include "definitions/definition_files.h"
#include "definitions/offset_memory.h"
#include "definitions/plugin_table.h"
#include "platform/shell/headless.h"

namespace {

int exchange_changed = 0;
float received_d5 = 0.0f, received_wk2_x = 0.0f;

// The other instance: it reads D5 and WK2 X, then sets D5 3.0, H3 1.25 and WK1 X 10.
void other_instance(float d[KX_OFFSET_COUNT], float[KX_OFFSET_COUNT], float h[KX_OFFSET_COUNT],
                    float[KX_OFFSET_COUNT], float work[KX_WORK_OFFSET_COUNT][KX_POINT_SIZE],
                    int* changed) {
    received_d5 = d[4];
    received_wk2_x = work[1][0];
    d[4] = 3.0f;
    h[2] = 1.25f;
    work[0][0] = 10.0f;
    *changed = exchange_changed;
}

// Hands the values over without changing any.
void put_only(float d[KX_OFFSET_COUNT], float[KX_OFFSET_COUNT], float[KX_OFFSET_COUNT],
              float[KX_OFFSET_COUNT], float work[KX_WORK_OFFSET_COUNT][KX_POINT_SIZE], int*) {
    received_d5 = d[4];
    received_wk2_x = work[1][0];
}

std::string read_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* const CONTROLLER = "MEMORY D05= 2.5,0.0\nMEMORY G54= (1,2,3)\nMEMORY WK2= (4,5,6)\n";

class InstanceOffsetsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_offset_memory();
        std::ofstream("offsets.ctl") << CONTROLLER;
        definition_files.controller.name = "offsets.ctl";
        read_ctl_file();
        ASSERT_EQ(offset_memory.d_offsets[5], 2.5f);
        ASSERT_EQ(offset_memory.work_offsets[2][0], 4.0);
        received_d5 = received_wk2_x = 0.0f;
        window_ = make_main_window();
    }
    void TearDown() override {
        reset_offset_memory();
        ShellTest::TearDown();
    }
    platform::WindowId window_ = 0;
};

TEST_F(InstanceOffsetsTest, GetWithAChangeRewritesTheControllerOffsets) {
    plugin_table.sync_entries.get = other_instance;
    exchange_changed = 1;
    exchange_offsets_with_instance(window_, 1);
    EXPECT_EQ(received_d5, 2.5f) << "D5 is the fifth value from number 1";
    EXPECT_EQ(received_wk2_x, 4.0f) << "WK2 is the second triple";
    EXPECT_EQ(offset_memory.d_offsets[5], 3.0f);
    EXPECT_EQ(offset_memory.h_offsets[3], 1.25f);
    EXPECT_EQ(offset_memory.work_offsets[1][0], 10.0);
    EXPECT_EQ(offset_memory.work_offsets[2][0], 4.0) << "values the plug-in left stay";
    EXPECT_EQ(read_text("offsets.ctl"),
              "MEMORY D05= 3.000000,0.000000\n"
              "MEMORY G54= (10.000000,2.000000,3.000000)\n"
              "MEMORY WK2= (4.000000,5.000000,6.000000)\n"
              "MEMORY H03= 1.250000,0.000000\n");
}

TEST_F(InstanceOffsetsTest, GetWithoutAChangeAndPutLeaveTheFile) {
    plugin_table.sync_entries.get = other_instance;
    exchange_changed = 0;
    exchange_offsets_with_instance(window_, 1);
    EXPECT_EQ(offset_memory.d_offsets[5], 3.0f);
    EXPECT_EQ(read_text("offsets.ctl"), CONTROLLER);

    plugin_table.sync_entries.put = put_only;
    offset_memory.work_offsets[2][0] = 7.5;
    exchange_offsets_with_instance(window_, 0);
    EXPECT_EQ(received_d5, 3.0f);
    EXPECT_EQ(received_wk2_x, 7.5f);
    EXPECT_EQ(read_text("offsets.ctl"), CONTROLLER);

    // A plug-in without the PUT entry: the button does nothing.
    plugin_table.sync_entries.put = nullptr;
    received_d5 = 0.0f;
    exchange_offsets_with_instance(window_, 0);
    EXPECT_EQ(received_d5, 0.0f);
}

TEST_F(InstanceOffsetsTest, AFailedRewriteIsToldAndTheValuesStay) {
    plugin_table.sync_entries.get = other_instance;
    exchange_changed = 1;
    std::filesystem::remove("offsets.ctl");
    std::filesystem::create_directory("offsets.ctl");  // a folder cannot be rewritten
    exchange_offsets_with_instance(window_, 1);
    EXPECT_EQ(offset_memory.d_offsets[5], 3.0f);
    EXPECT_EQ(platform::recorded_call_starts_with(
                  "message_box KIRNEX2000 | コントローラー定義ファイルを書き換えられませんでした"),
              1);
}

}  // namespace
