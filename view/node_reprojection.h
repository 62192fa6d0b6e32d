// Keeping the node table current while the grid is cut or edited: a changed node is
// projected again at its new height, and the changed rectangle grows to hold its new
// screen point and, for a displayed node (row and column a multiple of the display step,
// or the last ones), its previous point too. Re-projecting writes only the node's own
// table entries, so workers cutting disjoint rows may call it at the same time.
#pragma once

#include "platform/drawing/pixel_rect.h"
#include "workpiece/display_hooks.h"

// 1 when node (i, j) is part of the displayed grid.
int node_is_displayed(int i, int j);

// Projects node (i, j) at height z (mm) into the node table. *now gets the new point;
// when the node is displayed, *previous gets the point it had and 1 is returned, else 0.
// Nothing (0, points untouched) without a node table or outside the grid.
int reproject_node(int i, int j, float z, platform::PixelPoint* now,
                   platform::PixelPoint* previous);

// reproject_node, then `rect` widened by the new point (and the previous one for a
// displayed node). Safe from cutting workers when each passes its own rectangle.
void reproject_node_and_widen(int i, int j, float z, DirtyRect* rect);

// The cutting kernel's hook: node (column, row) at its new height into the table, `rect`
// widened. `index` is row x nx + column.
void update_node_projection(int column, int row, int index, float height, DirtyRect* rect);
