// The pen strip command; see pen_strip_command.h.
#include "app/pen_strip_command.h"

#include "app/workpiece_commands.h"
#include "definitions/batch_request.h"
#include "platform/switches.h"
#include "workpiece/cell_attribute.h"
#include "workpiece/height_grid.h"

// Walks the whole grid once and clears the pen bits of the matching cells in place, counting those
// it changed; the command reduces that count to success or failure for the batch driver.
int strip_pen_colour(int pen) {
    if (pen < 1 || pen > PEN_STRIP_ALL || !workpiece_exists()) return -1;
    HeightGrid& g = height_grid;
    // The pen number sits one bit up, so pen 3 is compared as 6.
    const CellAttribute pen_bits = static_cast<CellAttribute>(pen * 2);
    int changed = 0;
    for (int k = 0; k < g.cells; ++k) {
        CellAttribute& a = g.attributes[k];
        if ((a & CELL_PEN_MASK) == 0) continue;
        if (pen != PEN_STRIP_ALL && (a & CELL_PEN_MASK) != pen_bits) continue;
        a = static_cast<CellAttribute>(a & ~CELL_PEN_MASK);
        ++changed;
    }
    return changed;
}

void strip_pen_command(platform::WindowId, platform::WParam, platform::LParam lparam) {
    // Zero changed cells is still a success; only -1 is a failure.
    batch_request.command_result = strip_pen_colour(static_cast<int>(lparam)) >= 0 ? 1 : 0;
}
