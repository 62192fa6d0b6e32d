// The chord of a half row under a flat or ball cutting part, found in lanes. Where the
// cutting surface never falls outward and nothing beyond the cutting radius is cut, a node
// of the chord is cut exactly when its surface lies below its height, whatever was cut
// before it in the row; so the cut nodes of a stretch of the row are found together, and
// the row scan then cuts them one by one in its own order.
// Every pass below makes, per node, the same IEEE operations as the node-by-node scan
// (du = u - column x pitch, rho² by the half row's distance rule, the surface in double
// rounded to float, compared with the float height), with no fused multiply-add and no
// reordering, so every lane width gives the same nodes and the same values bit for bit.
#pragma once

#include <cstdint>

// Distance rules of a half row.
constexpr int DISTANCE_FULL = 0;     // rho² = du² + dv²
constexpr int DISTANCE_DV_ONLY = 1;  // swept along u: rho² = dv²
constexpr int DISTANCE_DU_ONLY = 2;  // swept along v: rho² = du²

// Nodes one pass looks at, at most: of a half row, and of a row cut whole.
constexpr int CHORD_STRETCH = 64;
constexpr int CHORD_ROW_STRETCH = 2 * CHORD_STRETCH;

// What the lanes of one half row read.
struct ChordRow {
    double u = 0.0;      // mm, the tool axis along the row
    double pitch = 0.0;  // mm
    double dv_sq = 0.0;  // mm², the row's dv²
    int distance_rule = DISTANCE_FULL;
    int axis_above = 0;  // 1 when the tool axis lies at higher columns (the left half)
    // -1: the stretch is of a half row, on the side axis_above says. Else a row is cut whole
    // and this is its column nearest the axis (chord_axis_column), within or beside the
    // stretch.
    int axis_column = -1;
    double c_sq = 0.0;      // mm², the cutting radius squared
    int ball = 0;           // 0: flat, the surface is flat everywhere; 1: the ball's arc
    double corner_z = 0.0;  // mm, the ball's centre
    double r_sq = 0.0;      // mm², the ball's radius squared
    float flat = 0.0f;      // mm, the surface on the axis (all of it for the flat form)
};

// The column of a row of nx nodes whose du², as chord_rho_sq computes it, is least: the
// column nearest the axis, or a neighbour where rounding makes the neighbour's less. No
// other node of the row then has a smaller rho², and rho² rises from it both ways.
int chord_axis_column(const ChordRow& q, int nx);

// rho² of the node in column of the half row, as the row scan computes it.
inline double chord_rho_sq(const ChordRow& q, int column) {
    const double du = q.u - column * q.pitch;
    if (q.distance_rule == DISTANCE_DV_ONLY) return q.dv_sq;
    if (q.distance_rule == DISTANCE_DU_ONLY) return du * du;
    return du * du + q.dv_sq;
}

// The cut nodes among columns first .. first + n - 1 (n from 1 to CHORD_STRETCH, in a row
// cut whole to CHORD_ROW_STRETCH) of the row whose heights start at row_heights, as bits
// from column *base on (*base at most 7 below first, first itself in a row cut whole; every
// bit lies within the stretch): bit k of cuts[k / 64] is set when column *base + k lies
// within the cutting radius and its surface below its height; surface[k] and rho_sq[k] then
// hold the node's surface (mm) and rho² (mm²). cuts holds two words, the second 0 for n up
// to CHORD_STRETCH; the arrays hold CHORD_ROW_STRETCH values, entries of unset bits
// unspecified. The passes skip nodes by lower bounds of the surface, so they hold only
// where the surface never falls outward nor lies below the axis's (the row scan's monotone
// cutting part). In a row cut whole, axis_column is the row's chord_axis_column.
using ChordLanePass = void (*)(const ChordRow& q, const float* row_heights, int first, int n,
                               float* surface, double* rho_sq, int* base, std::uint64_t* cuts);

// One node at a time; the only pass of the KIRNEX_SCALAR_STAMP build.
void chord_pass_scalar(const ChordRow& q, const float* row_heights, int first, int n,
                       float* surface, double* rho_sq, int* base, std::uint64_t* cuts);

// A pass by name, for the tests that hold every pass against the node-by-node scan.
struct ChordLanePassEntry {
    const char* name;
    ChordLanePass pass;
};

// The passes this build has and this processor runs (scalar first); count in *n.
const ChordLanePassEntry* chord_lane_passes(int* n);

// The widest pass this processor runs, chosen once at start-up; tests may put another in
// its place and put it back.
extern ChordLanePass chord_lane_pass;
