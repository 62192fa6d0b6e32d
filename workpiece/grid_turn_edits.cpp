// Quarter turns, mirrors and the upside-down flip, which write every node somewhere else
// and so read a separate source (the backup pair, or a temporary copy without it), and
// the move, which only shifts heights.
#include <algorithm>
#include <cstring>
#include <vector>

#include "workpiece/edit_source.h"
#include "workpiece/grid_edits.h"
#include "workpiece/height_grid.h"

namespace {

// Rearranges the grid by turning, mirroring or flipping it, or shifts it as a whole. Turns and
// mirrors read from a separate source and write into the grid; the flip builds its result
// elsewhere and copies it back, because nodes trade places in both cases. Turns, mirrors and moves
// set the new origin and then call place_extents, which derives the far edges and the block box
// from it. The flip leaves the extents in plan as they are.
constexpr double FLIP_TOP_START = -999999.0;
constexpr float FLIP_CLEARANCE = 10.0f;  // mm: the highest point lands this far above bottom
constexpr CellAttribute UPPER_FOUR_BITS = 0xF0;

// Where node (row i, column j) goes, as an index into the new lattice.
std::size_t turned_index(int mode, int i, int j) {
    // Quarter turns use ny as the new row length. On a grid 3 columns wide and 2 rows high, row 0,
    // column 2 goes to 2 * 2 + 1 = 5 counter-clockwise and to 0 * 2 + 0 = 0 clockwise. The counts
    // must still be the old ones when this is called.
    const HeightGrid& g = height_grid;
    const std::size_t nx = static_cast<std::size_t>(g.nx), ny = static_cast<std::size_t>(g.ny);
    switch (mode) {
        case TURN_QUARTER_CCW:
            return j * ny + (g.ny_1 - i);
        case TURN_HALF:
            return (g.ny_1 - i) * nx + (g.nx_1 - j);
        case TURN_QUARTER_CW:
            return (g.nx_1 - j) * ny + i;
        case TURN_MIRROR_X:
            return i * nx + (g.nx_1 - j);
        default:
            return (g.ny_1 - i) * nx + j;
    }
}

void clear_line_tags() {
    HeightGrid& g = height_grid;
    if (g.line_tags != nullptr) std::fill(g.line_tags, g.line_tags + g.cells, 0);
}

// Reads origin, counts and pitch, so it has to follow their update. Only x and y are set; a change
// in height needs the box's z limits set separately.
void place_extents() {
    HeightGrid& g = height_grid;
    block_box.min_corner.x = g.x0;
    block_box.min_corner.y = g.y0;
    g.max_x = g.x0 + g.nx_1 * g.pitch;
    g.max_y = g.y0 + g.ny_1 * g.pitch;
    block_box.max_corner.x = g.max_x;
    block_box.max_corner.y = g.max_y;
}

CellAttribute flipped_attribute(CellAttribute a) {
    const GridEditSettings& s = grid_edit_settings;
    // Starts from nothing, so attribute bits outside the chosen groups are lost in the flip.
    CellAttribute keep = 0;
    if (s.flip_keep_paint) keep |= CELL_PAINT_MARK;
    if (s.flip_keep_pen) keep |= CELL_PEN_MASK;
    if (s.flip_keep_direction) keep |= UPPER_FOUR_BITS;
    return static_cast<CellAttribute>(a & keep);
}

}  // namespace

int rotate_mirror_model() {
    HeightGrid& g = height_grid;
    const int mode = grid_edit_settings.turn_mode;
    if (g.heights == nullptr || mode < TURN_QUARTER_CCW || mode > TURN_MIRROR_Y) return 0;
    std::vector<float> height_copy;
    std::vector<CellAttribute> attribute_copy;
    const float* sh;
    const CellAttribute* sa;
    try {
        // Fetched before the first write: a failed copy returns 0 with the grid still unchanged.
        sh = backup_heights(height_copy);
        sa = backup_attributes(attribute_copy);
    } catch (const std::exception&) {
        return 0;
    }
    for (int i = 0; i < g.ny; ++i)
        for (int j = 0; j < g.nx; ++j) {
            const std::size_t from = static_cast<std::size_t>(i) * g.nx + j;
            const std::size_t to = turned_index(mode, i, j);
            g.heights[to] = sh[from];
            g.attributes[to] = sa[from];
        }
    // Saved because a new origin can depend on the old value of the other coordinate.
    const double x0 = g.x0, y0 = g.y0, max_x = g.max_x, max_y = g.max_y;
    switch (mode) {
        case TURN_QUARTER_CCW:
            // Turning about the program origin sends (x, y) to (-y, x), so the old upper y edge
            // becomes the new left edge. A block from 0 to 100 in x and 0 to 50 in y ends up from
            // -50 to 0 in x and 0 to 100 in y.
            g.x0 = -max_y, g.y0 = x0;
            break;
        case TURN_HALF:
            g.x0 = -max_x, g.y0 = -max_y;
            break;
        case TURN_QUARTER_CW:
            g.x0 = y0, g.y0 = -max_x;
            break;
        case TURN_MIRROR_X:
            g.x0 = -max_x;
            break;
        default:
            g.y0 = -max_y;
            break;
    }
    if (mode == TURN_QUARTER_CCW || mode == TURN_QUARTER_CW) {
        // Swapped only now, after turned_index and the source index have used the old counts.
        std::swap(g.nx, g.ny);
        std::swap(g.nx_1, g.ny_1);
    }
    place_extents();
    clear_line_tags();
    g.state = MODEL_STATE_CUT;
    if (g.attribute_colouring == ATTRIBUTE_COLOURING_ALL)
        g.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    return 1;
}

void move_model() {
    HeightGrid& g = height_grid;
    const GridEditSettings& s = grid_edit_settings;
    if (g.heights == nullptr) return;
    const float* other = other_pair_heights();
    // Heights are taken from the other pair if there is one. Reading and writing use the same
    // index, so the grid can also serve as its own source.
    const float* source = other != nullptr ? other : g.heights;
    double dz;
    if (s.move_mode == MOVE_SHIFT) {
        g.x0 += s.shift[0];
        g.y0 += s.shift[1];
        dz = s.shift[2];
        g.bottom_z += dz;
        g.lowest_z += dz;
    } else {
        g.x0 = s.place[0];
        g.y0 = s.place[1];
        // The distance must be taken before lowest_z is overwritten below. With lowest_z at -20
        // and a target of 0, dz is 20 and a top of 30 becomes 50.
        dz = s.place[2] - g.lowest_z;
        g.bottom_z = s.place[2];
        g.lowest_z = s.place[2];
    }
    g.top_z += dz;
    for (int k = 0; k < g.cells; ++k) g.heights[k] = static_cast<float>(source[k] + dz);
    block_box.min_corner.z = g.bottom_z;
    block_box.max_corner.z = g.top_z;
    place_extents();
}

int flip_model_z() {
    HeightGrid& g = height_grid;
    if (g.heights == nullptr) return 0;
    const GridEditSettings& s = grid_edit_settings;
    std::vector<float> height_scratch;
    std::vector<CellAttribute> attribute_scratch;
    float* th = other_pair_heights();
    CellAttribute* ta = other_pair_attributes();
    try {
        // Both buffers are chosen by the height pointer alone. A failed allocation returns 0
        // before the grid is touched.
        if (th == nullptr) {
            height_scratch.resize(static_cast<std::size_t>(g.cells));
            attribute_scratch.resize(static_cast<std::size_t>(g.cells));
            th = height_scratch.data();
            ta = attribute_scratch.data();
        }
    } catch (const std::exception&) {
        return 0;
    }
    double m = FLIP_TOP_START;
    for (int k = 0; k < g.cells; ++k) m = std::max(m, static_cast<double>(g.heights[k]));
    // Subtracting from t turns heights over. With bottom 0 and highest node 50, t is 60: the node
    // at 50 lands at 10, one at 0 lands at 60.
    const float t = static_cast<float>(FLIP_CLEARANCE + g.bottom_z + m);
    for (int i = 0; i < g.ny; ++i)
        for (int j = 0; j < g.nx; ++j) {
            const std::size_t from = static_cast<std::size_t>(i) * g.nx + j;
            // A flip about X reverses the rows and keeps the columns; the other type does the
            // opposite.
            const std::size_t to = s.flip_type == FLIP_ABOUT_X
                                       ? static_cast<std::size_t>(g.ny_1 - i) * g.nx + j
                                       : static_cast<std::size_t>(i) * g.nx + (g.nx_1 - j);
            th[to] = t - g.heights[from];
            ta[to] = flipped_attribute(g.attributes[from]);
            // top_z is only ever raised here, so it keeps its old value when the flipped surface
            // stays lower.
            if (th[to] > g.top_z) g.top_z = th[to];
        }
    std::memcpy(g.heights, th, static_cast<std::size_t>(g.cells) * sizeof(float));
    std::memcpy(g.attributes, ta, static_cast<std::size_t>(g.cells));
    clear_line_tags();
    g.state = MODEL_STATE_CUT;
    return 1;
}
