// What every variant of the whole-move sweep shares: the move in grid coordinates, the
// tool radii the variants visit, the run's switches as the node update reads them, and
// the node update itself. A variant computes for each node of its swept area one
// candidate height (the lowest the tool surface reaches there along the move) and offers
// it; the node is lowered only when the candidate lies below it. Paint marks on
// neighbours are collected and applied after the whole move, as a stamp does, so a node
// cut later in the same move cannot wipe a neighbour's mark.
#pragma once

#include <cstdint>
#include <vector>

#include "workpiece/cell_attribute.h"

struct SweepFrame {
    float* heights = nullptr;  // mm, the layers being cut
    CellAttribute* attributes = nullptr;
    std::int32_t* line_tags = nullptr;  // the grid's own line layer; null without it
    std::int32_t line_tag = 0;          // what a lowered node's tag becomes (the move's line)
    int nx = 0, ny = 0;
    double pitch = 1.0;  // mm
    int run_mode = 0;

    double s[3] = {0.0, 0.0, 0.0};           // mm, start u, v and tip height w (grid coordinates)
    double e[3] = {0.0, 0.0, 0.0};           // mm, end
    double c[3] = {0.0, 0.0, 0.0};           // mm, arc centre (tip height of a tool there)
    double corner_height = 0.0;              // mm, corner centre above the tip
    double corner_radius = 0.0;              // mm, ball of the BALL variants
    double r_cut = 0.0, r_cut_sq = 0.0;      // mm, mm², cutting radius R
    double r_sweep = 0.0, r_sweep_sq = 0.0;  // mm, mm², swept radius Rs (>= R)
    double shank_sq = 0.0, holder_sq = 0.0;  // mm², shank and holder radius squared
    double top_z = 0.0;                      // mm, the block's top
    int ball_form = 0;  // the cutting part is one sphere about the corner centre (closed form)

    int rapid_marks = 0;   // mark every lowered node: a rapid line cutting with the rapid check
    int outer_checks = 0;  // nodes beyond R are handled as shank / holder contacts
    int paint_alarm = 0;   // mark every lowered node: compensation alarm with PENKI
    int project = 0;       // run mode 2: re-project lowered nodes
    int batch = 0;
    int arbor_check = 0;
    int watched_index = -1;
    int watched_exact = 0;
    float watched_height = 0.0f;
    CellAttribute pen_byte = 0;

    int material_removed = 0;
    int shank_contact = 0;
    int holder_contact = 0;
    int colouring_some = 0;  // a contact painted nodes: attribute_colouring := 2
    int measured_point_cut = 0;
    std::vector<std::int32_t> marks;        // nodes whose 3 x 3 neighbourhood is painted at the end
    std::vector<std::uint8_t> row_marks;    // scratch: 1 for each column of a row to evaluate
    std::vector<std::int32_t> row_columns;  // scratch: those columns
    std::vector<double> row_z;              // scratch: their candidate heights (mm)
    std::vector<double> row_d2;             // scratch: their squared plan distances (mm²)
    std::vector<std::int32_t> row_lowered;  // scratch: which of them lie above their candidate
};

// Lowers node (i, j), index k, to z (mm) with everything a sweep's cut involves: watched
// node, height, projection, pen byte, line tag, paint marks and contacts. d2 (mm²) is the
// squared plan distance from the tool axis that gave z.
void sweep_lower_node(SweepFrame& f, int i, int j, int k, float z, double d2);

// Offers candidate height z (mm) to node (i, j); nothing happens unless z lies below the
// node (a NaN never cuts).
inline void sweep_offer(SweepFrame& f, int i, int j, float z, double d2) {
    const int k = j * f.nx + i;
    if (!(z < f.heights[k])) return;
    sweep_lower_node(f, i, j, k, z, d2);
}

// Node ranges of a swept box (mm, grid relative): first index ceil(low / pitch), last
// index floor(high / pitch), so a box ending left of node 0 misses it. Returns 0 when the
// box misses the nx x ny grid, else 1 with the ranges clamped to the grid.
int sweep_node_range(const SweepFrame& f, double low_u, double high_u, double low_v, double high_v,
                     int& first_column, int& last_column, int& first_row, int& last_row);

// The tool's profile at plan distance d (mm) with the tip at w (mm).
float sweep_profile(const SweepFrame& f, double w, double d);
// The same from d² (mm²).
float sweep_profile_sq(const SweepFrame& f, double w, double d_sq);
