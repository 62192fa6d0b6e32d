// File dialogs: the patterns offered for a filter, and the scripted answers.
#include "platform/shell/file_dialogs.h"

#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Checks how a filter string is split into patterns, and how choose_file records its request and
// takes a scripted answer, splitting the chosen path into folder and file.
class FileDialogsTest : public ShellTest {};

TEST_F(FileDialogsTest, PatternsAlsoInLowerCase) {
    EXPECT_EQ(expand_filter_patterns("*.DMF;*.STL"),
              (std::vector<std::string>{"*.DMF", "*.dmf", "*.STL", "*.stl"}));
    EXPECT_EQ(expand_filter_patterns("*.*"), std::vector<std::string>{"*.*"});
    // Empty parts between semicolons are dropped, and a pattern already in lower case is not
    // listed twice.
    EXPECT_EQ(expand_filter_patterns("*.nc;;"), std::vector<std::string>{"*.nc"});
    EXPECT_TRUE(expand_filter_patterns("").empty());
}

TEST_F(FileDialogsTest, ScriptedAnswerGivesPathFolderAndFilter) {
    FileDialogRequest q;
    q.save = true;
    q.title = "Save Work";
    q.filters = {{"DMF(*.DMF)", "*.DMF"}, {"STL Format/Text(*.STL)", "*.STL"}};
    q.folder = "/work/";
    q.file_name = "part.dmf";
    FileDialogResult r;
    EXPECT_EQ(choose_file(q, r), 0);  // no answer: cancelled
    headless_state.file_dialog_answers.push_back({1, "/data/out/part.stl", 4});
    ASSERT_EQ(choose_file(q, r), 1);
    EXPECT_EQ(r.path, "/data/out/part.stl");
    EXPECT_EQ(r.folder, "/data/out/");
    EXPECT_EQ(r.filter_index, 4);
    // Entry 0 is the first, cancelled call: the request is recorded even when no answer is
    // waiting.
    EXPECT_EQ(headless_state.calls[0], "save_dialog Save Work | filter 1 | /work/part.dmf");
    // A bare name has no folder; otherwise the folder keeps its trailing slash.
    EXPECT_EQ(folder_of_path("name.nc"), "");
}

}  // namespace
