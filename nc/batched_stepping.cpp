// Stepping in batches of stamps; see batched_stepping.h.
#include "nc/batched_stepping.h"

#include "nc/current_move.h"
#include "nc/move_stepping.h"
#include "nc/run_state.h"
#include "nc/stamp_steps.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_batch.h"

namespace {

// The stamp points of a batch (mm).
struct BatchPoints {
    double point[MAX_BATCH_STAMPS][3];
};

// Computes the parameters of stamps first.. (until last or a full batch) of the move, each
// from the stamp point before it, and returns the stamp after the batch. The run's
// previous stamp point is left as it was.
int prepare_batch(const CurrentMove& mv, int first, int last, int r, const double inc[3],
                  BatchPoints& points) {
    RunState& s = run_state;
    double previous[3];
    for (int a = 0; a < 3; ++a) previous[a] = s.previous_point[a];
    clear_stamp_batch();
    HeightGrid& g = height_grid;
    int i = first;
    for (; i <= last && !stamp_batch_full(); ++i) {
        double* point = points.point[i - first];
        stamp_point(mv, i, r, point);
        place_stamp_point(point);
        add_batch_stamp(g.heights, g.attributes,
                        grid_config.line_layer_enabled ? g.line_tags : nullptr, g.nx, g.ny, g.nx_1,
                        g.ny_1, g.pitch, g.cell_area, s.run_mode, i, inc[0], inc[1], inc[2]);
        for (int a = 0; a < 3; ++a) s.previous_point[a] = point[a];
    }
    for (int a = 0; a < 3; ++a) s.previous_point[a] = previous[a];
    return i;
}

}  // namespace

int step_stamps_in_batches(const CurrentMove& mv, int first, int last, int r, const double inc[3],
                           int& next) {
    BatchPoints points;
    StampTurn t;
    t.count = r;
    for (int i = first; i <= last;) {
        const int after = prepare_batch(mv, i, last, r, inc, points);
        cut_stamp_batch();
        for (int k = 0; i < after; ++k, ++i) {
            const double* point = points.point[k];
            t.index = i;
            t.last_of_move = i == r;
            enter_stamp(t, point);
            const int undone = finish_batch_stamp(k, run_state.run_mode, i);
            if (leave_stamp(t, point) == STEP_END_RUN) {
                undo_batch_stamps_after(k);
                return STEP_END_RUN;
            }
            if (undone) {
                next = i + 1;
                return STEP_GO_ON;
            }
        }
    }
    next = last + 1;
    return STEP_GO_ON;
}
