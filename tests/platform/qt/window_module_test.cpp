// The window module loaded at run time: Qt is mapped only once the module is started, the
// backend it starts is the shell's own (one shell state, shared with the program), and a
// missing module is reported without leaving the headless backend.
#include "platform/shell/window_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/shell/backend.h"
#include "platform/shell/headless.h"
#include "platform/shell/windows.h"

using namespace platform;

namespace {

bool qt_mapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6") != std::string::npos;
}

class WindowModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        module_state.allowed_folder = KIRNEX_WINDOW_MODULE_DIR;
    }
    void TearDown() override { end_window_module(); }

    int argc = 1;
    char name[20] = "window_module_test";
    char* argv[2] = {name, nullptr};
};

TEST_F(WindowModuleTest, QtIsMappedOnlyOnceTheModuleStarts) {
    HeadlessOptions tiny;
    tiny.screen_width = 1;
    use_headless_backend(tiny);
    EXPECT_FALSE(qt_mapped());
    ASSERT_EQ(start_window_module(KIRNEX_WINDOW_MODULE_DIR, argc, argv), WINDOW_STARTED)
        << window_module.error;
    EXPECT_TRUE(qt_mapped());
    EXPECT_STREQ(shell_backend.name, "qt");
    EXPECT_TRUE(shell_backend.native);
    // The backend fills this process's shell state: the screen is the display's now.
    EXPECT_GT(window_state.screen_width, 1);
    end_window_module();
    EXPECT_FALSE(shell_backend.native);
    EXPECT_EQ(window_module.end, nullptr);
}

TEST_F(WindowModuleTest, AMissingModuleIsReportedAndTheShellStaysHeadless) {
    use_headless_backend();
    const std::filesystem::path empty =
        std::filesystem::path(KIRNEX_WINDOW_MODULE_DIR) / "window_module_test_empty";
    std::filesystem::create_directories(empty);
    EXPECT_EQ(start_window_module(empty.string(), argc, argv), WINDOW_MODULE_MISSING);
    EXPECT_NE(window_module.error.find(WINDOW_MODULE_FILE), std::string::npos)
        << window_module.error;
    EXPECT_FALSE(shell_backend.native);
    EXPECT_FALSE(qt_mapped());
}

}  // namespace
