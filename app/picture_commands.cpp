// Saving and printing the view picture; see picture_commands.h.
#include "app/picture_commands.h"

#include <string>

#include "app/file_dialog_kinds.h"
#include "app/main_window_state.h"
#include "app/pending_links.h"
#include "app/work_paths.h"
#include "app/workpiece_commands.h"
#include "definitions/define_settings.h"
#include "nc/run_messages.h"
#include "platform/drawing/surface.h"
#include "platform/shell/shell_open.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/overlay_hooks.h"
#include "view/paint_view.h"
#include "view/png_export.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"

// Turns the view in the memory picture into a PNG file, a printed page or a quick picture. Each of
// the three goes through prepare_picture, which may render the view again and then draws the
// overlays, so the pixels are read only after it. The saves hand the view rectangle straight to
// the PNG writer, while printing copies it into print_state.picture first. print_state also
// carries the printer setup from one print to the next, until reset_picture_commands clears it.
PrintState print_state;

namespace {

constexpr const char* PRINT_DOCUMENT = "KIRNEX2000";
constexpr int QUICK_PICTURE_NUMBERS = 9;

// Renders the picture once at full detail without the mesh when it was drawn coarser and
// the user agrees; the display step and the mesh setting are then restored.
void offer_detailed_picture(platform::WindowId window) {
    const ViewBitmap& b = view_bitmap;
    // A picture at step 1 or below, or one drawn with the mesh, is used as it stands and no
    // question is asked.
    if (b.picture_step <= 1 || b.picture_mesh_mode) return;
    if (!ask_detail_display(window)) return;
    set_cursor(CURSOR_WAIT);
    // The mesh mode is a shared setting, so it is kept here and put back once the render has used
    // it.
    const int mesh = define_settings.mesh_mode;
    define_settings.mesh_mode = 0;
    set_display_step(0);
    render_view_picture(1);
    define_settings.mesh_mode = mesh;
    set_display_step(1);
    // Projected again after the step is restored, so the nodes follow the restored step while the
    // memory picture keeps the detailed render.
    project_grid_nodes();
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}

// The picture as the user sees it, in the memory picture.
void prepare_picture(platform::WindowId window) {
    offer_detailed_picture(window);
    draw_overlays_into_picture();
}

// Nonzero means written; both callers take 0 as a failure.
int save_view_png(const std::string& path) {
    const ViewBitmap& b = view_bitmap;
    return save_window_png(path, b.picture, b.view_left, b.view_top, b.view_width, b.view_height);
}

void report_unwritten_picture(platform::WindowId window, const std::string& path) {
    show_work_message(
        window,
        std::string(ui_text("The picture could not be written: ", "画像を書き込めませんでした: ")) +
            path,
        ui_text("Write Error", "書き込みエラー"));
}

// The view rectangle of the memory picture copied into the print picture.
platform::Surface& picture_for_printing() {
    const ViewBitmap& b = view_bitmap;
    platform::Surface& p = print_state.picture;
    // The surface is sized before the copy; the view's corner lands at 0, 0, so nothing outside
    // the view reaches the page.
    p.ensure_size(b.view_width, b.view_height);
    platform::copy_surface_pixels(p, 0, 0, b.picture, b.view_left, b.view_top, b.view_width,
                                  b.view_height);
    return p;
}

}  // namespace

void reset_picture_commands() {
    release_print_picture();
    // This also forgets the printer setup, so the next print starts from landscape again.
    print_state = PrintState{};
}

void save_image_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!workpiece_exists()) return;
    prepare_picture(window);
    std::string folder;
    std::string name = work_file_paths.picture_name;
    if (!choose_save_file(window, SAVE_PICTURE, folder, name)) return;
    if (!save_view_png(name)) report_unwritten_picture(window, name);
}

void print_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // An empty view is refused before the dialog, because the print surface takes its size from
    // it.
    if (!workpiece_exists() || view_bitmap.view_width <= 0 || view_bitmap.view_height <= 0) return;
    prepare_picture(window);
    platform::PrintSetup& setup = print_state.setup;
    // Landscape is set once only, so a later choice of portrait in the dialog survives to the next
    // print.
    if (!setup.initialised) {
        setup.initialised = 1;
        setup.landscape = 1;
    }
    if (!platform::print_dialog(window, setup)) return;
    if (!setup.raster_capable) {
        show_work_message(window, "Cannot Print Raster Images", "Error");
        return;
    }
    const platform::Surface& picture = picture_for_printing();
    if (platform::print_picture(setup, picture, view_bitmap.view_width, view_bitmap.view_height,
                                PRINT_DOCUMENT) != platform::PRINT_DONE)
        show_work_message(
            window, ui_text("The picture could not be printed.", "画像を印刷できませんでした"),
            "Error");
}

int save_quick_picture(platform::WindowId window) {
    // Prepared once before the loop, so the user is asked at most once however many names are
    // tried.
    prepare_picture(window);
    for (int n = 0; n <= QUICK_PICTURE_NUMBERS; ++n) {
        const std::string name = n == 0 ? "tmp.png" : "tmp" + std::to_string(n) + ".png";
        // If "tmp.png" and "tmp1.png" fail and "tmp2.png" is written, that file is opened and 2 is
        // returned.
        if (save_view_png(name)) {
            platform::shell_open(name);
            return n;
        }
    }
    report_unwritten_picture(window, "tmp.png");
    return -1;
}

void release_print_picture() {
    // Only the pixels go; the printer setup stays, and picture_for_printing sizes the surface anew
    // at the next print.
    print_state.picture = platform::Surface{};
}
