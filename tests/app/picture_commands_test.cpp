// The picture commands on the headless backend: the saved PNG holds the view rectangle of
// the memory picture, print asks for landscape first and prints one job of the view with
// the copies chosen, a printer that cannot print pictures is refused with its message,
// and the P key numbers its picture when "tmp.png" cannot be written.
#include "app/picture_commands.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_test_fixture.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"
#include "view/view_bitmap.h"

namespace {

// Runs the picture commands on a loaded block, because they take their picture from the view
// bitmap. File and print dialogs are answered from queues filled in advance, an empty queue counts
// as a cancelled dialog, and the results are read from the files written or from the recorded
// platform calls.
class PictureCommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_picture_commands();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{50.0, 50.0, 10.0};
        send_block_load(window_);
        ASSERT_GT(view_bitmap.view_width, 0);
        // Making the window and loading the block may record calls of their own; the tests should
        // match only what their command does.
        platform::headless_state.calls.clear();
    }
    void TearDown() override {
        reset_picture_commands();
        ShellTest::TearDown();
    }
    void command(MenuCommand id) {
        platform::send_message(window_, platform::WM_COMMAND, static_cast<unsigned>(id), 0);
    }
    static std::vector<unsigned char> file_bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    // Width and height from a PNG's header chunk.
    static std::pair<int, int> png_size(const std::vector<unsigned char>& b) {
        // PNG stores its numbers with the highest byte first, so the bytes are put together by
        // hand and do not depend on the machine's byte order.
        auto be32 = [&](std::size_t at) {
            return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        };
        // The 8 byte signature, the 4 byte chunk length and the 4 byte chunk name come first, so
        // the width starts at byte 16 and the height at byte 20.
        return {be32(16), be32(20)};
    }
    static int recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix);
    }
    platform::WindowId window_ = 0;
};

TEST_F(PictureCommandsTest, SaveImageWritesTheViewRectangle) {
    const std::string path = (folder_ / "view.png").string();
    platform::headless_state.file_dialog_answers.push_back(platform::FileDialogAnswer{1, path, 1});
    command(CMD_SAVE_IMAGE);
    const auto bytes = file_bytes(path);
    // Reading the height touches bytes 20 to 23, so the size is checked before png_size indexes
    // the data.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(png_size(bytes), std::make_pair(view_bitmap.view_width, view_bitmap.view_height));
    ASSERT_FALSE(platform::headless_state.file_dialog_requests.empty());
    EXPECT_TRUE(platform::headless_state.file_dialog_requests.back().save);
}

TEST_F(PictureCommandsTest, SaveImageCancelledOrUnwritable) {
    command(CMD_SAVE_IMAGE);  // no answer: cancelled
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
    // The folder "missing" is never created, so the dialog succeeds but the file cannot be opened
    // for writing.
    const std::string path = (folder_ / "missing" / "view.png").string();
    platform::headless_state.file_dialog_answers.push_back(platform::FileDialogAnswer{1, path, 1});
    command(CMD_SAVE_IMAGE);
    EXPECT_TRUE(recorded(std::string("message_box ") + ui_text("Write Error", "書き込みエラー")));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PictureCommandsTest, PrintAsksLandscapeFirstAndPrintsTheCopies) {
    // One answer is queued for one print command. The copies and the orientation chosen here must
    // reach the recorded job, whose size is that of the view.
    platform::PrintSetup answer;
    answer.initialised = 1;
    answer.copies = 2;
    answer.landscape = 1;
    platform::headless_state.print_dialog_answers.push_back(answer);
    command(CMD_PRINT);
    EXPECT_TRUE(recorded("print_dialog landscape=1"));
    const std::string job = "print KIRNEX2000 " + std::to_string(view_bitmap.view_width) + "x" +
                            std::to_string(view_bitmap.view_height) + " copies=2 landscape=1";
    EXPECT_TRUE(recorded(job));
    EXPECT_EQ(print_state.picture.width, view_bitmap.view_width);

    // The choice is kept: a portrait choice is offered again next time.
    answer.landscape = 0;
    // This second job only stores the portrait choice. The third command has no answer, so it
    // shows what is offered and then stops.
    platform::headless_state.print_dialog_answers.push_back(answer);
    command(CMD_PRINT);
    // Both earlier jobs are recorded under the same prefix, so without clearing the calls the
    // check that nothing was printed would find them.
    platform::headless_state.calls.clear();
    command(CMD_PRINT);  // cancelled
    EXPECT_TRUE(recorded("print_dialog landscape=0"));
    EXPECT_FALSE(recorded("print KIRNEX2000"));
}

TEST_F(PictureCommandsTest, PrinterWithoutPicturesIsRefused) {
    platform::PrintSetup answer;
    answer.initialised = 1;
    // The dialog is confirmed, but the printer reports no raster support, so the refusal has to
    // come after the choice and before any job starts.
    answer.raster_capable = 0;
    platform::headless_state.print_dialog_answers.push_back(answer);
    command(CMD_PRINT);
    EXPECT_TRUE(recorded("message_box Error | Cannot Print Raster Images"));
    EXPECT_FALSE(recorded("print KIRNEX2000"));
}

TEST_F(PictureCommandsTest, QuickPictureTakesTheNextNumberWhenTmpPngFails) {
    // The return value is the number used in the name: 0 stands for "tmp.png" and 1 for
    // "tmp1.png". The picture opened afterwards must be the one just written.
    EXPECT_EQ(save_quick_picture(window_), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "tmp.png"));
    EXPECT_TRUE(recorded("shell_open tmp.png"));
    std::filesystem::remove(folder_ / "tmp.png");
    std::filesystem::create_directory(folder_ / "tmp.png");  // cannot be written as a file
    EXPECT_EQ(save_quick_picture(window_), 1);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "tmp1.png"));
    EXPECT_TRUE(recorded("shell_open tmp1.png"));
}

}  // namespace
