// Node index rules shared by the stamp, the sweep and the grid queries.
#include "workpiece/cell_range.h"

#include <algorithm>
#include <cmath>

namespace {

// Index limit well inside int so that index + 1 and differences never overflow.
constexpr double INDEX_LIMIT = 1.0e9;

int saturate(double x) {
    // NaN fails both comparisons below and converting it to int is undefined, so it is sent to the
    // low limit first.
    if (std::isnan(x)) return static_cast<int>(-INDEX_LIMIT);
    if (x > INDEX_LIMIT) return static_cast<int>(INDEX_LIMIT);
    if (x < -INDEX_LIMIT) return static_cast<int>(-INDEX_LIMIT);
    return static_cast<int>(x);
}

}  // namespace

int first_index(double low, double pitch) { return saturate(std::ceil(low / pitch)); }

// Truncation rounds toward zero, so a high between -pitch and 0 gives index 0, where floor would
// give -1.
int last_index(double high, double pitch) { return saturate(std::trunc(high / pitch)); }

int centre_index(double x, double pitch) { return saturate(std::floor(x / pitch)); }

void clamp_index_range(int& first, int& last, int count) {
    first = std::max(first, 0);
    last = std::min(last, count - 1);
}

// The outputs are written even when 0 is returned, and on 1 they may still run past the grid, so
// they need clamp_index_range before they index nodes.
int cell_range_for_radius(const double point[2], double radius, double pitch, int nx, int ny,
                          int step_case, double du, double dv, int& first_column,
                          int& last_column, int& first_row, int& last_row) {
    const double u = point[0];
    const double v = point[1];
    first_column = first_index(u - radius, pitch);
    last_column = last_index(u + radius, pitch);
    first_row = first_index(v - radius, pitch);
    last_row = last_index(v + radius, pitch);
    switch (step_case) {
        // A step along one axis replaces the bound on its trailing side: with pitch 1, u 10,
        // radius 3 and du 2, columns 7..13 become 8..13.
        case STEP_CASE_PLUS_U: first_column = first_index(u - du, pitch); break;
        case STEP_CASE_MINUS_U: last_column = last_index(u - du, pitch); break;
        case STEP_CASE_PLUS_V: first_row = first_index(v - dv, pitch); break;
        case STEP_CASE_MINUS_V: last_row = last_index(v - dv, pitch); break;
        default: break;
    }
    if (first_column >= nx || last_column < 0) return 0;
    if (first_row >= ny || last_row < 0) return 0;
    return 1;
}

CentreColumns centre_columns(double u, double pitch, int nx) {
    CentreColumns c;
    int k = centre_index(u, pitch);
    // Taken before k is clamped: with nx 10 and k 12, left becomes 9 with its flag set, while
    // right stays 13 with its flag 0.
    const int k1 = k + 1;
    if (k < 0) {
        c.left_flag = 0;
    } else {
        c.left_flag = 1;
        k = std::min(k, nx - 1);
    }
    c.left = k;
    if (k1 > nx - 1) {
        c.right_flag = 0;
        c.right = k1;
    } else {
        c.right_flag = 1;
        c.right = std::max(k1, 0);
    }
    return c;
}
