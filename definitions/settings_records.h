// The values of the settings file kirnex.ini outside section [Define], by section, and
// where the file and the program were found. The settings reader fills them once at
// start-up; dialogs and menu commands change some of them later and the settings writer
// writes a fixed subset back at exit. Folders are kept without a trailing "/"; an empty
// folder means the current folder. [Define] lives in DefineSettings and in the records
// of the lower layers (GridConfig, ViewFit, DiscolourLevels, CheckModes).
#pragma once

#include <string>

constexpr int SYNC_SHARE_NAME_MAX_CHARS = 35;
constexpr int VERIFY_SUFFIX_MAX_CHARS = 9;
constexpr int BASIC_MODEL_MAX_CHARS = 257;

// Where read_settings looked.
struct SettingsLocation {
    std::string current_folder;  // the process's current folder
    std::string program_path;    // the running program file
    std::string program_folder;  // its folder (the current folder when it cannot be read)
    std::string settings_path;   // the settings file in use (may not exist)
    std::string help_file;       // HELP/index.htm, current folder or else program folder
};

// Folders of [Table], [NCdata], [OUTPUTdata] and [Optimize].
struct SettingsFolders {
    std::string ttl_dir;       // [Table] Target_TTLdir
    std::string ctl_dir;       // [Table] Target_CTLdir
    std::string mtl_dir;       // [Table] Target_MTLdir
    std::string nc_dir;        // [NCdata] Target_NCdir
    std::string log_dir;       // [OUTPUTdata] Target_LOGdir ("" : the current folder)
    std::string length_dir;    // [OUTPUTdata] Target_LENGTHdir
    std::string verify_dir;    // [OUTPUTdata] Target_VERIFYdir
    std::string opt_nc_dir;    // [Optimize] Target_OPT-NCdir
    std::string cut_data_dir;  // [Optimize] Target_CUT-DATAdir
};

// The workpiece block by the work origin, [DMFdata] INITIAL SIZE2, per axis X, Y, Z.
constexpr int PLACE_MIN_SIDE = -1;  // LEFT, FRONT, BOTTOM
constexpr int PLACE_CENTER = 0;
constexpr int PLACE_MAX_SIDE = 1;  // RIGHT, BACK, TOP
struct BlockPlacement {
    int side[3] = {PLACE_MIN_SIDE, PLACE_MIN_SIDE, PLACE_MIN_SIDE};  // PLACE_*
    double size[3] = {100.0, 200.0, 50.0};                           // mm: width, depth, height
    double low_margin[3] = {0.0, 0.0, 0.0};   // mm: left, front, bottom margin
    double high_margin[3] = {0.0, 0.0, 0.0};  // mm: right, back, top margin
};

// [DMFdata] keys that no lower record holds.
struct DmfDataSettings {
    std::string workpiece_dir;  // Target_DMFdir
    std::string dialog_dir;     // start folder of the workpiece file dialogs
    int save_level = 1;         // SAVE_LEVEL 1..3
    int stl_filter = 0;         // STL FILTER: 1 ON
    int bottom_filter = 0;      // BOTTOM FILTER: 1 ON, 2 YES
    int stl_check = 0;          // STL CHECK: 1 ON
    int value_type = 0;         // VALUE TYPE: 0 REAL, 1 INT
    BlockPlacement placement;   // INITIAL SIZE2
    int basic_model_named = 0;  // 1 when a basic model was named (command line or key)
    int sync_display = 0;       // blocks between full refreshes in share mode; 0 off
};

struct OutputSettings {
    std::string verify_suffix = "txt";  // VERIFY SUFFIX, at most 9 characters
    int create_mode_length = 0;         // CREATE MODE(LENGTH): 1 append
    int create_mode_verify = 0;         // CREATE MODE(VERIFY): 1 append
    int naming_mode_length = 0;         // NAMING MODE(LENGTH): 0 NO, 1 FIXED, 2 AUTO
    int naming_mode_verify = 1;         // NAMING MODE(VERIFY): 1 FIXED, 2 AUTO
    int machine_type = 1;               // MACHINE TYPE: 1 MC, 2 LATHE
};

struct OptimizeSettings {
    int v_value = 0;             // V-VALUE: 0 VOLUME, 1 TORQUE
    int opt_cut = 1;             // OPT-CUT: 0 NO, 1 OPTIMIZE, 2 ESCAPE
    int opt_aircut = 1;          // OPT-AIRCUT: 0 NO, 1 ESCAPE, 2 MAXOPTF, 3 other
    int cut_data = 0;            // CUT-DATA: 0 NO, 1 YES, 2 other, 3 BINARY, 4 BINARY-OPEN
    int cut_data_name_mode = 0;  // CUT-DATA NAME MODE: 0 FIXED, 1 AUTO
    std::string cut_data_suffix_txt = "TXT";
    std::string cut_data_suffix_bin = "BIN";
    int opt_nc = 2;            // OPT-NC: 0 NO, 1 YES, 2 OPEN
    int opt_nc_name_mode = 0;  // OPT-NC NAME MODE: 0 FIXED, 1 AUTO
    std::string opt_nc_suffix = "ONC";
    float v_approach = 0.1f;     // V-APPROACH
    float escape_width = 0.0f;   // ESCAPE-WIDTH, mm
    float escape_height = 3.0f;  // ESCAPE-HEIGHT, mm
    int peak_filter = 1;         // PEAK FILTER: 0 OFF
};

// editor_kind value for an editor command rewritten by the editor plug-in.
constexpr int EDITOR_KIND_PLUGIN = 99;

struct ExecEditorSettings {
    std::string exec_program = "notepad";            // EXEC_PROGRAM, the editor command
    std::string exec_option = "%1";                  // EXEC_OPTION, argument template
    int exec_macro_no = -1;                          // EXEC_MACRO_NO
    std::string exec_macro_name = "KIRNEXJUMP.MAC";  // EXEC_MACRO_NAME
    int select_open = 0;                             // SELECT OPEN: 1 YES
    int close_end = 0;                               // CLOSE END: 1 YES
    std::string ttl_editor = "notepad";              // EXEC_TTL_EDITOR
    std::string ctl_editor = "notepad";              // EXEC_CTL_EDITOR
    std::string mtl_editor = "notepad";              // EXEC_MTL_EDITOR
    std::string ini_editor = "notepad";              // EXEC_INI_EDITOR
    std::string def_editor = "notepad";              // EXEC_DEF_EDITOR (report template)
    std::string mon_editor = "notepad";              // EXEC_MON_EDITOR (monitor file)
    int editor_kind = 0;  // start value of the editor link's kind: 99 after a plug-in rewrite
};

struct MouseSettings {
    int move_switch = 0;  // MOVE SWITCH: 1 RBUTTONDOWN, 0 RBUTTONCLICK
    int wheel_zoom = 0;   // WHEEL ZOOM: 1 REVERSE
};

// [Save]: the switches that say what is written back at exit, the main window's place,
// and the two companion switches (the shell toggles view_p and view_t directly).
struct SavedWindowSettings {
    int display = 0;             // DISPLAY: 1 writes the window place back
    int work_color = 0;          // WORK COLOR: 1 writes the workpiece and pen colours
    int tool_color = 0;          // TOOL COLOR: 1 writes the tool colours
    int line_color = 0;          // LINE COLOR: not 0 writes the path colours
    int background = 0;          // BACKGROUND: 1 writes the background colour
    int x = -1, y = -1;          // pixels, window left and top
    int height = -1, wide = -1;  // pixels, window height and width
    int screens = 0;             // SCREENS: monitor count when the place was saved
    int show = 1;                // SHOW: the window's show state
    int view_p = 0;              // VIEW_P: command bar shown
    int view_t = 0;              // VIEW_T: tool panel shown
};

constexpr int SYNC_MODE_NONE = 0;
constexpr int SYNC_MODE_SYNC = 1;
constexpr int SYNC_MODE_MAPFILE = 2;

struct SyncSettings {
    unsigned char sync_mode = SYNC_MODE_NONE;  // SYNC MODE
    std::string share_name = "KIRNEXSYNC";     // SHARE NAME, at most 35 characters
    unsigned char sync_total = 0;              // SYNC TOTAL: participants
    unsigned char sync_no = 0;                 // SYNC NO - 1, at least 0: own index
};

struct Settings {
    SettingsLocation location;
    SettingsFolders folders;
    DmfDataSettings dmf;
    OutputSettings output;
    OptimizeSettings optimize;
    ExecEditorSettings exec_editor;
    std::string exec_self_option = "/X2 SAMPLE.NC";  // [ExecSelf] EXEC_OPTION
    MouseSettings mouse;
    SavedWindowSettings save;
    SyncSettings sync;
    // Operating-system code of the running system, handed over by the start-up before
    // read_settings; code 1 makes RBUTTONDOWN the MOVE SWITCH default. 0 until then.
    int os_code = 0;
};

extern Settings settings;

// The editor plug-in's entries that may rewrite a 256-byte text in place (the editor
// command and its argument template); null while no editor plug-in offers them.
using EditorTextHook = void (*)(char* text);
constexpr int EDITOR_HOOK_TEXT_BYTES = 256;
struct EditorRewriteHooks {
    EditorTextHook exec_program = nullptr;  // KXEDITOREXECPROGRAM
    EditorTextHook exec_option = nullptr;   // KXEDITOREXECOPTION
};

extern EditorRewriteHooks editor_rewrite_hooks;

// Returns every settings value (os_code too) to its start value; the hooks are kept.
void reset_settings();
