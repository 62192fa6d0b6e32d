// Halving the stamps of a move by reach; see stamp_ranges.h.
#include "nc/stamp_ranges.h"

#include <algorithm>
#include <cmath>

#include "workpiece/height_grid.h"
#include "workpiece/stamp_reach.h"

namespace {

// Runs this short are tested as a whole and then kept whole.
constexpr int SHORTEST_TESTED_RUN = 16;

struct Search {
    double spacing = 0.0;  // mm between neighbouring stamps, at most
    double reach = 0.0;    // mm, footprint radius
    const StampPoint* point = nullptr;
    std::vector<StampRange>* out = nullptr;
};

void keep(std::vector<StampRange>& out, int first, int last) {
    if (!out.empty() && out.back().last + 1 >= first) {
        out.back().last = std::max(out.back().last, last);
        return;
    }
    out.push_back(StampRange{first, last});
}

// Whether a stamp first..last may reach the grid, judged from the middle stamp.
bool run_may_reach(const Search& s, int first, int last) {
    const int middle = first + (last - first) / 2;
    double p[3];
    (*s.point)(middle, p);
    const double grid_relative[3] = {p[0] - height_grid.x0, p[1] - height_grid.y0, p[2]};
    const double spread = static_cast<double>(std::max(middle - first, last - middle)) * s.spacing;
    return stamps_may_reach_grid(grid_relative, spread, s.reach) != 0;
}

void search(const Search& s, int first, int last) {
    if (!run_may_reach(s, first, last)) return;
    if (last - first < SHORTEST_TESTED_RUN) {
        keep(*s.out, first, last);
        return;
    }
    const int middle = first + (last - first) / 2;
    search(s, first, middle);
    search(s, middle + 1, last);
}

}  // namespace

std::vector<StampRange> reachable_stamp_ranges(int r, double spacing, double reach,
                                               const StampPoint& point) {
    std::vector<StampRange> out;
    if (r < 1) return out;
    if (!std::isfinite(spacing)) {
        out.push_back(StampRange{1, r});
        return out;
    }
    keep(out, 1, 1);
    if (r > 2) {
        const Search s{spacing, reach, &point, &out};
        search(s, 2, r - 1);
    }
    if (r > 1) keep(out, r, r);
    return out;
}
