// The settings reader: where the settings and data files are found, the prefix-matched
// value words of every section outside [Define], the keys the command line overrides, the
// batch-mode overrides and the colour file named on the command line.
#include "definitions/settings_reader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "definitions/settings_sections.h"
#include "platform/system.h"
#include "settings_test_folder.h"

namespace {

// Adds nothing to the shared fixture; the separate name gives these tests a suite of their own.
class SettingsReaderTest : public SettingsTestFolder {};

TEST_F(SettingsReaderTest, IssueCheckFileReadsCaseInsensitivelyAndResolvesTheToolFile) {
    std::filesystem::copy_file(std::string(KIRNEX_FIXTURES) + "/ini_issue_check.ini",
                               path("kirnex.ini"));
    std::filesystem::create_directory(path("tools"));
    // The file and its folder must be there before the read, because the reader looks for the file
    // to settle its path. The space in the name has to survive as part of the value.
    write_file("tools/my tools.ttl", "MAGAZINE 1 FLAT 10, 20\n");

    read_settings();

    EXPECT_EQ(settings.location.settings_path, path("kirnex.ini"));
    EXPECT_EQ(settings.dmf.save_level, 3);
    EXPECT_EQ(definition_files.tool.name, "tools/my tools.ttl");
    EXPECT_EQ(settings.output.create_mode_length, 1);
    EXPECT_EQ(settings.output.create_mode_verify, 0);
}

TEST_F(SettingsReaderTest, WithoutAnySettingsFileTheToolFileComesFromCurrentThenProgramFolder) {
    // A settings or tool file lying beside the test program would change every path expected
    // below, so the test stops here if it finds one.
    ASSERT_FALSE(exists(platform::program_folder() + "/kirnex.ini"));
    ASSERT_FALSE(exists(platform::program_folder() + "/atc.ttl"));
    read_settings();
    // When a file is found nowhere, the program folder's path is kept as the name all the same, so
    // these names do not prove that the files exist.
    EXPECT_EQ(settings.location.settings_path, platform::program_folder() + "/kirnex.ini");
    EXPECT_EQ(definition_files.tool.name, platform::program_folder() + "/atc.ttl");
    EXPECT_EQ(definition_files.controller.name, platform::program_folder() + "/hanuc.ctl");
    EXPECT_EQ(definition_files.machine.name, platform::program_folder() + "/oguma.mtl");

    // An empty file is enough, since only its presence counts here. The current folder is tried
    // before the program folder, so the same name now resolves to this one.
    write_file("atc.ttl", "");
    read_settings();
    EXPECT_EQ(definition_files.tool.name, path("atc.ttl"));
}

TEST_F(SettingsReaderTest, SettingsNameWithAFolderIsUsedUnchangedEvenWhenMissing) {
    // A decoy: if the reader fell back to this file when the named one is missing, save_level
    // would be 2 and not the default 1.
    write_file("kirnex.ini", "[DMFdata]\nSAVE_LEVEL=2\n");
    // The backslash must become a slash, and the folder part keeps the name from being looked up
    // elsewhere.
    batch_request.settings_file = "elsewhere\\none.ini";
    read_settings();
    EXPECT_EQ(settings.location.settings_path, "elsewhere/none.ini");
    EXPECT_EQ(settings.dmf.save_level, 1);
    // With no file read the magazine still gets its default size, in both places that hold it.
    EXPECT_EQ(define_settings.max_magazine, DEFAULT_MAX_MAGAZINE);
    EXPECT_EQ(tool_table.max_magazine, DEFAULT_MAX_MAGAZINE);
}

// Like DefineCase but for whole files: the ini text carries its own section header and the value
// is an int. The function is called after read_settings, so it sees the finished record.
struct WordCase {
    const char* ini;
    std::function<int()> field;
    int expected;
};

TEST_F(SettingsReaderTest, ValueWordsOfEverySection) {
    // Words match by their beginning: YESSIR counts as YES and APPENDIX as append, but APPE is too
    // short. Where one word begins another, the longer has to be tried first, or BINARY-OPEN would
    // give 3 like BINARY instead of 4. The DATA_LEVEL rows pack two flags, so 10 means line layer
    // on and backup off. SYNC NO counts from 1 in the file and from 0 in the record: 3 becomes 2,
    // while 0 and 1 both give 0. SYNC TOTAL stops at 255.
    const WordCase cases[] = {
        {"[DMFdata]\nSAVE_LEVEL=4\n", [] { return settings.dmf.save_level; }, 1},
        {"[DMFdata]\nSAVE_LEVEL=2\n", [] { return settings.dmf.save_level; }, 2},
        {"[DMFdata]\nDATA_LEVEL=4\n",
         [] { return grid_config.line_layer_enabled * 10 + grid_config.backup_enabled; }, 0},
        {"[DMFdata]\nDATA_LEVEL=3\n",
         [] { return grid_config.line_layer_enabled * 10 + grid_config.backup_enabled; }, 10},
        {"[DMFdata]\nDATA_LEVEL=x\n", [] { return grid_config.data_level; }, 1},
        {"[DMFdata]\nBOTTOM FILTER=YES\n", [] { return settings.dmf.bottom_filter; }, 2},
        {"[DMFdata]\nBOTTOM FILTER=on\n", [] { return settings.dmf.bottom_filter; }, 1},
        {"[DMFdata]\nSTL FILTER=ONE\n", [] { return settings.dmf.stl_filter; }, 1},
        {"[DMFdata]\nVALUE TYPE=INTEGER\n", [] { return settings.dmf.value_type; }, 1},
        {"[DMFdata]\nSHARE MODE=YESSIR\n", [] { return grid_config.share_mode; }, 1},
        {"[OUTPUTdata]\nCREATE MODE(VERIFY)=APPENDIX\n",
         [] { return settings.output.create_mode_verify; }, 1},
        {"[OUTPUTdata]\nCREATE MODE(VERIFY)=APPE\n",
         [] { return settings.output.create_mode_verify; }, 0},
        {"[OUTPUTdata]\nNAMING MODE(LENGTH)=AUTO\n",
         [] { return settings.output.naming_mode_length; }, 2},
        {"[OUTPUTdata]\nNAMING MODE(VERIFY)=other\n",
         [] { return settings.output.naming_mode_verify; }, 1},
        {"[OUTPUTdata]\nMACHINE TYPE=LATHE\n", [] { return settings.output.machine_type; }, 2},
        {"[Optimize]\nCUT-DATA=BINARY-OPEN\n", [] { return settings.optimize.cut_data; }, 4},
        {"[Optimize]\nCUT-DATA=BINARY\n", [] { return settings.optimize.cut_data; }, 3},
        {"[Optimize]\nCUT-DATA=maybe\n", [] { return settings.optimize.cut_data; }, 2},
        {"[Optimize]\nOPT-AIRCUT=MAXOPTF\n", [] { return settings.optimize.opt_aircut; }, 2},
        {"[Optimize]\nOPT-AIRCUT=other\n", [] { return settings.optimize.opt_aircut; }, 3},
        {"[Optimize]\nOPT-CUT=ESCAPE\n", [] { return settings.optimize.opt_cut; }, 2},
        {"[Optimize]\nOPT-NC=NO\n", [] { return settings.optimize.opt_nc; }, 0},
        {"[Optimize]\nPEAK FILTER=OFF\n", [] { return settings.optimize.peak_filter; }, 0},
        {"[Optimize]\nV-VALUE=TORQUE\n", [] { return settings.optimize.v_value; }, 1},
        {"[ExecEditor]\nCLOSE END=YES\n", [] { return settings.exec_editor.close_end; }, 1},
        {"[ExecEditor]\nEXEC_MACRO_NO=20\n", [] { return settings.exec_editor.exec_macro_no; }, 20},
        {"[Mouse]\nMOVE SWITCH=RBUTTONDOWN\n", [] { return settings.mouse.move_switch; }, 1},
        {"[Mouse]\nMOVE SWITCH=LBUTTON\n", [] { return settings.mouse.move_switch; }, 0},
        {"[Mouse]\nWHEEL ZOOM=REVERSE\n", [] { return settings.mouse.wheel_zoom; }, 1},
        {"[Sync]\nSYNC MODE=MAPFILE\n", [] { return static_cast<int>(settings.sync.sync_mode); },
         2},
        {"[Sync]\nSYNC MODE=SYNC\n", [] { return static_cast<int>(settings.sync.sync_mode); }, 1},
        {"[Sync]\nSYNC NO=0\n", [] { return static_cast<int>(settings.sync.sync_no); }, 0},
        {"[Sync]\nSYNC NO=1\n", [] { return static_cast<int>(settings.sync.sync_no); }, 0},
        {"[Sync]\nSYNC NO=3\n", [] { return static_cast<int>(settings.sync.sync_no); }, 2},
        {"[Sync]\nSYNC TOTAL=300\n", [] { return static_cast<int>(settings.sync.sync_total); },
         255},
    };
    for (const WordCase& c : cases) {
        // Each row holds one key and relies on defaults for the rest, so nothing may remain from
        // the row before.
        reset_records();
        write_file("kirnex.ini", c.ini);
        read_settings();
        EXPECT_EQ(c.field(), c.expected) << c.ini;
    }
}

TEST_F(SettingsReaderTest, MoveSwitchStartValueFollowsTheSystemCode) {
    // With system code 1 the start value is 1 even when the key is absent. The other tests see 0
    // for an unmatched word because they leave the code alone.
    settings.os_code = 1;
    read_mouse_section();
    EXPECT_EQ(settings.mouse.move_switch, 1);
    // An unknown word leaves the start value 1 in place and does not force 0.
    write_ini("[Mouse]\nMOVE SWITCH=other\n");
    read_mouse_section();
    EXPECT_EQ(settings.mouse.move_switch, 1);
    // RBUTTONCLICK shares its first letters with RBUTTONDOWN, which gives 1, yet must give 0. It
    // also shows that a known word overrides the start value.
    write_ini("[Mouse]\nMOVE SWITCH=RBUTTONCLICK\n");
    read_mouse_section();
    EXPECT_EQ(settings.mouse.move_switch, 0);
}

TEST_F(SettingsReaderTest, SyncDisplayIsForcedToZeroWithoutShareMode) {
    // The value 10 is read but has no use without SHARE MODE, so the field must end at 0.
    write_ini("[DMFdata]\nSYNC DISPLAY=10\n");
    read_dmfdata_section();
    EXPECT_EQ(settings.dmf.sync_display, 0);
    // The same value is kept once SHARE MODE is on, so the first result came from the mode and not
    // from the number.
    write_ini("[DMFdata]\nSHARE MODE=YES\nSYNC DISPLAY=10\nSHARE NAME=MYGRID\n");
    read_dmfdata_section();
    EXPECT_EQ(settings.dmf.sync_display, 10);
    EXPECT_EQ(grid_config.share_name, "MYGRID");
}

TEST_F(SettingsReaderTest, OverLongNamesAreRefusedNotTruncated) {
    // The lengths sit on both sides of the limit: 36 characters are refused and the default
    // KIRNEXDMF stays, while 35 are taken whole. The ten-letter suffix is refused too and leaves
    // txt. Each reader picks its own section from the one file, so the two SHARE NAME keys do not
    // mix.
    write_ini("[DMFdata]\nSHARE NAME=" + std::string(36, 'A') + "\n[Sync]\nSHARE NAME=" +
              std::string(35, 'B') + "\n[OUTPUTdata]\nVERIFY SUFFIX=toolongsfx\n");
    read_dmfdata_section();
    read_sync_section();
    read_outputdata_section();
    EXPECT_EQ(grid_config.share_name, "KIRNEXDMF");
    EXPECT_EQ(settings.sync.share_name, std::string(35, 'B'));
    EXPECT_EQ(settings.output.verify_suffix, "txt");
}

TEST_F(SettingsReaderTest, SaveSectionUsesProfileIntegersAndSkipsTheCommandLinePlace) {
    // 12px must read as 12, since a profile integer ends at the first character that is not a
    // digit, and -3 must keep its sign. VIEW_P is left out and so gives 0.
    const char* ini =
        "[Save]\nDISPLAY=1\nX=12px\nY=-3\nHEIGHT=480\nWIDE=640\nSCREENS=2\nVIEW_T=1\n"
        "LINE COLOR=2\n";
    write_ini(ini);
    read_save_section();
    const SavedWindowSettings& s = settings.save;
    EXPECT_EQ(s.display, 1);
    EXPECT_EQ(s.x, 12);
    EXPECT_EQ(s.y, -3);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.wide, 640);
    EXPECT_EQ(s.screens, 2);
    EXPECT_EQ(s.show, 1);
    EXPECT_EQ(s.view_p, 0);
    EXPECT_EQ(s.view_t, 1);
    EXPECT_EQ(s.line_color, 2);

    reset_settings();
    write_ini(ini);
    // The same text is read again, now with a window place from the command line. X, WIDE and
    // SCREENS keep their start values -1, -1 and 0, while DISPLAY, which is not part of the place,
    // is still read.
    batch_request.window_place_given = 1;
    read_save_section();
    EXPECT_EQ(settings.save.x, -1);
    EXPECT_EQ(settings.save.wide, -1);
    EXPECT_EQ(settings.save.screens, 0);
    EXPECT_EQ(settings.save.display, 1);
}

TEST_F(SettingsReaderTest, CommandLineValuesReplaceTheirKeys) {
    // The folders and files exist so that the bare names from the command line can be found in the
    // folders named by Target_TTLdir and Target_DMFdir. The keys still decide where to look, even
    // though the names in the file lose.
    std::filesystem::create_directory(path("ttl"));
    std::filesystem::create_directory(path("models"));
    write_file("ttl/cmd.ttl", "");
    write_file("models/ref.dmf", "");
    // Each key here differs from the command line's value, so that a key that wrongly wins shows
    // in the checks below.
    write_file("kirnex.ini",
               "[Table]\nTarget_TTLdir=ttl\nTOOL_TABLE=file.ttl\n"
               "[DMFdata]\nTarget_DMFdir=models\nINITIAL SIZE=(1,2,3,4,5,6)\n"
               "INITIAL SIZE2=(RIGHT,1,2,3,BACK,4,5,6,TOP,7,8,9)\nBASIC MODEL=other.dmf\n"
               "[Define]\nCONTROL POINT=(7,8,9)\nOFFSET VALUE=2.5\nDIFFERENCE AREA=MINUS\n");
    batch_request.tool_file_given = 1;
    batch_request.tool_file = "cmd.ttl";
    // The flag makes the reader leave the block alone. The corner -1 must not become the 1 of
    // INITIAL SIZE, and side[0] must not become the maximum side that RIGHT in INITIAL SIZE2 would
    // give.
    batch_request.block_given = 1;
    block_box.min_corner = Vec3{-1, -1, -1};
    batch_request.reference_model_file = "ref.dmf";
    // Only the flag is set, with no coordinates, so the point stays at its start value 0 instead
    // of taking the 7 of the key.
    batch_request.control_point_given = 1;
    batch_request.offset_code = 1;
    batch_request.offset_value = 0.75f;
    // The pending request must end as area 1, where MINUS in the file would have given -1.
    batch_request.difference_pending = 1;

    read_settings();

    EXPECT_EQ(definition_files.tool.name, "ttl/cmd.ttl");
    EXPECT_EQ(block_box.min_corner.x, -1.0);
    EXPECT_EQ(settings.dmf.placement.side[0], PLACE_MIN_SIDE);
    EXPECT_EQ(reference_models.reference_path, "models/ref.dmf");
    EXPECT_EQ(settings.dmf.basic_model_named, 1);
    EXPECT_EQ(define_settings.control_point[0], 0.0);
    EXPECT_FLOAT_EQ(define_settings.offset_value, 0.75f);
    EXPECT_EQ(define_settings.difference_area, 1);
}

TEST_F(SettingsReaderTest, BasicDmfIsReadOnlyWhenBasicModelIsEmpty) {
    // b.dmf exists in no folder that is searched, so the path falls back to the program folder.
    // The model counts as named even so.
    write_ini("[DMFdata]\nBASIC DMF=b.dmf\n");
    read_dmfdata_section();
    EXPECT_EQ(settings.dmf.basic_model_named, 1);
    EXPECT_EQ(reference_models.reference_path, platform::program_folder() + "/b.dmf");
    // The named flag and the reference path would otherwise carry over from the case before and
    // make the last, empty case fail.
    reset_settings();
    reset_height_grid();
    // With both keys present BASIC MODEL wins. a.dmf is really there, so its path is that of the
    // current folder.
    write_ini("[DMFdata]\nBASIC MODEL=a.dmf\nBASIC DMF=b.dmf\n");
    write_file("a.dmf", "");
    read_dmfdata_section();
    EXPECT_EQ(reference_models.reference_path, path("a.dmf"));
    reset_settings();
    reset_height_grid();
    write_ini("[DMFdata]\n");
    read_dmfdata_section();
    EXPECT_EQ(settings.dmf.basic_model_named, 0);
    EXPECT_EQ(reference_models.reference_path, "");
}

TEST_F(SettingsReaderTest, BatchModeOverridesTheDisplaySettings) {
    // Every key asks for the opposite of what batch mode needs, so each of the four values has to
    // change in the second read.
    const char* ini =
        "[Define]\nPROGRESS BAR=NO\nTOOL DISPLAY=ON\nPATH(RESULT)=YES\n[Save]\nVIEW_T=1\n";
    write_file("kirnex.ini", ini);
    read_settings();
    EXPECT_EQ(define_settings.progress_bar, 0);
    EXPECT_EQ(define_settings.tool_display, 1);
    EXPECT_EQ(define_settings.path_result, 1);
    EXPECT_EQ(settings.save.view_t, 1);

    // The first read_settings has sized the tool tables, so they are freed before the second read
    // sizes them again.
    free_tool_tables();
    // The ini is untouched. The progress bar goes from 0 to 1 and the other three from 1 to 0
    // through batch_mode alone, which therefore must be applied after the sections are read.
    batch_mode = 1;
    read_settings();
    EXPECT_EQ(define_settings.progress_bar, 1);
    EXPECT_EQ(define_settings.tool_display, 0);
    EXPECT_EQ(define_settings.path_result, 0);
    EXPECT_EQ(settings.save.view_t, 0);
}

TEST_F(SettingsReaderTest, CommandLineColourFileBecomesLiveAndTheFlagIsCleared) {
    // The settings file sets pen 2 and the scheme pen 3, so the checks can tell which file each
    // colour came from. The scheme must leave pen 2 as the settings file made it.
    write_file("kirnex.ini", "[Define]\nPEN2 COLOR=(1,1,1)\n");
    write_file("scheme.ctc", "PEN3 COLOR=(10,20,30)\n");
    batch_request.colour_file = "scheme.ctc";
    batch_request.colour_file_given = 1;
    read_settings();
    // Pens are numbered from 1 but the table index starts at COLOR_PEN1, so pen 3 is COLOR_PEN1 +
    // 2.
    EXPECT_EQ(color_table.colors[COLOR_PEN1 + 2], make_colour(10, 20, 30));
    EXPECT_EQ(color_table.colors[COLOR_PEN1 + 1], make_colour(1, 1, 1));
    EXPECT_EQ(batch_request.colour_file_given, 0);

    free_tool_tables();
    // A file that cannot be found changes no colour: pen 3 is back at its default and does not
    // keep 10,20,30 from the first read. The flag is cleared all the same, so the request is not
    // tried again at the next read.
    batch_request.colour_file = "missing.ctc";
    batch_request.colour_file_given = 1;
    read_settings();
    EXPECT_EQ(color_table.colors[COLOR_PEN1 + 2], default_colour(COLOR_PEN1 + 2));
    EXPECT_EQ(batch_request.colour_file_given, 0);
}

// Stands in for a plug-in that replaces the whole text. The doubled percent sign is needed by
// snprintf and leaves "-x %1"; 256 is the buffer size the hooks here count on.
void rewrite_option(char* text) {
    std::snprintf(text, 256, "-x %%1");
}

TEST_F(SettingsReaderTest, EditorPluginMayRewriteTheEditorCommandAndItsArguments) {
    // Backslashes become slashes. An editor without a key of its own, such as the ttl one, takes
    // the main program, while the ctl editor keeps its vi.
    write_ini("[ExecEditor]\nEXEC_PROGRAM=C:\\tools\\ed\nEXEC_CTL_EDITOR=vi\n");
    read_exec_editor_section();
    EXPECT_EQ(settings.exec_editor.exec_program, "C:/tools/ed");
    EXPECT_EQ(settings.exec_editor.editor_kind, 0);
    EXPECT_EQ(settings.exec_editor.ttl_editor, "C:/tools/ed");
    EXPECT_EQ(settings.exec_editor.ctl_editor, "vi");

    // The hook edits the text in place, and here it changes just the first letter. The slashes are
    // still converted in the result, and mon_editor shows the new name too, so the hook has to run
    // before the main program is handed on to the other editors.
    editor_rewrite_hooks.exec_program = [](char* text) { text[0] = 'X'; };
    editor_rewrite_hooks.exec_option = rewrite_option;
    read_exec_editor_section();
    EXPECT_EQ(settings.exec_editor.exec_program, "X:/tools/ed");
    EXPECT_EQ(settings.exec_editor.exec_option, "-x %1");
    // A hook that has run marks the editor as the plug-in's; before that the kind was 0.
    EXPECT_EQ(settings.exec_editor.editor_kind, EDITOR_KIND_PLUGIN);
    EXPECT_EQ(settings.exec_editor.mon_editor, "X:/tools/ed");
}

TEST_F(SettingsReaderTest, EditorHookNeverRunsPastItsBuffer) {
    // Fills all 256 bytes and leaves no end mark. The reader must put a zero in the last byte
    // itself, which gives 255 letters; without it the string would be read past the buffer.
    editor_rewrite_hooks.exec_program = [](char* text) { std::memset(text, 'a', 256); };
    write_ini("[ExecEditor]\nEXEC_PROGRAM=ed\n");
    read_exec_editor_section();
    EXPECT_EQ(settings.exec_editor.exec_program, std::string(255, 'a'));

    reset_settings();
    // 300 characters do not fit the hook's 256. The command must come through whole, neither cut
    // nor rewritten, and the kind stays 0.
    write_ini("[ExecEditor]\nEXEC_PROGRAM=" + std::string(300, 'e') + "\n");
    read_exec_editor_section();
    EXPECT_EQ(settings.exec_editor.exec_program, std::string(300, 'e'));
    EXPECT_EQ(settings.exec_editor.editor_kind, 0);
}

// Uses no fixture, because the two parsers work on the text they are given and write straight to
// global records. The test must therefore do its own resets.
TEST(InitialBlockForms, SizeAndPlacementLists) {
    // Three numbers for the low corner, then three sizes, not a second corner: -10.5 + 100 = 89.5,
    // 0 + 80.25 = 80.25 and -30 + 30 = 0.
    parse_initial_size("(-10.5, 0,-30,100,80.25,30)");
    EXPECT_DOUBLE_EQ(block_box.min_corner.x, -10.5);
    EXPECT_DOUBLE_EQ(block_box.min_corner.z, -30.0);
    EXPECT_DOUBLE_EQ(block_box.max_corner.x, 89.5);
    EXPECT_DOUBLE_EQ(block_box.max_corner.y, 80.25);
    EXPECT_DOUBLE_EQ(block_box.max_corner.z, 0.0);
    // Numbers that are missing count as 0 and replace the earlier values. The X size is 0, so both
    // X corners are 1, and the low Z goes from -30 to 0.
    parse_initial_size("(1,2)");
    EXPECT_DOUBLE_EQ(block_box.max_corner.x, 1.0);
    EXPECT_DOUBLE_EQ(block_box.min_corner.z, 0.0);
    EXPECT_DOUBLE_EQ(block_box.max_corner.z, 0.0);

    reset_settings();
    // Each axis takes four items: side word, size, low margin and high margin. For X these are
    // right, 10, 1 and 2; for Z they are TOP, 5, 6 and 7. RIGHT and TOP both mean the maximum
    // side, and the case of the word does not matter.
    parse_initial_placement("(right,10,1,2,CENTER,20.5,3,4,TOP,5,6,7)");
    // A reference, so the checks after the second parse see the new values without fetching the
    // record again.
    const BlockPlacement& p = settings.dmf.placement;
    EXPECT_EQ(p.side[0], PLACE_MAX_SIDE);
    EXPECT_EQ(p.side[1], PLACE_CENTER);
    EXPECT_EQ(p.side[2], PLACE_MAX_SIDE);
    EXPECT_DOUBLE_EQ(p.size[1], 20.5);
    EXPECT_DOUBLE_EQ(p.low_margin[2], 6.0);
    EXPECT_DOUBLE_EQ(p.high_margin[0], 2.0);
    // The list ends after the X size. What is left out goes back to margin 0, size 0 and the
    // centre, so the Z axis must not keep TOP and 5 from the parse before.
    parse_initial_placement("(LEFT,10)");
    EXPECT_EQ(p.side[0], PLACE_MIN_SIDE);
    EXPECT_DOUBLE_EQ(p.size[0], 10.0);
    EXPECT_DOUBLE_EQ(p.low_margin[0], 0.0);
    EXPECT_EQ(p.side[2], PLACE_CENTER);
    EXPECT_DOUBLE_EQ(p.size[2], 0.0);
    // The block and the placement are global and no tear-down clears them, so a later test in the
    // same process would start from these values.
    reset_height_grid();
    reset_settings();
}

TEST_F(SettingsReaderTest, StartUpReadsSettingsThenToolControllerAndMachineFiles) {
    std::filesystem::copy_file(std::string(KIRNEX_FIXTURES) + "/ctl_check.ctl", path("m.ctl"));
    std::filesystem::copy_file(std::string(KIRNEX_FIXTURES) + "/mtl_check.mtl", path("m.mtl"));
    // One tool on each side of the limit: with MAX MAGAZINE=20, number 15 fits and 30 does not.
    write_file("t.ttl", "MAGAZINE 15 FLAT 10, 20\nMAGAZINE 30 FLAT 10, 20\n");
    write_file("kirnex.ini",
               "[Table]\nTOOL_TABLE=t.ttl\nCONTROLLER_TABLE=m.ctl\nMACHINE_TABLE=m.mtl\n"
               "[Define]\nMAX MAGAZINE=20\n");
    // The settings must come first, because they name the three definition files and set the
    // magazine size by which the tool file's numbers are judged.
    read_settings_and_definitions();
    EXPECT_EQ(tool_table.max_magazine, 20);
    // WATCH_READ on all three shows that each file was found and read, not merely named.
    EXPECT_EQ(definition_files.tool.watch_state, WATCH_READ);
    EXPECT_EQ(definition_files.controller.watch_state, WATCH_READ);
    EXPECT_EQ(definition_files.machine.watch_state, WATCH_READ);
    EXPECT_EQ(tool_table.tool_shapes[15].defined, 1);
    EXPECT_EQ(tool_table.highest_tool_number, 15);  // MAGAZINE 30 is beyond the magazine
}

TEST_F(SettingsReaderTest, ExampleSetUpReadsWithItsThreeDefinitionFiles) {
    // The examples folder is reached from the fixtures folder, so the test reads the example files
    // themselves. Renaming or moving one makes copy_file throw and the test fail.
    const std::filesystem::path examples =
        std::filesystem::path(KIRNEX_FIXTURES) / "../../examples";
    for (const char* name : {"kirnex.ini", "mill.ttl", "hanuc.ctl", "vmc.mtl"})
        std::filesystem::copy_file(examples / name, path(name));
    read_settings_and_definitions();
    // The names in the example ini carry no fixed folder, or they would not resolve to the copies
    // in the test folder.
    EXPECT_EQ(definition_files.tool.name, path("mill.ttl"));
    EXPECT_EQ(definition_files.tool.watch_state, WATCH_READ);
    EXPECT_EQ(definition_files.controller.watch_state, WATCH_READ);
    EXPECT_EQ(definition_files.machine.watch_state, WATCH_READ);
    EXPECT_EQ(tool_table.tool_shapes[8].defined, 1);
    EXPECT_DOUBLE_EQ(grid_config.work_pitch, 0.5);
    EXPECT_EQ(grid_config.auto_move_pitch, 1);
    EXPECT_EQ(settings.exec_editor.exec_program, "xdg-open");
    // The example leaves the tool table's editor to follow the main program, so both must be the
    // same command.
    EXPECT_EQ(settings.exec_editor.ttl_editor, "xdg-open");
    EXPECT_EQ(settings.folders.ttl_dir, folder_.string());
    // Colours written in the example ini have to equal the built-in defaults. Changing a default
    // means changing the example as well.
    for (int i = 0; i < COLOR_COUNT; ++i)
        EXPECT_EQ(color_table.colors[i], default_colour(i)) << "entry " << i;
}

}  // namespace
