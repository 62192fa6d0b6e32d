// Printing on the Qt backend into a PDF file through a Qt PDF printer: the file is written,
// holds one page per copy, and a picture wider than the surface is refused.
#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/drawing/surface.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/headless.h"
#include "platform/shell/printing.h"

namespace {

using namespace platform;

class QtPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        reset_shell();
        static int argc = 1;
        static char name[] = "qt_print_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_EQ(use_qt_backend(argc, argv), 1);
        pdf = (std::filesystem::temp_directory_path() /
               ("kirnex_print_" + std::to_string(::getpid()) + ".pdf"))
                  .string();
        std::filesystem::remove(pdf);
    }
    void TearDown() override {
        std::filesystem::remove(pdf);
        reset_shell();
    }
    static std::string file_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // "/Type /Page" objects, not the "/Type /Pages" tree.
    static int page_count(const std::string& pdf_text) {
        int n = 0;
        for (std::size_t at = pdf_text.find("/Type /Page"); at != std::string::npos;
             at = pdf_text.find("/Type /Page", at + 1))
            n += pdf_text.compare(at, 12, "/Type /Pages") != 0;
        return n;
    }
    std::string pdf;
};

TEST_F(QtPrintTest, OnePagePerCopyIntoAPdfFile) {
    Surface picture;
    ASSERT_EQ(picture.ensure_size(120, 80), 1);
    picture.fill(0x3366CC);
    PrintSetup setup;
    setup.copies = 3;
    setup.output_file = pdf;
    ASSERT_EQ(print_picture(setup, picture, 100, 60, "KIRNEX2000"), PRINT_DONE);
    const std::string text = file_text(pdf);
    ASSERT_GT(text.size(), 100u);
    EXPECT_EQ(text.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(page_count(text), 3);
    // The document's title, as PDF text in UTF-16 (big-endian, with its byte-order mark).
    std::string title = "/Title (\xFE\xFF";
    for (char c : std::string("KIRNEX2000")) title += std::string(1, '\0') + c;
    EXPECT_NE(text.find(title + ")"), std::string::npos);
}

TEST_F(QtPrintTest, APictureLargerThanItsSurfaceIsRefused) {
    Surface picture;
    ASSERT_EQ(picture.ensure_size(10, 10), 1);
    PrintSetup setup;
    setup.output_file = pdf;
    EXPECT_EQ(print_picture(setup, picture, 11, 10, "KIRNEX2000"), PRINT_FAILED);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
