// Dialog 234, the tool offset memories of one kind (D radius or H length offsets): 50 tabs
// of 20 numbers, an offset and, for offset memory types B and C, a wear value each, edited
// on copies of the two tables. A field is read when the tab changes and on OK; one whose
// text is still the text shown keeps the value behind it, so looking at a value with more
// decimals than the field shows does not round it. OK takes the copies over and, with
// Modify CTL-File on and a value changed, rewrites the controller definition file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/run_option_dialogs.h"
#include "app/os_info.h"
#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/offset_writeback.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "resources/run_option_dialogs.h"

namespace {

using namespace offset_code_ids;
using platform::WindowId;

constexpr int PAGES = 50;
constexpr int ROWS = 20;
constexpr int LAST_NUMBER = OFFSET_NUMBERS - 1;  // 999
const char* const FIELD_FORMAT = "%9.3f";

int kind = OFFSET_KIND_D;
float offsets[OFFSET_NUMBERS];
float wear[OFFSET_NUMBERS];
int page = 0;

float* live_offsets() {
    return kind == OFFSET_KIND_H ? offset_memory.h_offsets : offset_memory.d_offsets;
}
float* live_wear() {
    return kind == OFFSET_KIND_H ? offset_memory.h_offsets_2 : offset_memory.d_offsets_2;
}

// Memory types B and C keep a wear value beside each offset.
bool has_wear() {
    return controller_definition.offset_memory_type > 1;
}

int number_of(int row) {
    return ROWS * page + row;
}

void show_field(WindowId d, int control, float value) {
    set_dlg_double(d, control, FIELD_FORMAT, value);
}

void read_field(WindowId d, int control, float& value) {
    double v = value;
    read_edited_field(d, control, FIELD_FORMAT, v);
    value = static_cast<float>(v);
}

void show_row(WindowId d, int row) {
    const int n = number_of(row);
    const bool used = n <= LAST_NUMBER;
    platform::enable_dlg_item(d, LABEL_0 + row, used);
    platform::enable_dlg_item(d, OFFSET_0 + row, used);
    platform::enable_dlg_item(d, WEAR_0 + row, used && has_wear());
    if (!used) {
        for (int control : {LABEL_0 + row, OFFSET_0 + row, WEAR_0 + row})
            platform::set_dlg_item_text(d, control, "");
        return;
    }
    char label[16];
    std::snprintf(label, sizeof label, kind == OFFSET_KIND_H ? "H%02d" : "D%02d", n);
    platform::set_dlg_item_text(d, LABEL_0 + row, label);
    show_field(d, OFFSET_0 + row, offsets[n]);
    if (has_wear())
        show_field(d, WEAR_0 + row, wear[n]);
    else
        platform::set_dlg_item_text(d, WEAR_0 + row, "");
}

void show_page(WindowId d) {
    for (int row = 1; row <= ROWS; ++row) show_row(d, row);
}

void read_page(WindowId d) {
    for (int row = 1; row <= ROWS && number_of(row) <= LAST_NUMBER; ++row) {
        read_field(d, OFFSET_0 + row, offsets[number_of(row)]);
        if (has_wear()) read_field(d, WEAR_0 + row, wear[number_of(row)]);
    }
}

std::vector<std::string> tab_labels() {
    std::vector<std::string> labels;
    for (int p = 0; p < PAGES; ++p) {
        char text[8];
        std::snprintf(text, sizeof text, p < 5 ? "%02d" : "%d", ROWS * p + 1);
        labels.push_back(text);
    }
    return labels;
}

void init_offsets(WindowId d) {
    enable_dialog_theme(d);
    if (kind == OFFSET_KIND_H)
        platform::set_window_text(d, ui_text("Setting of H-CODE", "工具長補正値(H-CODE)設定"));
    std::memcpy(offsets, live_offsets(), sizeof offsets);
    std::memcpy(wear, live_wear(), sizeof wear);
    page = 0;
    platform::set_tab_items(d, TABS, tab_labels());
    platform::check_dlg_button(d, MODIFY_CTL, offset_dialog_state.modify_ctl_file);
    show_page(d);
}

bool copies_differ() {
    for (int n = 1; n <= LAST_NUMBER; ++n) {
        if (offsets[n] != live_offsets()[n]) return true;
        if (has_wear() && wear[n] != live_wear()[n]) return true;
    }
    return false;
}

void store_offsets(WindowId d) {
    read_page(d);
    const bool changed = offset_dialog_state.modify_ctl_file && copies_differ();
    std::memcpy(live_offsets(), offsets, sizeof offsets);
    if (has_wear()) std::memcpy(live_wear(), wear, sizeof wear);
    if (changed && !save_tool_offset_memories(kind)) warn_controller_file_kept(d);
    platform::end_dialog(d, 1);
}

platform::LResult offset_codes_dialog_proc(WindowId d, unsigned message, platform::WParam wparam,
                                           platform::LParam lparam) {
    static const OffsetPages FRAME{TABS,      MODIFY_CTL, &page,        init_offsets,
                                   read_page, show_page,  store_offsets};
    return handle_offset_pages_message(FRAME, d, message, wparam, lparam);
}

}  // namespace

int run_offset_codes_dialog(WindowId window, int offset_kind) {
    kind = offset_kind == OFFSET_KIND_H ? OFFSET_KIND_H : OFFSET_KIND_D;
    return run_modal_dialog(window, OFFSET_CODES_DIALOG, offset_codes_dialog_proc);
}
