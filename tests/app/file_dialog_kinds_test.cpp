// The file dialog kinds: each kind's title and filters in both languages, the filters of
// loaded plug-ins after the program's own, the filter each kind remembers, the relabelled
// OK button of the special loads, the NC dialog's user filter first, and the suffix
// helpers that pick a plug-in for a file. The headless backend keeps each request.
#include "app/file_dialog_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "app_test_fixture.h"
#include "definitions/plugin_host.h"

namespace {

using platform::FileDialogRequest;
using platform::FileFilter;

// The tests read what the program asked of the headless file dialog, and queue answers where the
// outcome matters. Plug-ins are loaded just in the tests that call load_file_plugins, since they
// add filters and would change the counts elsewhere.
class FileDialogKindsTest : public ShellTest {
  protected:
    // The plug-ins are unloaded while the shell state of the base class still stands.
    void TearDown() override {
        unload_plugins();
        ShellTest::TearDown();
    }
    // The plug-ins of the "files" scenario (two loaders, a saver, a reader) bound and
    // initialised with the main window.
    void load_file_plugins() {
        // canonical gives an absolute path and throws when the folder does not exist, so a wrong
        // test setup shows at once.
        plugin_table.module_folder =
            std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/files").string();
        // Loading binds the plug-ins and making the main window initialises them, so the order
        // matters. The counts are asserted here because the filter numbers in the tests depend on
        // them: three own filters plus two loaders make five.
        load_plugins();
        ASSERT_NE(make_main_window(), 0u);
        ASSERT_EQ(plugin_table.loader_count, 2);
        ASSERT_EQ(plugin_table.saver_count, 1);
    }
    // Refers into the backend's list and expects at least one request. Read it before the next
    // dialog adds an entry, or take a copy.
    static const FileDialogRequest& last_request() {
        return platform::headless_state.file_dialog_requests.back();
    }
    // Queues an accepted dialog (1) with the chosen path and the filter number, which counts from
    // 1 while the filters array counts from 0.
    static void answer(const std::string& path, int filter) {
        platform::headless_state.file_dialog_answers.push_back({1, path, filter});
    }
};

// Opens a dialog with a fixed folder and name, so tests know which values the request may carry.
// Unless an answer is queued the dialog ends as cancelled, but the request is recorded all the
// same.
std::string open_kind(int kind, int load_mode = LOAD_MODE_PLAIN) {
    std::string folder = "/data/in/";
    std::string name = "given.dmf";
    choose_definition_file(0, kind, folder, name, load_mode);
    return name;
}

}  // namespace

TEST_F(FileDialogKindsTest, OpenKindsHaveTheirTitlesAndFiltersInBothLanguages) {
    struct Case {
        int kind;
        const char* title_en;
        const char* first_en;
        const char* title_jp;
        const char* first_jp;
        const char* pattern;
        std::size_t filters;
        int start;
    };
    // The start filter is 1 except for the two kinds that open shapes, which have three filters
    // and start on the third, the one that covers both DMF and STL.
    const Case cases[] = {
        {OPEN_TOOL_FILE, "TTL", "TTL(*.TTL)", "工具設定ファイル", "工具設定ﾌｧｲﾙ(*.TTL)", "*.TTL", 1,
         1},
        {OPEN_CONTROLLER, "CTL", "CTL(*.CTL)", "コントローラ定義ファイル", "ｺﾝﾄﾛ-ﾗ定義ﾌｧｲﾙ(*.CTL)",
         "*.CTL", 1, 1},
        {OPEN_WORKPIECE, "DMF", "DMF(*.DMF)", "被切削材定義ファイル", "DMFﾌｧｲﾙ(*.DMF)", "*.DMF", 3,
         3},
        {OPEN_NC_OUTPUT, "", "Output NC-data File(*.NC)", "", "出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC", 1, 1},
        {OPEN_MACHINE, "MTL", "MTL(*.MTL)", "機械定義ファイル", "機械定義ﾌｧｲﾙ(*.MTL)", "*.MTL", 1,
         1},
        {OPEN_REFERENCE_MODEL, "Basis Model", "DMF(*.DMF)", "基準形状ファイル", "DMFﾌｧｲﾙ(*.DMF)",
         "*.DMF", 3, 3},
    };
    for (const Case& c : cases) {
        // Each kind is opened twice without an answer. The start filter has to match both times,
        // so a cancelled dialog must not shift it.
        for (int english : {1, 0}) {
            english_ui = english;
            open_kind(c.kind);
            const FileDialogRequest& r = last_request();
            EXPECT_EQ(r.title, english ? c.title_en : c.title_jp) << c.kind;
            ASSERT_EQ(r.filters.size(), c.filters) << c.kind;
            EXPECT_EQ(r.filters[0].name, english ? c.first_en : c.first_jp) << c.kind;
            EXPECT_EQ(r.filters[0].pattern, c.pattern) << c.kind;
            EXPECT_EQ(r.filter_index, c.start) << c.kind;
            EXPECT_EQ(r.folder, "/data/in/");
            EXPECT_TRUE(r.must_exist);
            EXPECT_EQ(r.ok_label, "");
        }
    }
    // The last request is still that of the final case, the reference model, opened in Japanese by
    // the inner loop.
    english_ui = 0;
    EXPECT_EQ(last_request().filters[2].name, "形状ﾌｧｲﾙ(*.DMF;*.STL)");
    EXPECT_EQ(last_request().filters[2].pattern, "*.DMF;*.STL");
}

TEST_F(FileDialogKindsTest, WorkpieceDialogListsTheLoadersLastAndRemembersTheChoice) {
    load_file_plugins();
    const std::filesystem::path here = std::filesystem::current_path();
    // Filter 5 is the second loader: three own filters, then one for each loader.
    answer("/data/w/part.kx2", 5);
    std::string folder = "/data/in/";
    std::string name;
    EXPECT_EQ(choose_definition_file(0, OPEN_WORKPIECE, folder, name), 1);
    const FileDialogRequest first = last_request();
    ASSERT_EQ(first.filters.size(), 5u);
    EXPECT_EQ(first.filter_index, 3);  // "形状ﾌｧｲﾙ(*.DMF;*.STL)" the first time
    EXPECT_EQ(first.filters[3].name, "kxload モデル");
    // The pattern has no dot because this plug-in's suffix has none, whereas the other loader
    // gives ".kx1;.kx2".
    EXPECT_EQ(first.filters[3].pattern, "*kxm");
    EXPECT_EQ(first.filters[4].name, "kxload1 モデル");
    EXPECT_EQ(first.filters[4].pattern, "*.kx1;*.kx2");
    EXPECT_EQ(name, "/data/w/part.kx2");
    // After an accepted dialog the folder becomes that of the chosen file, with its closing slash.
    EXPECT_EQ(folder, "/data/w/");
    EXPECT_EQ(std::filesystem::current_path(), here);  // the current folder stays

    open_kind(OPEN_WORKPIECE);
    EXPECT_EQ(last_request().filter_index, 5);  // remembered
    open_kind(OPEN_REFERENCE_MODEL);
    EXPECT_EQ(last_request().filter_index, 3);  // each kind remembers its own
    EXPECT_EQ(last_request().filters.size(), 5u);
    open_kind(OPEN_TOOL_FILE);
    EXPECT_EQ(last_request().filters.size(), 1u);  // no plug-ins for definition files
}

TEST_F(FileDialogKindsTest, CancelLeavesNameAndFolder) {
    // An outcome of 0 is an explicit cancel; the empty path that comes with it must not reach name
    // or folder.
    platform::headless_state.file_dialog_answers.push_back({0, "", 1});
    std::string folder = "/data/in/";
    std::string name = "kept.dmf";
    EXPECT_EQ(choose_definition_file(0, OPEN_REFERENCE_MODEL, folder, name), 0);
    EXPECT_EQ(name, "kept.dmf");
    EXPECT_EQ(folder, "/data/in/");
    EXPECT_EQ(last_request().file_name, "kept.dmf");  // the reference model offers the name
    open_kind(OPEN_WORKPIECE);
    EXPECT_EQ(last_request().file_name, "");  // the others start empty
}

TEST_F(FileDialogKindsTest, OkLabelFollowsTheLoadingMode) {
    // Each entry holds the mode, the English label and the Japanese label. An empty label in the
    // request leaves the button without a special text.
    const std::tuple<int, const char*, const char*> cases[] = {
        {LOAD_MODE_PLAIN, "", ""},
        {LOAD_MODE_TILTED, "&GO", "これを振る"},
        {LOAD_MODE_REVERSED, "&Reverse", "これを反転"},
        {LOAD_MODE_REFERENCE, "&OK", "これを基準に"},
        {LOAD_MODE_MERGE, "&Merge", "これをマージ"},
    };
    // The language is read when the dialog opens, so english_ui is switched before each call.
    for (const auto& [mode, en, jp] : cases) {
        english_ui = 1;
        open_kind(OPEN_WORKPIECE, mode);
        EXPECT_EQ(last_request().ok_label, en) << mode;
        english_ui = 0;
        open_kind(OPEN_WORKPIECE, mode);
        EXPECT_EQ(last_request().ok_label, jp) << mode;
    }
}

TEST_F(FileDialogKindsTest, SaveKindsAndTheFilterHandedToTheCaller) {
    load_file_plugins();
    struct Case {
        int kind;
        const char* title;
        const char* first;
        const char* pattern;
        std::size_t filters;
    };
    // The workpiece kind has six filters of its own and the saver plug-in as the seventh. It must
    // stay the first case, because its request is read back as entry 0 after the loop.
    const Case cases[] = {
        {SAVE_WORKPIECE, "形状データを保存", "被切削材定義ﾌｧｲﾙ(*.DMF)", "*.DMF", 7},
        {SAVE_NC_DATA, "NCデータを保存", "出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC", 1},
        {SAVE_PICTURE, "画像保存", "画像ﾌｧｲﾙ(*.PNG)", "*.PNG", 1},
    };
    for (const Case& c : cases) {
        std::string folder = "/out/";
        std::string name = "part";
        choose_save_file(0, c.kind, folder, name);
        const FileDialogRequest& r = last_request();
        // Saving asks before overwriting and does not require the file to exist, the reverse of
        // the opening kinds.
        EXPECT_TRUE(r.save);
        EXPECT_TRUE(r.overwrite_prompt);
        EXPECT_FALSE(r.must_exist);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.file_name, "part");
        ASSERT_EQ(r.filters.size(), c.filters);
        EXPECT_EQ(r.filters[0].name, c.first);
        EXPECT_EQ(r.filters[0].pattern, c.pattern);
    }
    const FileDialogRequest& work = platform::headless_state.file_dialog_requests[0];
    EXPECT_EQ(work.filters[3].name, "STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ﾓﾄﾛｰﾗ系(*.STL)");
    EXPECT_EQ(work.filters[6].name, "kxsave 保存");  // the saver plug-in is filter 7
    EXPECT_EQ(work.filters[6].pattern, "*kxs");

    // Filter 4 is filters[3], the STL entry checked above.
    answer("/out/part.stl", 4);  // STL binary big-endian
    std::string folder = "/out/";
    std::string name = "part";
    int chosen = 0;
    // The pointer for the chosen filter is optional; the loop above leaves it out. The same number
    // is also remembered for the next save dialog.
    EXPECT_EQ(choose_save_file(0, SAVE_WORKPIECE, folder, name, &chosen), 1);
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(work_file_dialogs.workpiece_save_filter, 4);
    EXPECT_EQ(name, "/out/part.stl");
}

TEST_F(FileDialogKindsTest, NcDialogListsTheUserPatternFirstAndTheReaders) {
    english_ui = 1;  // the plug-ins name themselves in the language of their start
    load_file_plugins();
    std::string folder = "/nc/";
    std::string name = "ignored.nc";
    // Filter 4 is the reader plug-in, after the user's pattern, the NC files and the entry for
    // every name.
    answer("/nc/sub/a.tap", 4);
    EXPECT_EQ(choose_nc_file(0, "*.TAP", folder, name), 1);
    const FileDialogRequest& r = last_request();
    EXPECT_EQ(r.title, "NC DATA FILE");
    // The given name is not offered in the dialog, unlike with the reference model and the save
    // kinds.
    EXPECT_EQ(r.file_name, "");
    ASSERT_EQ(r.filters.size(), 4u);
    EXPECT_EQ(r.filters[0].name, "user specified files(*.TAP)");
    EXPECT_EQ(r.filters[0].pattern, "*.TAP");
    EXPECT_EQ(r.filters[1].name, "NC-File(*.NC)");
    EXPECT_EQ(r.filters[2].name, "All(*.*)");
    EXPECT_EQ(r.filters[2].pattern, "*");  // every name, also those without a dot
    EXPECT_EQ(r.filters[3].name, "kxread reader");
    EXPECT_EQ(r.filters[3].pattern, "*kxr;*kxp");
    // The first NC dialog starts on the user's pattern; the 4 from the answer takes effect with
    // the next one.
    EXPECT_EQ(r.filter_index, 1);
    EXPECT_EQ(name, "/nc/sub/a.tap");
    EXPECT_EQ(folder, "/nc/sub/");
    EXPECT_EQ(work_file_dialogs.nc_filter, 4);
    english_ui = 0;
    // No answer is queued, so this one is cancelled. It still opens on the remembered filter 4,
    // although the user's pattern and the language have changed.
    choose_nc_file(0, "*.NC", folder, name);
    EXPECT_EQ(last_request().filters[0].name, "ユーザー指定(*.NC)");
    EXPECT_EQ(last_request().filters[2].name, "すべてのﾌｧｲﾙ(*.*)");
    EXPECT_EQ(last_request().filter_index, 4);
}

TEST(FileSuffixes, PatternsAndThePlugInForAFile) {
    // A star goes before each item of the list, with or without a dot, and empty items drop out:
    // ".a;;.b" becomes "*.a;*.b" and not "*.a;*;*.b", which would match every file.
    const std::pair<const char*, const char*> patterns[] = {
        {".kxm", "*.kxm"}, {".a;.b", "*.a;*.b"},  {"kxm", "*kxm"}, {"nc;tap", "*nc;*tap"},
        {"", ""},          {".a;;.b", "*.a;*.b"},
    };
    for (const auto& [suffixes, pattern] : patterns)
        EXPECT_EQ(suffix_list_to_pattern(suffixes), pattern) << suffixes;

    struct Case {
        int present;
        const char* name;
        const char* suffixes;
        int result;
    };
    // Case does not matter, and one matching item of the list is enough. The result is 0 when the
    // plug-in is not present, when the list is empty, and when the name is shorter than the
    // suffix, as with "m" against "kxm".
    const Case cases[] = {
        {1, "/w/PART.KXM", ".kxm", 1},
        {1, "/w/part.kx2", ".kx1;.kx2", 1},
        {1, "/w/part.kx3", ".kx1;.kx2", 0},
        {0, "/w/part.kxm", ".kxm", 0},
        {1, "m", "kxm", 0},
        {1, "/w/part.kxm", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_has_suffix(c.present, c.name, c.suffixes), c.result) << c.name;
}
