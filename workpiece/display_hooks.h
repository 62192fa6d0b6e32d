// What the cutting kernel asks of the view while it lowers grid nodes: re-project a cut
// node into the view's projected node table and widen the changed screen rectangle. The
// view fills the hook table at start-up; while it is empty (batch mode, core tests, no
// view yet) the kernel does no projection work at all.
// The hook is called from cutting worker threads for nodes of the rows that thread owns:
// it may write only that node's entries of the projected node table and the rectangle it
// is given (each band widens its own rectangle; the kernel merges them after the stamp).
#pragma once

// The screen rectangle changed by cutting since it was last reset, in client pixels.
// Empty when min > max.
struct DirtyRect {
    int max_x = -999999;
    int max_y = -999999;
    int min_x = 999999;
    int min_y = 999999;
};

struct DisplayHooks {
    // Projects node (column, row; index = row x nx + column) at its new height (mm) into
    // the projected node table and widens rect by the new screen point and, for a node of
    // the displayed lattice, by its previous screen point too.
    void (*update_node_projection)(int column, int row, int index, float height,
                                   DirtyRect* rect) = nullptr;
};

extern DirtyRect dirty_rect;
extern DisplayHooks display_hooks;

// rect := empty (max -999999, min 999999).
void reset_dirty_rect(DirtyRect& rect);

// Widens into so that it also covers from (an empty from changes nothing).
void merge_dirty_rect(DirtyRect& into, const DirtyRect& from);

// 1 when rect covers nothing.
int dirty_rect_empty(const DirtyRect& rect);

// Empties the hook table and the changed rectangle.
void reset_display_hooks();
