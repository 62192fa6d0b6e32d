// Dialog 263, the work coordinate systems: 20 tabs of ten entries (x, y, z) each, edited
// on a copy of offset_memory.work_offsets. A field's text is evaluated as an expression
// when it is left, when the tab changes and on OK (an expression confirmed with Enter
// without leaving the field counts too); a field whose text is still the value shown keeps
// the value unrounded. OK takes the copy over and, with Modify CTL-File on and an entry
// changed, rewrites the controller definition file; a failed rewrite is said and leaves the
// file as it was.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/run_option_dialogs.h"
#include "app/os_info.h"
#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/offset_writeback.h"
#include "resources/run_option_dialogs.h"

namespace {

using namespace work_coordinate_ids;
using platform::WindowId;

constexpr int PAGES = 20;
constexpr int ROWS = 10;
const char* const FIELD_FORMAT = "%10.3f";

double copy[WORK_OFFSET_ENTRIES][3];
int page = 0;

int field_of(int row, int k) {
    return FIELD_0 + 3 * (row - 1) + k;
}

std::string row_label(int n, int row) {
    char text[48];
    if (controller_definition.dialect != DIALECT_DEFAULT)
        std::snprintf(text, sizeof text, "%d", n);
    else if (page == 0 && row <= 6)
        std::snprintf(text, sizeof text, "%d(G5%d)", n, row + 3);
    else
        std::snprintf(text, sizeof text, "%d(P%d)", n, n - 6);
    return text;
}

void show_page(WindowId d) {
    for (int row = 1; row <= ROWS; ++row) {
        const int n = ROWS * page + row;
        platform::set_dlg_item_text(d, LABEL_0 + row, row_label(n, row));
        for (int k = 0; k < 3; ++k) set_dlg_double(d, field_of(row, k), FIELD_FORMAT, copy[n][k]);
    }
}

void read_field(WindowId d, int control) {
    const int index = control - FIELD_0;
    const int n = ROWS * page + index / 3 + 1;
    read_edited_field(d, control, FIELD_FORMAT, copy[n][index % 3]);
}

void read_page(WindowId d) {
    for (int control = FIELD_0; control < FIELD_0 + 3 * ROWS; ++control) read_field(d, control);
}

void init_coordinates(WindowId d) {
    enable_dialog_theme(d);
    std::memcpy(copy, offset_memory.work_offsets, sizeof copy);
    page = 0;
    for (int k = 0; k < 3; ++k)
        platform::set_dlg_item_text(d, COLUMN_X + k,
                                    std::string(1, controller_definition.char_letters[k]) + " ");
    std::vector<std::string> tabs;
    for (int i = 0; i < PAGES; ++i) tabs.push_back(std::to_string(ROWS * i + 1));
    platform::set_tab_items(d, TABS, tabs);
    platform::check_dlg_button(d, MODIFY_CTL, offset_dialog_state.modify_ctl_file);
    show_page(d);
}

void store_coordinates(WindowId d) {
    read_page(d);
    bool changed = false;
    for (int n = 1; n < WORK_OFFSET_ENTRIES && !changed; ++n)
        for (int k = 0; k < 3; ++k)
            changed = changed || copy[n][k] != offset_memory.work_offsets[n][k];
    std::memcpy(offset_memory.work_offsets, copy, sizeof copy);
    if (offset_dialog_state.modify_ctl_file && changed && !save_work_offset_memories())
        warn_controller_file_kept(d);
    platform::end_dialog(d, 1);
}

platform::LResult work_coordinates_proc(WindowId d, unsigned message, platform::WParam wparam,
                                        platform::LParam lparam) {
    static const OffsetPages FRAME{TABS,      MODIFY_CTL,       &page, init_coordinates, read_page,
                                   show_page, store_coordinates};
    if (handle_offset_pages_message(FRAME, d, message, wparam, lparam)) return 1;
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control < FIELD_0 || control >= FIELD_0 + 3 * ROWS ||
        command_notification(wparam) != platform::EN_KILLFOCUS) {
        return 0;
    }
    read_field(d, control);
    const int index = control - FIELD_0;
    set_dlg_double(d, control, FIELD_FORMAT, copy[ROWS * page + index / 3 + 1][index % 3]);
    return 1;
}

}  // namespace

int run_work_coordinates_dialog(WindowId window) {
    return run_modal_dialog(window, WORK_COORDINATES_DIALOG, work_coordinates_proc);
}
