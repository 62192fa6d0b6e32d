// The changed screen rectangle and the view's hook table.
#include "workpiece/display_hooks.h"

#include <algorithm>

// Works by min/max on a rectangle that starts inverted, so merging needs no first-time case; both
// globals are emptied together.
DirtyRect dirty_rect;
DisplayHooks display_hooks;

void reset_dirty_rect(DirtyRect& rect) { rect = DirtyRect{}; }

void merge_dirty_rect(DirtyRect& into, const DirtyRect& from) {
    // Being inverted on one axis is enough to be empty; without this return the other axis would
    // still widen into.
    if (dirty_rect_empty(from)) return;
    into.max_x = std::max(into.max_x, from.max_x);
    into.max_y = std::max(into.max_y, from.max_y);
    into.min_x = std::min(into.min_x, from.min_x);
    into.min_y = std::min(into.min_y, from.min_y);
}

int dirty_rect_empty(const DirtyRect& rect) {
    return (rect.min_x > rect.max_x || rect.min_y > rect.max_y) ? 1 : 0;
}

void reset_display_hooks() {
    display_hooks = DisplayHooks{};
    reset_dirty_rect(dirty_rect);
}
