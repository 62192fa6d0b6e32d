// The workpiece edit and comparison commands; see workpiece_edit_commands.h.
#include "app/workpiece_edit_commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/dialogs/display_dialogs.h"
#include "app/dialogs/work_dialogs.h"
#include "app/file_dialog_kinds.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/progress_box.h"
#include "app/pump.h"
#include "app/work_paths.h"
#include "app/workpiece_commands.h"
#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "platform/switches.h"
#include "workpiece/grid_config.h"
#include "workpiece/grid_edits.h"
#include "workpiece/height_grid.h"
#include "workpiece/reference_models.h"
#include "workpiece/work_progress.h"
#include "workpiece/workpiece_offset.h"

namespace {


// Common exit of the edit functions. It stores the outcome as 0 or 1 for the batch driver,
// repaints only after a change, and hands changed back as it came, so a caller can return the
// result directly.
int finish(platform::WindowId window, int changed) {
    batch_request.command_result = changed ? 1 : 0;
    if (changed) repaint_main_window(window);
    return changed;
}

// The menu form of a command whose dialog does not exist yet.
void refuse_without_dialog(platform::WindowId window) {
    show_work_message(window,
                      ui_text("This command needs its dialog, which is not available yet.",
                              "このコマンドのダイアログはまだ使用できません"),
                      "KIRNEX2000");
    batch_request.command_result = 0;
}

// Tells the user when no workpiece is held. It does not touch command_result, so callers follow a
// false answer with finish(window, 0).
bool have_workpiece(platform::WindowId window) {
    if (workpiece_exists()) return true;
    show_work_message(window, ui_text("Please Load Work.", "被切削材をLOADして下さい"),
                      "KIRNEX2000");
    return false;
}

// Used before a turn or a move, after which the reference would no longer lie over the same cells.
// The path is cleared with the grid, as otherwise reference_model_ready would load the old shape
// again. The difference command stays disabled until reference_shape_with_path succeeds.
void forget_reference() {
    free_basic_model_grid();
    reference_models.reference_path.clear();
    platform::enable_menu_item(main_window_state.main_menu, CMD_DIFFERENCE_PAINT,
                               platform::MenuBy::command, false);
}

// A failed load that left no text is passed over without an empty box.
void show_reference_message(platform::WindowId window) {
    if (!reference_message.text.empty())
        show_work_message(window, reference_message.text, reference_message.caption);
}

// Loads path into the basic grid (merge false) or the merge grid; 1, or 0 after the message.
int load_reference_into(platform::WindowId window, const std::string& path, bool merge) {
    // load_target tells the loader which grid to fill: 1 for the merge grid, 0 for the basic one.
    reference_models.load_target = merge ? 1 : 0;
    const int result = load_reference_model(path);
    // Put back before the result is looked at, so that a failed merge load cannot send the next
    // load to the merge grid.
    reference_models.load_target = 0;
    if (result == REFERENCE_LOAD_OK) return 1;
    // This result has its own fixed text; the other failures are told with what the loader left in
    // reference_message.
    if (result == REFERENCE_LOAD_OTHER_KIND)
        show_work_message(
            window,
            ui_text("This kind of model cannot be loaded.", "この形式のモデルは読み込めません"),
            "Data error");
    else
        show_reference_message(window);
    return 0;
}

// After an edit that changed the pitch: the pitch values and the cutting geometry.
void take_edited_pitch() {
    GridConfig& c = grid_config;
    // height_grid.pitch already holds the new value here, so this must run after the edit.
    c.work_pitch = height_grid.pitch;
    c.configured_pitch = height_grid.pitch;
    // With automatic move pitch the two stay in proportion: a new pitch of 0.2 and a factor of 0.5
    // give a move pitch of 0.1.
    if (c.auto_move_pitch) c.move_pitch = height_grid.pitch * c.move_pitch_factor;
    // Selects the current tool again at the new pitch, since its cutting geometry depends on the
    // cell size. It comes last because it reads the work pitch set above.
    select_tool(tool_table.current_tool_number, 1, c.work_pitch);
}

// The state after an edit that may have levelled the model: uncut when every height is the
// highest and no attribute is set (cut in share mode), and top_z the highest height.
void recompute_state() {
    HeightGrid& g = height_grid;
    // Needs at least one cell, as the result is dereferenced. top is a copy of one of the heights,
    // so the exact comparison below is sound for floats.
    const float top = *std::max_element(g.heights, g.heights + g.cells);
    bool cut = grid_config.share_mode != 0;
    // Stops at the first cell that proves a cut. Heights 5, 5, 4.9 give cut at the third cell; 5,
    // 5, 5 without attributes give uncut. In share mode the loop does not run at all.
    for (int k = 0; k < g.cells && !cut; ++k) cut = g.heights[k] != top || g.attributes[k] != 0;
    g.state = cut ? MODEL_STATE_CUT : MODEL_STATE_UNCUT;
    g.top_z = top;
}

// Splits the menu or batch code: the tens give the mode less one, and the units the variant, where
// 2 and up means painted cells only and 3 also spreads outside. Code 3 gives mode 1, painted,
// spread; code 23 gives mode 3 with the same flags; code 12 gives mode 2, painted, no spread.
// Spreading is dropped for the Z mode.
void set_offset_kind(int code, int& mode, int& painted, int& spread) {
    mode = code / 10 + 1;
    const int variant = code % 10;
    painted = variant >= 2 ? 1 : 0;
    spread = variant == 3 && mode != OFFSET_MODE_Z ? 1 : 0;
}

// The work is counted in 64 bits but the box in 32. Totals above the range are held at the
// maximum, because a plain cast would wrap: 5000000000 would become 705032704 and the bar would
// fill far too early.
void open_box(std::uint64_t total, const char* jp, const char* en) {
    const std::uint32_t count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
    open_progress_box(main_window_state.main_window, PROGRESS_MODE_COUNT, count, "", jp, en);
}
// The same limit, applied to each single step.
void advance_box(std::uint64_t amount) {
    progress_add(static_cast<std::uint32_t>(std::min<std::uint64_t>(amount, UINT32_MAX)));
}
// Reads the setting on each call, so a changed stop key takes effect at the next poll.
int stop_key_down() {
    return platform::key_is_down(define_settings.stop_key);
}

}  // namespace

int offset_work_with_values(platform::WindowId window, int mode, int only_painted,
                            int spread_outside, float distance) {
    // A distance of zero is reported as no change, without a message.
    if (!have_workpiece(window) || distance == 0.0f) return finish(window, 0);
    OffsetSettings& s = offset_settings;
    s.distance = distance;
    s.mode = mode;
    s.only_painted = only_painted;
    s.spread_outside = spread_outside;
    s.thread_count = define_settings.offset_thread_count;
    // An uncut block has one height throughout, so a horizontal offset has nothing to work on.
    // Returning here avoids a needless backup and the sounds.
    if (height_grid.state == MODEL_STATE_UNCUT && mode == OFFSET_MODE_HORIZONTAL)
        return finish(window, 0);
    backup_model();
    // The sign picks the sounds: a positive distance adds material and sounds like welding, a
    // negative one removes it and sounds like grinding. The closing sound is played whatever the
    // result.
    play_work_sound(distance > 0.0f ? "welding.wav" : "grinder2.wav");
    const int result = run_workpiece_offset();
    play_work_sound(distance > 0.0f ? "weldoku.wav" : "grindoff.wav");
    // Only a result of exactly 1 counts as a change.
    return finish(window, result == 1);
}

int xyz_cut_with_values(platform::WindowId window, double x_min, double y_min, double x_max,
                        double y_max, float upper, float lower, int drop, int bottom_follows) {
    if (!have_workpiece(window)) return finish(window, 0);
    const HeightGrid& g = height_grid;
    GridEditSettings& s = grid_edit_settings;
    // The levels are stored before the choice between crop and Z cut, so they are set in both
    // cases.
    s.cut_level = upper;
    s.cut_minimum = lower;
    s.cut_drop = drop;
    s.cut_bottom_follows = bottom_follows;
    // True as soon as one side of the rectangle lies inside the grid. On a grid from 0 to 100 in
    // X, a request of 10 to 120 is a crop because of its minimum alone.
    const bool crop = x_min > g.x0 || y_min > g.y0 || x_max < g.max_x || y_max < g.max_y;
    // An upper level equal to the top counts only with drop set. With a top of 30, an upper level
    // of 30, no drop and an unchanged lower level, there is nothing to cut.
    const bool cut_z = upper < g.top_z || (drop && upper == g.top_z) || lower != g.lowest_z;
    // Left before backup_model, so a request that changes nothing takes no backup.
    if (!crop && !cut_z) return finish(window, 0);
    backup_model();
    // The crop has precedence, and clip_model_z is called only when no side is cropped. Sides
    // outside the grid are pulled in to its edge, so the request of 10 to 120 above crops to 10 to
    // 100.
    const int changed = crop ? crop_model_xy(std::max(x_min, g.x0), std::max(y_min, g.y0),
                                             std::min(x_max, g.max_x), std::min(y_max, g.max_y))
                             : clip_model_z();
    return finish(window, changed);
}

int thin_work_with_values(platform::WindowId window, int factor, int x_end, int y_end) {
    if (!have_workpiece(window)) return finish(window, 0);
    // A factor of 1 would keep every cell, and zero or a negative one has no meaning as a step.
    if (factor < 2) {
        show_work_message(
            window,
            ui_text("The thinning factor must be 2 or more.", "間引き数は2以上にしてください"),
            "KIRNEX2000");
        return finish(window, 0);
    }
    GridEditSettings& s = grid_edit_settings;
    s.thin_factor = factor;
    s.thin_x_end = x_end;
    s.thin_y_end = y_end;
    backup_model();
    // A negative result means that the thinning failed; the pitch and state are then left alone.
    if (coarsen_model_grid() < 0) return finish(window, 0);
    take_edited_pitch();
    view_fit.display_step_stale = 1;
    // Thinning can drop the only lower cells, so the cut state and the top height are worked out
    // again from the cells that remain.
    recompute_state();
    return finish(window, 1);
}

int rotate_work_with_values(platform::WindowId window, int mode) {
    // The range test relies on the turn modes being consecutive numbers from TURN_QUARTER_CCW to
    // TURN_MIRROR_Y.
    if (!have_workpiece(window) || mode < TURN_QUARTER_CCW || mode > TURN_MIRROR_Y)
        return finish(window, 0);
    forget_reference();
    backup_model();
    grid_edit_settings.turn_mode = mode;
    const int changed = rotate_mirror_model();
    // The turn may change the extent of the grid, so the view has to work out its display step
    // again.
    if (changed) view_fit.display_step_stale = 1;
    return finish(window, changed);
}

int move_work_with_values(platform::WindowId window, int mode, const double vector[3]) {
    if (!have_workpiece(window)) return finish(window, 0);
    GridEditSettings& s = grid_edit_settings;
    s.move_mode = mode;
    // vector must hold three values. MOVE_SHIFT stores them as a displacement; any other mode
    // stores them as the place to move to.
    std::copy(vector, vector + 3, mode == MOVE_SHIFT ? s.shift : s.place);
    forget_reference();
    backup_model();
    move_model();
    return finish(window, 1);
}

int merge_work_with_values(platform::WindowId window, const std::string& path, int mode) {
    // The model is loaded before the backup, so a file that cannot be read costs neither a backup
    // nor a change. The loader has then already shown the message.
    if (!have_workpiece(window) || !load_reference_into(window, path, true))
        return finish(window, 0);
    backup_model();
    const int changed = merge_model_into_workpiece(mode);
    // The merge grid serves this one merge and is freed whether or not the workpiece changed.
    free_merge_model_grid();
    return finish(window, changed);
}

int strip_pen_with_values(platform::WindowId window, int pen) {
    // Pen 0 is refused as well: it is outside 1 to PEN_STRIP_ALL.
    if (!have_workpiece(window) || pen < 1 || pen > PEN_STRIP_ALL) return finish(window, 0);
    HeightGrid& g = height_grid;
    // Clears only the pen bits, so the paint mark and other attributes of a cell survive. With pen
    // 3, cells of pen 3 lose their number and cells of pen 2 keep theirs.
    for (int k = 0; k < g.cells; ++k)
        if (pen == PEN_STRIP_ALL || cell_pen(g.attributes[k]) == pen)
            g.attributes[k] &= static_cast<CellAttribute>(~CELL_PEN_MASK);
    return finish(window, 1);
}

int highlight_with_values(platform::WindowId window, int position, double width) {
    if (!have_workpiece(window)) return finish(window, 0);
    backup_model();
    // Works from the marks already in the attributes, unlike the difference paint, which spreads
    // from its own list of seeds.
    spread_marks_from_attributes(position, width);
    return finish(window, 1);
}

int reference_shape_with_path(platform::WindowId window, const std::string& path) {
    if (!have_workpiece(window)) return finish(window, 0);
    if (!load_reference_into(window, path, false)) return finish(window, 0);
    // Remembered only after a successful load, so a failed one does not replace the path in use.
    reference_models.reference_path = path;
    platform::enable_menu_item(main_window_state.main_menu, CMD_DIFFERENCE_PAINT,
                               platform::MenuBy::command, true);
    // Set directly and not through finish, because the workpiece itself is unchanged and the
    // window needs a repaint only while the difference is displayed.
    batch_request.command_result = 1;
    if (define_settings.difference_mode == 1) repaint_main_window(window);
    return 1;
}

int reference_model_ready(platform::WindowId window) {
    const ReferenceModels& r = reference_models;
    // Checks workpiece_exists directly, so that a missing workpiece gives 0 without a message.
    if (r.reference_path.empty() || !workpiece_exists()) return 0;
    // The cell count is the test for a reference that fits: after the workpiece grid has changed
    // its number of cells, the reference is loaded again.
    if (r.basic_grid != nullptr && r.basic_grid_count == height_grid.cells) return 1;
    return load_reference_into(window, r.reference_path, false);
}

int difference_paint_with_settings(platform::WindowId window) {
    if (!have_workpiece(window)) return finish(window, 0);
    // An already loaded reference is used as it is; otherwise the remembered path is loaded, and a
    // failure ends the command before the backup.
    if (reference_models.basic_grid == nullptr &&
        !load_reference_into(window, reference_models.reference_path, false))
        return finish(window, 0);
    const DefineSettings& d = define_settings;
    DifferenceOptions o;
    o.area = d.difference_area;
    o.margin = d.difference_margin;
    o.direction_normal = d.difference_direction;
    o.colour.colour_painting = d.difference_pen_flag;
    // With the pen flag the difference is coloured with the chosen pen, without it by the paint
    // mark. The spreading below uses the same position, so both steps mark alike.
    o.colour.position = d.difference_pen_flag ? d.difference_pen : MARK_POSITION_PAINT;
    o.recolour = d.difference_recolour;
    backup_model();
    // One entry for each cell. paint_difference_to_reference receives the buffer, and
    // spread_marks_from_seeds takes it up afterwards, so it has to outlive both calls.
    std::vector<int> seeds(static_cast<std::size_t>(height_grid.cells));
    // The progress box is opened only for the normal direction, and the close below tests the same
    // option to keep the two paired.
    if (o.direction_normal)
        work_progress::open(static_cast<std::uint64_t>(height_grid.cells), "差分チェック中",
                            "Checking of Difference");
    const int painted = paint_difference_to_reference(o, seeds.data());
    if (o.direction_normal) work_progress::close();
    // Spreading needs painted cells to start from and a positive width.
    if (painted && d.difference_offset > 0.0)
        spread_marks_from_seeds(o.colour.position, d.difference_offset, seeds.data());
    return finish(window, painted);
}

void offset_work_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    // A code of 1 or more carries the whole choice and skips the dialog. A cancelled dialog leaves
    // command_result untouched.
    if (lparam < 1) {
        if (!run_offset_work_dialog(window)) return;
        const WorkDialogValues& v = work_dialog_values;
        // The same rule as in set_offset_kind: the Z mode never spreads outside.
        const int spread = v.offset_spread && v.offset_mode != OFFSET_MODE_Z ? 1 : 0;
        offset_work_with_values(window, v.offset_mode, v.offset_only_painted, spread,
                                define_settings.offset_value);
        return;
    }
    int mode = 0, painted = 0, spread = 0;
    set_offset_kind(static_cast<int>(lparam), mode, painted, spread);
    offset_work_with_values(window, mode, painted, spread, define_settings.offset_value);
}

void xyz_cut_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // Asked before the dialog so that the user does not fill in values for nothing.
    // xyz_cut_with_values tests again because it is also called without this command.
    if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
    if (!run_xyz_cut_dialog(window)) return;
    const WorkDialogValues& v = work_dialog_values;
    xyz_cut_with_values(window, v.x_min, v.y_min, v.x_max, v.y_max, v.cut_level, v.cut_minimum,
                        v.cut_drop, v.cut_bottom_follows);
}

void thin_work_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
    if (!run_thin_work_dialog(window)) return;
    const DefineSettings& s = define_settings;
    // The factor and the edge flags come from the define settings, not from work_dialog_values as
    // in the XYZ cut.
    thin_work_with_values(window, s.thin_count, s.thin_x_edge, s.thin_y_edge);
}

void rotate_work_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    if (lparam < 1) {
        if (!run_rotate_mirror_dialog(window)) return;
        // The dialog's choice takes the place of lparam, so both ways share the call below.
        lparam = work_dialog_values.rotate_mode;
    }
    rotate_work_with_values(window, static_cast<int>(lparam));
}

void move_work_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    if (lparam < 1) {
        if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
        if (!run_move_work_dialog(window)) return;
        const WorkDialogValues& v = work_dialog_values;
        // Passes the vector that belongs to the chosen mode; move_work_with_values makes the same
        // distinction when it stores it.
        move_work_with_values(window, v.move_mode, v.move_mode == MOVE_SHIFT ? v.shift : v.target);
        return;
    }
    // With a mode given in lparam, the vector is the one held in batch_request.
    move_work_with_values(window, static_cast<int>(lparam), batch_request.move_vector);
}

void merge_work_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    // Only zero asks the user. A test for less than 1, as in the other commands, would take merge
    // mode -1, which keeps the lower surface, for a missing value.
    if (lparam == 0) {
        if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
        std::string path;
        // Both the file choice and the merge dialog must be confirmed before the path is stored,
        // so cancelling either keeps the earlier merge path.
        if (!choose_definition_file(window, OPEN_WORKPIECE, settings.dmf.dialog_dir, path,
                                    LOAD_MODE_MERGE) ||
            !run_merge_work_dialog(window))
            return;
        work_file_paths.merge_model_path = path;
        lparam = work_dialog_values.merge_mode;
    }
    merge_work_with_values(window, work_file_paths.merge_model_path, static_cast<int>(lparam));
}

void paint_work_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
    // One handler serves two menu commands, told apart by the low word of wparam. Any id other
    // than CMD_PAINT_ALL strips the paint.
    const bool paint = platform::lo_word(wparam) == static_cast<unsigned>(CMD_PAINT_ALL);
    HeightGrid& g = height_grid;
    for (int k = 0; k < g.cells; ++k) {
        if (paint)
            g.attributes[k] |= CELL_PAINT_MARK;
        else
            g.attributes[k] &= static_cast<CellAttribute>(~CELL_PAINT_MARK);
    }
    // The colouring flag must follow the marks just written to the cells, and is set before finish
    // repaints the window.
    g.attribute_colouring = paint ? ATTRIBUTE_COLOURING_ALL : ATTRIBUTE_COLOURING_NONE;
    finish(window, 1);
    play_work_sound(paint ? "kanoku.wav" : "heraoku.wav");
}

void strip_pen_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    int pen = static_cast<int>(lparam);
    // Batch mode alone decides here, and the pen number then comes from lparam.
    if (!batch_mode) {
        if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
        if (!run_clear_pen_dialog(window, pen)) return;
    }
    strip_pen_with_values(window, pen);
}

void highlight_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    int position = static_cast<int>(lparam);
    // In batch mode the colour position comes from lparam, otherwise from the dialog. The width is
    // read from marking_dialog_values in both cases, so a batch caller has to set it there
    // beforehand.
    if (!batch_mode) {
        if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
        if (!run_emphasis_pen_dialog(window)) return;
        position = marking_dialog_values.highlight_choice;
    }
    highlight_with_values(window, position, marking_dialog_values.highlight_width);
}

void reference_shape_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // Goes on only when a file was given, with its path already held in reference_models;
    // otherwise the menu form is refused.
    if (!main_window_state.file_given) return refuse_without_dialog(window);
    reference_shape_with_path(window, reference_models.reference_path);
}

void difference_paint_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // Batch mode goes straight to the difference settings already held.
    if (!batch_mode) {
        if (!have_workpiece(window)) return static_cast<void>(finish(window, 0));
        if (!run_difference_paint_dialog(window)) return;
    }
    difference_paint_with_settings(window);
}

// Connects the long computations of the workpiece layer to the user interface. open and advance go
// through the functions above that limit the counts to 32 bits; refresh, close and pump are set to
// the application's functions directly.
void install_work_progress_hooks() {
    WorkProgressHooks& h = work_progress_hooks;
    h.open = open_box;
    h.advance = advance_box;
    h.refresh = update_progress_box;
    h.close = close_progress_box;
    h.pump = pump_messages;
    h.stop_key_down = stop_key_down;
}
