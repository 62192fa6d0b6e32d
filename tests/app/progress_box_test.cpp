// The progress box: totals by mode, the dialog's percent text, the batch-mode title with
// its refresh rule, the NC-source rules and the counter shared by worker threads.
#include "app/progress_box.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app_test_fixture.h"
#include "platform/diagnostics.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/windows.h"
#include "resources/progress_dialog.h"

namespace {

// Fixture with a bare main window, enough to receive a title and to anchor the dialog. Tests open
// the box in some mode, feed the counter and call the update by hand, because counting alone shows
// nothing; then they read the window title in batch mode or the dialog's text control otherwise.
class ProgressBoxTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::WindowCreate c;
        // The procedure answers 0 to every message, so it adds no behaviour of its own to what the
        // tests read back.
        c.proc = [](platform::WindowId, unsigned, platform::WParam,
                    platform::LParam) -> platform::LResult { return 0; };
        main_ = platform::create_window(c);
    }
    std::string title() { return platform::get_window_text(main_); }
    // Reads through progress_box.window, so it is meaningful only while a dialog box is open, not
    // in batch mode.
    std::string percent() {
        return platform::get_dlg_item_text(progress_box.window, PROGRESS_TEXT_CONTROL);
    }
    platform::WindowId main_ = 0;
};

TEST_F(ProgressBoxTest, BatchTitleCountsToOneHundred) {
    batch_mode = 1;
    english_ui = 1;
    open_progress_box(main_, PROGRESS_MODE_COUNT, 4, "", "加工中", "Cutting");
    // Opening writes the bare label; figures appear with the first update.
    EXPECT_EQ(title(), "Cutting");
    std::vector<std::string> titles;
    // An update before any count still shows 0.0%, so zero counts as a new value after opening.
    // Each later step is 1 of 4, or 25 points, which is over the 20-point jump that rewrites at
    // once, so no title is skipped.
    update_progress_box();
    titles.push_back(title());
    for (int i = 0; i < 4; ++i) {
        progress_count_one();
        update_progress_box();
        titles.push_back(title());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Cutting:  0.0%", "Cutting: 25.0%", "Cutting: 50.0%",
                                        "Cutting: 75.0%", "Cutting:100.0%"}));
}

// With standard error on a terminal the title's figures are one line there, rewritten in
// place and ended when the box closes; elsewhere (a CI log) nothing of it is written.
TEST_F(ProgressBoxTest, BatchFiguresOnATerminalAreOneUpdatingLine) {
    batch_mode = 1;
    english_ui = 1;
    for (const int terminal : {1, 0}) {
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&buffer, &size);
        reset_diagnostic_output();
        diagnostic_output.stream = stream;
        diagnostic_output.terminal = terminal;
        open_progress_box(main_, PROGRESS_MODE_COUNT, 2, "", "加工中", "Cutting");
        update_progress_box();
        progress_add(2);
        update_progress_box();
        close_progress_box();
        // The memory stream brings buffer and size up to date only on a flush or close, so this
        // must come before they are read.
        std::fflush(stream);
        // The carriage return goes back to the line start and the escape sequence erases what is
        // left of the older text. The final newline comes from closing the box.
        EXPECT_EQ(std::string(buffer, size),
                  terminal ? "\rCutting:  0.0%\x1b[K\rCutting:100.0%\x1b[K\n" : "");
        // Diagnostics must let go of the stream before it is closed, or later output would go to a
        // dead FILE. The buffer belongs to the caller and is freed last.
        reset_diagnostic_output();
        std::fclose(stream);
        std::free(buffer);
    }
}

TEST_F(ProgressBoxTest, BatchTitleUsesProgressNameAndRewritesAboutEveryInterval) {
    batch_mode = 1;
    english_ui = 1;
    // The configured name replaces the label passed to the open call, in whichever language.
    define_settings.progress_name = "JOB7";
    open_progress_box(main_, PROGRESS_MODE_COUNT, 1000, "", "加工中", "Cutting");
    // One update every 7 ms: after the first rewrite the title is rewritten every 100
    // updates, about every 0.7 s.
    platform::advance_virtual_clock(7);
    progress_add(1);
    update_progress_box();
    EXPECT_EQ(title(), "JOB7:  0.1%");
    // The count goes from 1 to 101 of 1000. Each step rises by only 0.1 points, so the title holds
    // at 0.1% until the hundredth update shows 10.1%.
    for (int i = 1; i <= 100; ++i) {
        platform::advance_virtual_clock(7);
        progress_add(1);
        update_progress_box();
        if (i < 100) {
            ASSERT_EQ(title(), "JOB7:  0.1%") << i;
        }
    }
    EXPECT_EQ(title(), "JOB7: 10.1%");
    // A jump of more than 20 points since the previous update rewrites at once.
    progress_add(250);
    update_progress_box();
    // 101 + 250 = 351 of 1000, a jump of 25 points with no clock advance.
    EXPECT_EQ(title(), "JOB7: 35.1%");
    // Values that do not rise change nothing; 100 % always rewrites.
    update_progress_box();
    EXPECT_EQ(title(), "JOB7: 35.1%");
    // 451 of 1000 is a rise of only 10 points and no time has passed, so the title keeps the older
    // figure.
    progress_add(100);
    update_progress_box();
    EXPECT_EQ(title(), "JOB7: 35.1%");
    // 451 + 549 reaches the total of 1000 exactly.
    progress_add(549);
    update_progress_box();
    EXPECT_EQ(title(), "JOB7:100.0%");
}

TEST_F(ProgressBoxTest, DialogShowsPercentWhenTheValueRises) {
    english_ui = 1;
    // A total of 0 is raised to 1, which keeps the division valid and makes a single count equal
    // 100%.
    open_progress_box(main_, PROGRESS_MODE_COUNT, 0, "", "加工中", "Cutting");
    ASSERT_NE(platform::find_dialog(progress_box.window), nullptr);
    EXPECT_EQ(progress_box.total, 1u);
    EXPECT_EQ(platform::get_window_text(progress_box.window), "Cutting");
    EXPECT_TRUE(platform::is_window_visible(progress_box.window));
    platform::DialogControl* bar =
        platform::find_control(progress_box.window, PROGRESS_BAR_CONTROL);
    ASSERT_NE(bar, nullptr);
    // The bar works in tenths of a percent: a full count sets it to 1000, one below the range's
    // end.
    EXPECT_EQ(bar->range_max, 1001);
    update_progress_box();
    EXPECT_EQ(percent(), "  0.0%");
    progress_count_one();
    update_progress_box();
    EXPECT_EQ(percent(), "100.0%");
    EXPECT_EQ(bar->value, 1000);
    close_progress_box();
    EXPECT_EQ(platform::find_dialog(progress_box.window), nullptr);
    update_progress_box();  // no box: nothing happens
}

TEST_F(ProgressBoxTest, BoxSitsAtTheViewCorner) {
    view_bitmap.view_left = 140;
    view_bitmap.view_top = 15;
    open_progress_box(main_, PROGRESS_MODE_COUNT, 10, "", "加工中", "Cutting");
    // The view corner is in client coordinates of the main window, while the box's frame is in
    // screen coordinates, hence the conversion.
    platform::Point corner = platform::client_to_screen(main_, platform::Point{140, 15});
    platform::Rect frame = platform::get_window_rect(progress_box.window);
    EXPECT_EQ(frame.left, corner.x);
    EXPECT_EQ(frame.top, corner.y);
    platform::move_window(main_, 300, 200, 800, 600);
    // The move changed the screen position of the same client point, so showing the box must work
    // out its place again.
    show_progress_box(main_);
    corner = platform::client_to_screen(main_, platform::Point{140, 15});
    frame = platform::get_window_rect(progress_box.window);
    EXPECT_EQ(frame.left, corner.x);
    EXPECT_EQ(frame.top, corner.y);
}

TEST_F(ProgressBoxTest, MainProgramTextAndFileSizeTotals) {
    // In this mode the total comes from main_size, not from the 0 passed in: 1000 lines of 10 give
    // 10000 of 20000, or 50.0%.
    subprogram_index.main_size = 2000 * 10;
    open_progress_box(main_, PROGRESS_MODE_MAIN_TEXT, 0, "", "加工中", "Cutting");
    for (int line = 0; line < 1000; ++line) progress_add(10);
    update_progress_box();
    EXPECT_EQ(percent(), " 50.0%");
    close_progress_box();

    // The temporary stream closes at the end of the statement, so all 400 bytes are in the file
    // before its size is taken.
    std::ofstream("prog.nc") << std::string(400, 'x');
    open_progress_box(main_, PROGRESS_MODE_FILE_SIZE, 0, "prog.nc", "加工中", "Cutting");
    EXPECT_EQ(progress_box.total, 400u);
    close_progress_box();
    // Without a file there is no size to measure against, and the percentage stays at 0.0 however
    // much is counted.
    open_progress_box(main_, PROGRESS_MODE_FILE_SIZE, 0, "missing.nc", "加工中", "Cutting");
    progress_add(100000);
    update_progress_box();
    EXPECT_EQ(percent(), "  0.0%");
}

TEST_F(ProgressBoxTest, ReaderPluginWithoutBlockTotalGetsNoBoxOutsideBatch) {
    // An active reader that gives no block total leaves nothing to measure progress by, so no
    // window is made. The update and close calls below must cope with that.
    reader_registers.active = 1;
    reader_registers.has_total_block = 0;
    open_progress_box_for_nc(main_, "prog.nc", "加工中", "Cutting");
    EXPECT_EQ(progress_box.window, 0u);
    EXPECT_EQ(nc_source_has_progress_box(), 0);
    update_progress_box_for_nc();
    close_progress_box_checked();
    reader_registers.active = 0;
    // With the reader off and a memory run on, the total is the indexed main_size of 50, and a box
    // opens again.
    controller_definition.memory_run = 1;
    subprogram_index.count = 1;
    subprogram_index.main_size = 50;
    open_progress_box_for_nc(main_, "prog.nc", "加工中", "Cutting");
    EXPECT_EQ(progress_box.total, 50u);
    EXPECT_NE(progress_box.window, 0u);
    close_progress_box_checked();
    EXPECT_EQ(platform::find_dialog(progress_box.window), nullptr);
}

// Four threads add 10000 each. A plain unsynchronised increment could lose some, so the exact sum
// of 40000 checks the shared counter; joining first makes sure every count is in.
TEST_F(ProgressBoxTest, WorkerThreadsCountWithoutLoss) {
    open_progress_box(main_, PROGRESS_MODE_COUNT, 40000, "", "オフセット中", "Offset");
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([] {
            for (int i = 0; i < 10000; ++i) progress_count_one();
        });
    }
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(progress_done(), 40000u);
    EXPECT_EQ(progress_value(), 1000);
}

// 15 of 10 would be 150%, so the shown value has to be capped.
TEST_F(ProgressBoxTest, OverCountingStopsAtOneHundred) {
    open_progress_box(main_, PROGRESS_MODE_COUNT, 10, "", "加工中", "Cutting");
    progress_add(15);
    update_progress_box();
    EXPECT_EQ(percent(), "100.0%");
}

}  // namespace
