// The environment information: the system's name from os-release and uname, the memory
// figures from a meminfo text, grouped numbers, the window count with its list, and the
// version box filled, refreshed by its timer and closed.
#include "app/environment_info.h"

#include <fstream>
#include <sstream>

#include "app/version_box.h"
#include "app_test_fixture.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/timers.h"
#include "resources/version_dialog.h"

namespace {

TEST(EnvironmentInfo, SystemNameFromOsReleaseAndKernel) {
    const std::string debian =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION=\"12 "
        "(bookworm)\"\n";
    // PRETTY_NAME wins over NAME and VERSION when all three are present, and its quotes are
    // removed.
    EXPECT_EQ(linux_os_name(debian, "Linux", "6.1.0-18-amd64", "x86_64"),
              "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64 x86_64)");
    // Without PRETTY_NAME the name is joined from NAME and VERSION; a value may be bare or in
    // single quotes.
    EXPECT_EQ(linux_os_name("NAME=Alpine\nVERSION='3.19'\n", "Linux", "6.6", "aarch64"),
              "Alpine 3.19 (Linux 6.6 aarch64)");
    // With no os-release text the kernel's name takes the place of the system's, so "Linux"
    // appears twice.
    EXPECT_EQ(linux_os_name("", "Linux", "5.10", "x86_64"), "Linux (Linux 5.10 x86_64)");
}

TEST(EnvironmentInfo, MemoryFiguresInKilobytes) {
    const std::string meminfo =
        "MemTotal:       16303472 kB\nMemFree:         1000000 kB\nMemAvailable:   12000000 kB\n"
        "SwapTotal:       2097148 kB\nSwapFree:        2097000 kB\n";
    // The last two arguments are the address space limit and the part in use, both in bytes, while
    // the results are in kilobytes: 8 GiB less 1 GiB leaves 7 * 1024 * 1024 free.
    const MemoryFigures f = memory_figures(meminfo, 8.0 * 1024 * 1024 * 1024, 1024.0 * 1024 * 1024);
    EXPECT_EQ(f.physical_total, 16303472.0);
    EXPECT_EQ(f.physical_free, 12000000.0);  // what can be had, not only the unused pages
    EXPECT_EQ(f.page_total, 2097148.0);
    EXPECT_EQ(f.page_free, 2097000.0);
    EXPECT_EQ(f.virtual_total, 8.0 * 1024 * 1024);  // 8 GiB in KB
    EXPECT_EQ(f.virtual_free, 7.0 * 1024 * 1024);
    // Figures missing from the text stay 0, while a limit of 0 is read as no limit and replaced by
    // a fixed total.
    const MemoryFigures none = memory_figures("", 0.0, 0.0);
    EXPECT_EQ(none.physical_total, 0.0);
    EXPECT_EQ(none.virtual_total, 128.0 * 1024 * 1024 * 1024);  // unlimited: 128 TiB
}

TEST(EnvironmentInfo, GroupsDigitsByThousands) {
    EXPECT_EQ(group_thousands(0), "0");
    EXPECT_EQ(group_thousands(999), "999");
    EXPECT_EQ(group_thousands(1000), "1,000");
    EXPECT_EQ(group_thousands(16303472), "16,303,472");
    // The sign is not counted as a digit: the seven digits are grouped from the right as 1,234,567
    // and the minus goes in front.
    EXPECT_EQ(group_thousands(-1234567), "-1,234,567");
}

class VersionBoxTest : public ShellTest {};

TEST_F(VersionBoxTest, CountsTheOtherWindowsAndListsThem) {
    platform::WindowCreate c;
    c.title = "KIRNEX main";
    const platform::WindowId own = platform::create_window(c);
    c.title = "Helper";
    platform::create_window(c);
    c.title = "Second";
    platform::create_window(c);
    // Three windows exist and the caller's own is left out, which gives 2. With false the windows
    // are only counted, so no list file may appear.
    EXPECT_EQ(count_other_windows(own, false), 2);
    EXPECT_FALSE(std::ifstream(OTHER_WINDOWS_FILE).good());
    EXPECT_EQ(count_other_windows(own, true), 2);
    std::ifstream in(OTHER_WINDOWS_FILE);
    std::stringstream text;
    text << in.rdbuf();
    // One line for each other window in order of creation, with the quoted title followed directly
    // by "Window".
    EXPECT_EQ(text.str(), "\"Helper\"Window\n\"Second\"Window\n");
    EXPECT_TRUE(
        platform::recorded_call_starts_with(std::string("shell_open ") + OTHER_WINDOWS_FILE));
}

TEST_F(VersionBoxTest, FillsItsControlsRefreshesEverySecondAndCloses) {
    const platform::WindowId main = make_main_window();
    ASSERT_NE(main, 0u);
    // Filled inside the dialog script, because the controls can no longer be read once the box has
    // closed.
    std::string os, work, total, count, caption;
    bool timer_on = false, still_open_after_ok = true;
    // The script must be queued before the command is sent, as it runs while the box is open. It
    // captures the locals by reference, which holds because they outlive the send_message call
    // below.
    platform::headless_state.dialog_scripts.push_back([&](platform::WindowId d) {
        caption = platform::get_window_text(d);
        os = platform::get_dlg_item_text(d, VERSION_OS);
        work = platform::get_dlg_item_text(d, VERSION_WORK_SIZE);
        total = platform::get_dlg_item_text(d, VERSION_PHYSICAL_TOTAL);
        timer_on = platform::timer_armed(d, VERSION_REFRESH_TIMER);
        // Emptied first, so that any text found after the timer message must have been written by
        // the refresh.
        platform::set_dlg_item_text(d, VERSION_WINDOW_COUNT, "");
        platform::send_message(d, platform::WM_TIMER, VERSION_REFRESH_TIMER, 0);
        count = platform::get_dlg_item_text(d, VERSION_WINDOW_COUNT);
        platform::user_click(d, platform::IDOK);
        // A timer that is no longer armed serves as the sign that OK closed the box.
        still_open_after_ok = platform::timer_armed(d, VERSION_REFRESH_TIMER);
    });
    platform::send_message(main, platform::WM_COMMAND, CMD_VERSION_INFO, 0);
    EXPECT_EQ(caption, "バージョン/環境情報");
    EXPECT_EQ(os, "OS: " + os_info.os_name);
    // No workpiece is loaded in this test, so the size field shows this text, including its
    // trailing blank.
    EXPECT_EQ(work, "undefined ");
    EXPECT_NE(total.find(','), std::string::npos) << total;  // kilobytes grouped by commas
    EXPECT_TRUE(timer_on);
    EXPECT_FALSE(count.empty());  // the tick wrote the count again
    EXPECT_FALSE(still_open_after_ok);
}

}  // namespace
