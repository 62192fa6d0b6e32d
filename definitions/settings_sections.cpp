// The sections of the settings file other than [Define] and [Table]. Each key has its
// default text; a value is a word (prefix rule, table order), a number or a text.
#include "definitions/settings_sections.h"

#include <algorithm>
#include <cstring>

#include "definitions/batch_request.h"
#include "definitions/data_file.h"
#include "definitions/settings_reader.h"
#include "definitions/settings_records.h"
#include "definitions/settings_values.h"
#include "workpiece/height_grid.h"

namespace {

// Only the word that changes the outcome is listed. OFF, NO or any unknown word matches nothing
// and takes the number given as the last argument of settings_word.
constexpr ValueWord ON_1[] = {{"ON", 1}};
constexpr ValueWord YES_1[] = {{"YES", 1}};

// The command line's name wins, then BASIC MODEL, then the key BASIC DMF; a later source is asked
// only while the name is still empty.
void read_basic_model_name() {
    DmfDataSettings& dmf = settings.dmf;
    std::string name = batch_request.reference_model_file;
    if (name.empty()) {
        name = settings_limited_text("DMFdata", "BASIC MODEL", "", BASIC_MODEL_MAX_CHARS, "");
        if (name.empty())
            name = settings_limited_text("DMFdata", "BASIC DMF", "", BASIC_MODEL_MAX_CHARS, "");
    }
    // With no name from any source, basic_model_named and the reference path keep the values they
    // had.
    if (name.empty()) return;
    dmf.basic_model_named = 1;
    // Resolved against workpiece_dir, so Target_DMFdir has to be read before this runs.
    reference_models.reference_path = resolve_data_file(dmf.workpiece_dir, name);
}

void read_share_mode() {
    DmfDataSettings& dmf = settings.dmf;
    grid_config.share_mode = settings_word("DMFdata", "SHARE MODE", "NO", YES_1, 0);
    grid_config.share_name = settings_limited_text("DMFdata", "SHARE NAME", "KIRNEXDMF",
                                                   SHARE_NAME_MAX_CHARS, grid_config.share_name);
    dmf.sync_display = value_to_int(settings_text("DMFdata", "SYNC DISPLAY", "0"));
    // The refresh count only has meaning in share mode, so SYNC DISPLAY 5 with SHARE MODE NO still
    // ends as 0.
    if (!grid_config.share_mode) dmf.sync_display = 0;
}

// Folder values keep "\" as "/"; a missing key gives `fallback`.
std::string folder_or(const char* section, const char* key, const std::string& fallback) {
    return settings_path_text(section, key, fallback.c_str());
}

// A value whose first character alone decides: '2' gives 2, '3' gives 3, else 1.
int save_level_of(const std::string& value) {
    // The rest of the text is ignored: "25" gives 2, while "4" or an empty value gives 1.
    if (!value.empty() && value[0] == '2') return 2;
    if (!value.empty() && value[0] == '3') return 3;
    return 1;
}

// One byte, clamped to 0..255.
unsigned char as_byte(int value) {
    // Clamping comes before the cast because a bare cast wraps: 256 would become 0, whereas here
    // it becomes 255, and -1 becomes 0.
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// Hands an editor text to a plug-in hook through a 256-byte buffer. A text that does not
// fit the buffer is not handed over. Returns 1 when the hook ran.
int rewrite_with_hook(EditorTextHook hook, std::string& text) {
    // At most 255 characters are accepted, which leaves one byte for the terminator. On a 0 return
    // the text is unchanged.
    if (!hook || text.size() >= static_cast<std::size_t>(EDITOR_HOOK_TEXT_BYTES)) return 0;
    // The zero fill supplies the terminator, since the memcpy below copies the characters without
    // one.
    char buffer[EDITOR_HOOK_TEXT_BYTES] = {};
    std::memcpy(buffer, text.data(), text.size());
    hook(buffer);
    buffer[EDITOR_HOOK_TEXT_BYTES - 1] = '\0';  // a plug-in that filled the buffer ends here
    // Takes the text up to the first zero byte, so the hook may shorten or even empty it. The 1
    // returned next says that the hook ran, not that the text changed.
    text = buffer;
    return 1;
}

}  // namespace

// Needs settings.location.current_folder, which locate_settings_file sets earlier. The workpiece
// folder is read first because the basic model name further down is resolved against it.
void read_dmfdata_section() {
    DmfDataSettings& dmf = settings.dmf;
    dmf.workpiece_dir = folder_or("DMFdata", "Target_DMFdir", settings.location.current_folder);
    dmf.dialog_dir = dmf.workpiece_dir;
    dmf.save_level = save_level_of(settings_text("DMFdata", "SAVE_LEVEL", "1"));
    static constexpr ValueWord DATA_LEVELS[] = {{"2", 2}, {"3", 3}, {"4", 4}};
    // The default "1" is not in the table and reaches level 1 through the last argument, as does
    // an unlisted value such as "5".
    set_grid_data_level(settings_word("DMFdata", "DATA_LEVEL", "1", DATA_LEVELS, 1));
    dmf.stl_filter = settings_word("DMFdata", "STL FILTER", "OFF", ON_1, 0);
    static constexpr ValueWord BOTTOM_FILTERS[] = {{"ON", 1}, {"YES", 2}};
    dmf.bottom_filter = settings_word("DMFdata", "BOTTOM FILTER", "OFF", BOTTOM_FILTERS, 0);
    dmf.stl_check = settings_word("DMFdata", "STL CHECK", "OFF", ON_1, 0);
    static constexpr ValueWord VALUE_TYPES[] = {{"INT", 1}};
    dmf.value_type = settings_word("DMFdata", "VALUE TYPE", "REAL", VALUE_TYPES, 0);
    // A block from the command line suppresses both keys. Otherwise both are read, and neither
    // updates the other: INITIAL SIZE fills block_box, where (10,20,0,100,100,30) gives the
    // maximum corner 110,120,30, and INITIAL SIZE2 fills only the placement record.
    if (!batch_request.block_given) {
        parse_initial_size(settings_text("DMFdata", "INITIAL SIZE", "(0,0,0,100,100,30)"));
        parse_initial_placement(settings_text("DMFdata", "INITIAL SIZE2",
                                              "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)"));
    }
    read_basic_model_name();
    read_share_mode();
}

void read_ncdata_section() {
    settings.folders.nc_dir = folder_or("NCdata", "Target_NCdir", settings.location.current_folder);
}

void read_outputdata_section() {
    SettingsFolders& dirs = settings.folders;
    OutputSettings& out = settings.output;
    // These three folders stay empty when their key is missing, unlike the workpiece and NC
    // folders, which take the current folder's path.
    dirs.log_dir = folder_or("OUTPUTdata", "Target_LOGdir", "");
    dirs.length_dir = folder_or("OUTPUTdata", "Target_LENGTHdir", "");
    dirs.verify_dir = folder_or("OUTPUTdata", "Target_VERIFYdir", "");
    out.verify_suffix = settings_limited_text("OUTPUTdata", "VERIFY SUFFIX", "txt",
                                              VERIFY_SUFFIX_MAX_CHARS, out.verify_suffix);
    // The shortened word works through the prefix rule: APPEND in the file begins with APPEN and
    // so matches.
    static constexpr ValueWord APPEND[] = {{"APPEN", 1}};
    out.create_mode_length = settings_word("OUTPUTdata", "CREATE MODE(LENGTH)", "NEW", APPEND, 0);
    out.create_mode_verify = settings_word("OUTPUTdata", "CREATE MODE(VERIFY)", "NEW", APPEND, 0);
    static constexpr ValueWord LENGTH_NAMING[] = {{"FIXED", 1}, {"AUTO", 2}};
    out.naming_mode_length =
        settings_word("OUTPUTdata", "NAMING MODE(LENGTH)", "NO", LENGTH_NAMING, 0);
    // There is no 0 here as there is for LENGTH: NO is not in the table and gives 1, the same as
    // FIXED.
    static constexpr ValueWord VERIFY_NAMING[] = {{"AUTO", 2}};
    out.naming_mode_verify =
        settings_word("OUTPUTdata", "NAMING MODE(VERIFY)", "FIXED", VERIFY_NAMING, 1);
    static constexpr ValueWord MACHINE_TYPES[] = {{"LATHE", 2}};
    out.machine_type = settings_word("OUTPUTdata", "MACHINE TYPE", "MC", MACHINE_TYPES, 1);
}

void read_optimize_section() {
    OptimizeSettings& opt = settings.optimize;
    static constexpr ValueWord V_VALUES[] = {{"TORQUE", 1}};
    opt.v_value = settings_word("Optimize", "V-VALUE", "VOLUME", V_VALUES, 0);
    static constexpr ValueWord OPT_CUT[] = {{"NO", 0}, {"ESCAPE", 2}};
    opt.opt_cut = settings_word("Optimize", "OPT-CUT", "OPTIMIZE", OPT_CUT, 1);
    // A missing key and an unknown word differ here: the default text ESCAPE gives 1, while a word
    // outside the table gives 3. CUT-DATA below works the same way, with 0 and 2.
    static constexpr ValueWord OPT_AIRCUT[] = {{"NO", 0}, {"ESCAPE", 1}, {"MAXOPTF", 2}};
    opt.opt_aircut = settings_word("Optimize", "OPT-AIRCUT", "ESCAPE", OPT_AIRCUT, 3);
    // BINARY-OPEN must stand before BINARY. Words are tried in table order by prefix, so with
    // BINARY first the value BINARY-OPEN would stop there and give 3 instead of 4.
    static constexpr ValueWord CUT_DATA[] = {
        {"NO", 0}, {"YES", 1}, {"BINARY-OPEN", 4}, {"BINARY", 3}};
    opt.cut_data = settings_word("Optimize", "CUT-DATA", "NO", CUT_DATA, 2);
    static constexpr ValueWord AUTO_1[] = {{"AUTO", 1}};
    opt.cut_data_name_mode = settings_word("Optimize", "CUT-DATA NAME MODE", "FIXED", AUTO_1, 0);
    opt.cut_data_suffix_txt = settings_text("Optimize", "CUT-DATA SUFFIX(TXT)", "TXT");
    opt.cut_data_suffix_bin = settings_text("Optimize", "CUT-DATA SUFFIX(BIN)", "BIN");
    static constexpr ValueWord OPT_NC[] = {{"NO", 0}, {"YES", 1}};
    opt.opt_nc = settings_word("Optimize", "OPT-NC", "OPEN", OPT_NC, 2);
    opt.opt_nc_name_mode = settings_word("Optimize", "OPT-NC NAME MODE", "FIXED", AUTO_1, 0);
    opt.opt_nc_suffix = settings_text("Optimize", "OPT-NC SUFFIX", "ONC");
    opt.v_approach =
        static_cast<float>(value_to_double(settings_text("Optimize", "V-APPROACH", "0.1")));
    opt.escape_width =
        static_cast<float>(value_to_double(settings_text("Optimize", "ESCAPE-WIDTH", "0.0")));
    opt.escape_height =
        static_cast<float>(value_to_double(settings_text("Optimize", "ESCAPE-HEIGHT", "3.0")));
    settings.folders.opt_nc_dir = folder_or("Optimize", "Target_OPT-NCdir", "");
    settings.folders.cut_data_dir = folder_or("Optimize", "Target_CUT-DATAdir", "");
    // Only OFF switches the filter off; any other word, NO included, leaves it at 1.
    static constexpr ValueWord OFF_0[] = {{"OFF", 0}};
    opt.peak_filter = settings_word("Optimize", "PEAK FILTER", "ON", OFF_0, 1);
}

// The order matters: the main editor command is read and possibly rewritten by the plug-in before
// it becomes the default for the six editors at the end.
void read_exec_editor_section() {
    ExecEditorSettings& ed = settings.exec_editor;
    ed.exec_program = settings_path_text("ExecEditor", "EXEC_PROGRAM", "notepad");
    // Only a rewrite of the command marks the editor as the plug-in's; the result of the option
    // hook below is ignored.
    if (rewrite_with_hook(editor_rewrite_hooks.exec_program, ed.exec_program))
        ed.editor_kind = EDITOR_KIND_PLUGIN;
    ed.exec_option = settings_text("ExecEditor", "EXEC_OPTION", "%1");
    rewrite_with_hook(editor_rewrite_hooks.exec_option, ed.exec_option);
    ed.exec_macro_no = value_to_int(settings_text("ExecEditor", "EXEC_MACRO_NO", "-1"));
    ed.exec_macro_name = settings_path_text("ExecEditor", "EXEC_MACRO_NAME", "KIRNEXJUMP.MAC");
    ed.select_open = settings_word("ExecEditor", "SELECT OPEN", "NO", YES_1, 0);
    ed.close_end = settings_word("ExecEditor", "CLOSE END", "NO", YES_1, 0);
    // Points into exec_program, so that string must not be changed until the last editor key is
    // read. An editor without its own key gets the command as the plug-in left it.
    const char* program = ed.exec_program.c_str();
    ed.ttl_editor = settings_path_text("ExecEditor", "EXEC_TTL_EDITOR", program);
    ed.ctl_editor = settings_path_text("ExecEditor", "EXEC_CTL_EDITOR", program);
    ed.mtl_editor = settings_path_text("ExecEditor", "EXEC_MTL_EDITOR", program);
    ed.ini_editor = settings_path_text("ExecEditor", "EXEC_INI_EDITOR", program);
    ed.def_editor = settings_path_text("ExecEditor", "EXEC_DEF_EDITOR", program);
    ed.mon_editor = settings_path_text("ExecEditor", "EXEC_MON_EDITOR", program);
}

void read_exec_self_section() {
    settings.exec_self_option = settings_text("ExecSelf", "EXEC_OPTION", "/X2 SAMPLE.NC");
}

void read_mouse_section() {
    // On the system of code 1 the right button moves the view on pressing.
    const int start = settings.os_code == 1 ? 1 : 0;
    // RBUTTONCLICK is listed although it gives 0, because the fallback is 1 on system code 1;
    // unlisted, an explicit RBUTTONCLICK would read as 1 there.
    static constexpr ValueWord MOVE_SWITCH[] = {{"RBUTTONDOWN", 1}, {"RBUTTONCLICK", 0}};
    settings.mouse.move_switch = settings_word(
        "Mouse", "MOVE SWITCH", start ? "RBUTTONDOWN" : "RBUTTONCLICK", MOVE_SWITCH, start);
    static constexpr ValueWord REVERSE[] = {{"REVERSE", 1}};
    settings.mouse.wheel_zoom = settings_word("Mouse", "WHEEL ZOOM", "NO", REVERSE, 0);
}

void read_save_section() {
    SavedWindowSettings& save = settings.save;
    save.display = settings_int("Save", "DISPLAY", 0);
    save.work_color = settings_int("Save", "WORK COLOR", 0);
    save.tool_color = settings_int("Save", "TOOL COLOR", 0);
    save.line_color = settings_int("Save", "LINE COLOR", 0);
    save.background = settings_int("Save", "BACKGROUND", 0);
    // The place and the monitor count it was saved with are skipped together when the command line
    // places the window.
    if (!batch_request.window_place_given) {
        save.x = settings_int("Save", "X", -1);
        save.y = settings_int("Save", "Y", -1);
        save.height = settings_int("Save", "HEIGHT", -1);
        save.wide = settings_int("Save", "WIDE", -1);
        save.screens = settings_int("Save", "SCREENS", 0);
    }
    save.show = settings_int("Save", "SHOW", 1);
    save.view_p = settings_int("Save", "VIEW_P", 0);
    // In batch mode apply_batch_overrides later sets this to 0, whatever the file says.
    save.view_t = settings_int("Save", "VIEW_T", 0);
}

void read_sync_section() {
    SyncSettings& sync = settings.sync;
    static constexpr ValueWord SYNC_MODES[] = {{"SYNC", SYNC_MODE_SYNC},
                                               {"MAPFILE", SYNC_MODE_MAPFILE}};
    sync.sync_mode = as_byte(settings_word("Sync", "SYNC MODE", "NO", SYNC_MODES, SYNC_MODE_NONE));
    sync.share_name = settings_limited_text("Sync", "SHARE NAME", "KIRNEXSYNC",
                                            SYNC_SHARE_NAME_MAX_CHARS, sync.share_name);
    // Limited to one byte, so 300 is kept as 255 and a negative number as 0.
    sync.sync_total = as_byte(value_to_int(settings_text("Sync", "SYNC TOTAL", "0")));
    const int own_number = value_to_int(settings_text("Sync", "SYNC NO", "0"));
    // The file counts participants from 1 and the record from 0: SYNC NO 3 gives index 2. Both 0
    // and 1 give index 0, and the subtraction comes before the clamp, so 256 still gives 255.
    sync.sync_no = as_byte(own_number > 0 ? own_number - 1 : 0);
}
