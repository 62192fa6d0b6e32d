// The hand tools; see hand_tools.h.
#include "workpiece/hand_tools.h"

#include <algorithm>

#include "workpiece/display_hooks.h"
#include "workpiece/height_grid.h"
#include "workpiece/stroke_list.h"

// Applies brush, spatula, grinder, welder and paper strokes to the grid under the cursor. Each
// call picks a node, decides whether to start there or at the stroke's last node, then walks the
// nodes between, working a square around each and redrawing just that step's region. stroke_list
// and grinder_level carry the stroke from one call to the next, and dirty_rect collects what a
// step changed on screen. The surroundings are reached through hooks.
HandToolHooks hand_tool_hooks;

namespace {

// A hook that is not set is skipped, here and in the two helpers below, so no caller has to test
// for it.
void call(void (*hook)()) {
    if (hook) hook();
}

void sound(const char* wav_name, int looped) {
    if (hand_tool_hooks.play_sound) hand_tool_hooks.play_sound(wav_name, looped);
}

void cutting_state(int state) {
    if (hand_tool_hooks.set_cutting_state) hand_tool_hooks.set_cutting_state(state);
}

bool inside_grid(int c, int r) {
    const HeightGrid& g = height_grid;
    return c >= 0 && r >= 0 && c < g.nx && r < g.ny;
}

// The common start of a step: the node under the cursor, or false (the pen lifted) when
// there is none.
bool picked_node(int* c, int* r) {
    *c = -1;
    *r = 0;
    // The column was preset to -1, so without a hook the pick counts as outside the grid and the
    // tools stop.
    if (hand_tool_hooks.pick_node) hand_tool_hooks.pick_node(c, r);
    if (inside_grid(*c, *r)) return true;
    lift_stroke_pen();
    return false;
}

// Half the side of the worked square, in nodes.
int half_square(float width) {
    // Truncated: a width of 5 at pitch 1 gives 2, a square of 5 by 5 nodes; a width below two
    // pitches gives 0, the single node.
    return static_cast<int>(width * 0.5 / height_grid.pitch);
}

bool continues_stroke() {
    const StrokeList& s = stroke_list;
    // The count is tested first, as it guards the index count - 1. The last node is checked too,
    // because a restarted list holds -1 there.
    return s.count > 0 && s.count <= stroke_capacity() && s.pen_down[s.count - 1] == 1 &&
           inside_grid(s.last_node[0], s.last_node[1]);
}

void record_point(const StrokePoint& p) {
    StrokeList& s = stroke_list;
    // Writes the slot at count without advancing it, so callers check for room first. A later step
    // of the same call overwrites the slot, and finish_call decides whether it counts.
    s.pen_down[s.count] = 1;
    s.points[s.count] = p;
}

// After the steps: the point kept and the last node remembered, or the full list restarted.
void finish_call(bool keep_point, int last_c, int last_r) {
    StrokeList& s = stroke_list;
    if (s.count < stroke_capacity()) {
        if (keep_point) {
            ++s.count;
            call(hand_tool_hooks.show_pick_panes);
        }
        // Remembered even when no point was kept, so the next call measures from where this one
        // ended.
        s.last_node[0] = last_c;
        s.last_node[1] = last_r;
    } else {
        // Clearing the last node along with the count makes the next call start afresh at the
        // cursor.
        s.count = 0;
        s.last_node[0] = s.last_node[1] = -1;
    }
}

struct NodeSquare {
    int c_lo, c_hi, r_lo, r_hi;
};

NodeSquare square_around(int c, int r, int n) {
    const HeightGrid& g = height_grid;
    // Cut off at the grid edge: column 1 with n = 3 covers columns 0 to 4.
    return {std::max(0, c - n), std::min(c + n, g.nx - 1), std::max(0, r - n),
            std::min(r + n, g.ny - 1)};
}

// Widens dirty_rect by the node's screen point as it stands in the node table.
void widen_by_node_on_screen(int index) {
    const HeightGrid& g = height_grid;
    if (!g.projected_nodes) return;
    // The table holds the x values of all nodes first and their y values after them, hence the
    // offset by cells.
    const int x = g.projected_nodes[index];
    const int y = g.projected_nodes[g.cells + index];
    DirtyRect& d = dirty_rect;
    d.max_x = std::max(d.max_x, x);
    d.max_y = std::max(d.max_y, y);
    d.min_x = std::min(d.min_x, x);
    d.min_y = std::min(d.min_y, y);
}

void brush_square(int ci, int ri, int n, bool paint) {
    HeightGrid& g = height_grid;
    const NodeSquare q = square_around(ci, ri, n);
    for (int col = q.c_lo; col <= q.c_hi; ++col) {
        for (int row = q.r_lo; row <= q.r_hi; ++row) {
            const int index = row * g.nx + col;
            if (paint) {
                g.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
                g.attributes[index] |= CELL_PAINT_MARK;
                g.state = MODEL_STATE_CUT;
            } else {
                // Erasing takes marks away, so full colouring becomes partial, while a grid
                // without colouring stays so.
                if (g.attribute_colouring == ATTRIBUTE_COLOURING_ALL)
                    g.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
                g.attributes[index] &= static_cast<CellAttribute>(~CELL_PAINT_MARK);
            }
            widen_by_node_on_screen(index);
        }
    }
}

// Sets node index to height z with the tool's attribute byte and no line tag.
void work_node(int index, float z, CellAttribute pen_byte) {
    HeightGrid& g = height_grid;
    g.heights[index] = z;
    g.attributes[index] = pen_byte;
    if (g.line_tags) g.line_tags[index] = 0;
    call(hand_tool_hooks.enable_paint_all);
}

// One step of a height tool over the square around (ci, ri). Returns the highest height
// the step left on a node it raised, or the lowest float when it raised none.
float height_tool_square(int kind, int ci, int ri, int n, float delta, double radius2,
                         CellAttribute pen_byte) {
    HeightGrid& g = height_grid;
    const NodeSquare q = square_around(ci, ri, n);
    // Lower than usable heights, so the caller's comparison with top_z fails when no node was
    // raised.
    float raised_max = -3.0e38f;
    for (int col = q.c_lo; col <= q.c_hi; ++col) {
        for (int row = q.r_lo; row <= q.r_hi; ++row) {
            if (kind == HAND_TOOL_WELDER) {
                // Makes the welder's square round, comparing squared distances in mm. With width 6
                // and pitch 1, radius2 is 9: the node 3 columns away is kept, the corner at 18 is
                // left out.
                const double dc = ci - col, dr = ri - row;
                if ((dc * dc + dr * dr) * g.pitch * g.pitch > radius2) continue;
            }
            const int index = row * g.nx + col;
            const float h = g.heights[index];
            if (kind != HAND_TOOL_GRINDER) {
                work_node(index, h + delta, pen_byte);
            } else if (grinder_level == GRINDER_LEVEL_UNSET) {
                work_node(index, h + delta, pen_byte);
                // The first node visited, a corner of the clipped square and not its centre, fixes
                // the level; the remaining nodes are then measured against it. The level outlives
                // the call.
                grinder_level = g.heights[index];
            } else if (grinder_level < h && h + delta <= grinder_level) {
                // Only nodes within one delta above the level are ground, and they stop exactly at
                // it. With level 20 and delta -0.5, 20.3 becomes 20, while 21 would only reach
                // 20.5 and is left alone.
                work_node(index, grinder_level, pen_byte);
            }
            if (g.heights[index] > h) raised_max = std::max(raised_max, g.heights[index]);
            // Done for untouched grinder nodes as well, but not for those outside the welder's
            // circle.
            if (display_hooks.update_node_projection)
                display_hooks.update_node_projection(col, row, index, g.heights[index],
                                                     &dirty_rect);
        }
    }
    return raised_max;
}

}  // namespace

void reset_hand_tool_hooks() {
    hand_tool_hooks = HandToolHooks{};
}

void brush_stroke_to(float width, int mode) {
    if (height_grid.state == MODEL_STATE_NONE || width == 0.0f) return;
    int c, r;
    if (!picked_node(&c, &r)) return;
    StrokeList& s = stroke_list;
    const int n = half_square(width);
    // Pressing marks nothing; it only sets the node a following scrape may continue from.
    if (mode == SPATULA_PRESS) {
        sound("hera1.wav", 0);
        s.last_node[0] = c;
        s.last_node[1] = r;
        return;
    }
    // Continuing from the last node closes the gap a fast cursor leaves between two calls.
    const int c0 = continues_stroke() ? s.last_node[0] : c;
    const int r0 = continues_stroke() ? s.last_node[1] : r;
    if (s.count < stroke_capacity())
        record_point(stroke_point_at_node(c, r, height_grid.heights[r * height_grid.nx + c]));
    call(hand_tool_hooks.begin_drawing);
    bool sound_played = false;
    const int steps = stroke_step_count(c0, r0, c, r);
    int ci = c, ri = r;
    for (int i = 1; i <= steps; ++i) {
        stroke_step_node(c0, r0, c, r, i, steps, &ci, &ri);
        // Asked anew at every step, so single steps of one scrape can be left out.
        if (mode == SPATULA_SCRAPE && hand_tool_hooks.cursor_moved_down &&
            hand_tool_hooks.cursor_moved_down())
            continue;
        // Started at the first step that does work, and just once, so a call whose steps are all
        // skipped stays silent.
        if (!sound_played) {
            sound_played = true;
            sound(mode == BRUSH_PAINT ? "hake.wav" : "hera2.wav", 1);
        }
        // Emptied for each step, so the redraw covers only the nodes just brushed.
        reset_dirty_rect(dirty_rect);
        brush_square(ci, ri, n, mode == BRUSH_PAINT);
        call(hand_tool_hooks.redraw_changed_region);
    }
    // The point is kept even if every step was skipped, unlike in apply_hand_tool.
    finish_call(true, ci, ri);
    call(hand_tool_hooks.end_drawing);
}

void apply_hand_tool(int kind, float delta, float width, CellAttribute pen_byte) {
    HeightGrid& g = height_grid;
    if (g.state == MODEL_STATE_NONE || delta == 0.0f) return;
    int c, r;
    if (!picked_node(&c, &r)) return;
    StrokeList& s = stroke_list;
    // A cursor resting on the same node does nothing, otherwise delta would add up with every
    // call.
    if (s.count > 0 && c == s.last_node[0] && r == s.last_node[1]) return;
    const int n = half_square(width);
    // Only the grinder fills in the path from the last node; the other tools work at the cursor
    // alone.
    const bool from_last = kind == HAND_TOOL_GRINDER && continues_stroke();
    const int c0 = from_last ? s.last_node[0] : c;
    const int r0 = from_last ? s.last_node[1] : r;
    const double radius2 = static_cast<double>(width) * width * 0.25;
    cutting_state(0);
    call(hand_tool_hooks.begin_drawing);
    bool changed = false, sound_played = false;
    const int steps = stroke_step_count(c0, r0, c, r);
    int ci = c, ri = r;
    for (int i = 1; i <= steps; ++i) {
        stroke_step_node(c0, r0, c, r, i, steps, &ci, &ri);
        const float hc = g.heights[ri * g.nx + ci];
        // Read before the square is worked, because that may set the level; the first grinder step
        // therefore records hc + delta.
        const bool level_set = grinder_level != GRINDER_LEVEL_UNSET;
        if (kind == HAND_TOOL_WELDER) {
            cutting_state(HAND_CUTTING_STATE_WELDING);
            sound("welding.wav", 0);
        } else if (kind == HAND_TOOL_GRINDER) {
            // The centre node decides for the whole step: if it is not above the level, or too far
            // above it, the square is skipped even where other nodes would qualify.
            if (level_set && !(grinder_level < hc && hc + delta <= grinder_level)) continue;
            if (!sound_played) {
                sound_played = true;
                sound("grinder2.wav", 1);
                call(hand_tool_hooks.set_grinder_cursor);
            }
        } else {
            sound("paper.wav", 0);
        }
        if (s.count < stroke_capacity()) {
            const double z = kind == HAND_TOOL_GRINDER && level_set ? grinder_level : hc + delta;
            record_point(stroke_point_at_node(ci, ri, z));
        }
        g.state = MODEL_STATE_CUT;
        reset_dirty_rect(dirty_rect);
        const float raised_max = height_tool_square(kind, ci, ri, n, delta, radius2, pen_byte);
        changed = true;
        call(hand_tool_hooks.redraw_changed_region);
        // top_z follows material upward only; grinding the highest node down does not lower it.
        if (delta > 0.0f && raised_max > g.top_z) {
            g.top_z = raised_max;
            call(hand_tool_hooks.show_extent_panes);
        }
    }
    // The point counts only if some step did work, but the last node moves on regardless.
    finish_call(changed, ci, ri);
    call(hand_tool_hooks.end_drawing);
    cutting_state(0);
}
