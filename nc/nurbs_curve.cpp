// NURBS definitions and their evaluation. The reader takes one control point (with its
// weight and knot) per block until a block gives none of the axis words and R; the
// knots of the remaining blocks follow. Indices never leave the arrays: a definition
// with too many points or knots, a block without its knot, or one cut off by the end of
// the program makes the curve empty and raises NC error 8; an order outside 2..16 in its
// P word is ignored.
#include "nc/nurbs_curve.h"

#include <cmath>
#include <cstring>

#include "definitions/controller_definition.h"
#include "nc/block_scan.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/program_words.h"
#include "nc/word_readers.h"

NurbsCurve nurbs_curve;

namespace {

// Progress of one definition.
struct NurbsReading {
    char knot_letter = 'K';
    int index = 0;  // block index i
    bool control_phase = true;
    bool fits = true;         // every point and knot had room
    bool knots_given = true;  // every block gave its knot
    bool first_block = true;
};

struct BlockWords {
    bool axis[3] = {false, false, false};
    bool weight = false;
    bool knot = false;
};

int axis_of_letter(char c) {
    for (int a = 0; a < 3; ++a) {
        if (controller_definition.axis_letters[a] == c) return a;
    }
    return -1;
}

// An axis word of a NURBS block, taken as an ordinary axis word: its value (signed,
// incremental, scaled) becomes the CurrentMove end of that axis.
void nurbs_axis_word(int a, double value) {
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = current_move;
    if (m.g49_pending == 1 && m.g_code != 49) m.g49_pending = 2;
    m.axis_word_given = 1;
    double v = axis_word_negated(a) ? -value : value;
    double* programmed = work_coordinates.programmed_position;
    if (m.incremental && m.g_code != 92) v += programmed[a];
    programmed[a] = v;
    if (coordinate_transform.scaling_on && m.g_code != 92) scale_axis_value(a, v);
    mv.end[a] = v;
    move_axis_given(mv, a) = 1;
}

void first_block_feed(int& p, const char* text) {
    double feed = 0.0;
    int indirect = 0, number = 0;
    if (!read_feed_word(p, text, feed, indirect, number)) return;
    current_move.feed = feed;
    if (indirect) nc_modal_state.feed_number = number;
}

void store_knot(NurbsReading& r, double value) {
    if (r.index < NURBS_MAX_KNOTS) {
        nurbs_curve.knots[static_cast<std::size_t>(r.index)] = value;
    } else {
        r.fits = false;
    }
}

// One block of the definition from position p.
BlockWords scan_nurbs_block(NurbsReading& r, const char* text, int p) {
    BlockWords w;
    int last = static_cast<int>(std::strlen(text));
    if (last > 0 && text[last - 1] == '\n') --last;
    while (p < last) {
        char ch = text[p];
        int a = axis_of_letter(ch);
        if (ch == r.knot_letter) {
            ++p;
            store_knot(r, parse_axis_word(p, text));
            w.knot = true;
        } else if (a >= 0) {
            ++p;
            nurbs_axis_word(a, parse_axis_word(p, text));
            w.axis[a] = true;
        } else if (ch == 'R') {
            ++p;
            double weight = parse_axis_word(p, text);
            if (r.index < NURBS_MAX_POINTS)
                nurbs_curve.weights[static_cast<std::size_t>(r.index)] = weight;
            w.weight = true;
        } else if (r.first_block && ch == 'P') {
            ++p;
            int order = parse_int_word(p, text);
            if (order >= NURBS_MIN_ORDER && order <= NURBS_MAX_ORDER) nurbs_curve.order = order;
        } else if (r.first_block && ch == 'F') {
            ++p;
            first_block_feed(p, text);
        } else if (ch == '(') {
            while (p < last && text[p] != ')') ++p;
            if (p < last) ++p;
        } else if (ch == ';' && semicolon_ends_block()) {
            break;
        } else {
            ++p;
        }
    }
    return w;
}

// A control point block: the point (missing axes repeat the previous point, which the
// CurrentMove end still holds) and its weight.
void store_control_point(NurbsReading& r, const BlockWords& w) {
    if (r.index >= NURBS_MAX_POINTS) {
        r.fits = false;
        return;
    }
    NurbsCurve& c = nurbs_curve;
    std::size_t i = static_cast<std::size_t>(r.index);
    c.x[i] = current_move.end[0];
    c.y[i] = current_move.end[1];
    c.z[i] = current_move.end[2];
    if (!w.weight) c.weights[i] = 1.0;
}

}  // namespace

void alloc_nurbs_buffers() {
    NurbsCurve& c = nurbs_curve;
    c.x.assign(NURBS_MAX_POINTS, 0.0);
    c.y.assign(NURBS_MAX_POINTS, 0.0);
    c.z.assign(NURBS_MAX_POINTS, 0.0);
    c.weights.assign(NURBS_MAX_POINTS, 1.0);
    c.knots.assign(NURBS_MAX_KNOTS, 0.0);
    c.allocated = 1;
}

void free_nurbs_buffers() {
    nurbs_curve = NurbsCurve{};
}

void read_nurbs_block(int pos, const char* block, char knot_letter) {
    NurbsCurve& c = nurbs_curve;
    CurrentMove& mv = current_move;
    if (!c.allocated) alloc_nurbs_buffers();
    double start_end[3], start_programmed[3];
    for (int a = 0; a < 3; ++a) {
        start_end[a] = mv.end[a];
        start_programmed[a] = work_coordinates.programmed_position[a];
    }
    mv.motion = 1;
    c.order = NURBS_DEFAULT_ORDER;
    c.point_count = c.knot_count = 0;
    NurbsReading r;
    r.knot_letter = knot_letter;
    const char* text = block;
    bool complete = false;
    for (;;) {
        BlockWords w = scan_nurbs_block(r, text, pos);
        r.first_block = false;
        if (!w.knot) r.knots_given = false;
        if (r.control_phase) {
            if (w.axis[0] || w.axis[1] || w.axis[2] || w.weight) {
                store_control_point(r, w);
            } else {
                r.control_phase = false;
                c.point_count = r.index;
                c.knot_count = r.index + c.order;
            }
        }
        if (!r.control_phase && r.index >= c.knot_count - 1) {
            complete = true;
            break;
        }
        if (!read_next_nc_line()) break;
        text = nc_source.block_text.c_str();
        pos = 0;
        ++r.index;
    }
    if (complete && r.fits && r.knots_given && c.knot_count <= NURBS_MAX_KNOTS && c.point_count > 0)
        return;
    c.point_count = c.knot_count = 0;
    for (int a = 0; a < 3; ++a) {
        mv.end[a] = start_end[a];
        work_coordinates.programmed_position[a] = start_programmed[a];
    }
    nc_modal_state.error_code = NC_ERROR_NURBS_DEFINITION;
}

void bspline_basis(int k, const double* knots, int i, double u, double* N) {
    double left[NURBS_MAX_ORDER + 1] = {};
    double right[NURBS_MAX_ORDER + 1] = {};
    if (k < 1) return;
    if (k > NURBS_MAX_ORDER) k = NURBS_MAX_ORDER;
    N[0] = 1.0;
    for (int j = 1; j < k; ++j) {
        left[j] = u - knots[i + 1 - j];
        right[j] = knots[i + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            double interval = right[r + 1] + left[j - r];
            double term = interval != 0.0 ? N[r] / interval : 0.0;
            N[r] = saved + right[r + 1] * term;
            saved = left[j - r] * term;
        }
        N[j] = saved;
    }
}

// The rational sum; with weights that cancel out (a zero sum) the plain B-spline sum.
void nurbs_point(int i, double u, double out[3]) {
    const NurbsCurve& c = nurbs_curve;
    int k = c.order;
    out[0] = out[1] = out[2] = 0.0;
    if (i < k - 1 || i >= c.point_count || i + k > c.knot_count) return;
    double N[NURBS_MAX_ORDER] = {};
    bspline_basis(k, c.knots.data(), i, u, N);
    double sum[3] = {}, plain[3] = {}, weight_sum = 0.0;
    for (int j = 0; j < k; ++j) {
        std::size_t m = static_cast<std::size_t>(i - k + 1 + j);
        double b = N[j] * c.weights[m];
        const double p[3] = {c.x[m], c.y[m], c.z[m]};
        for (int a = 0; a < 3; ++a) {
            sum[a] += b * p[a];
            plain[a] += N[j] * p[a];
        }
        weight_sum += b;
    }
    for (int a = 0; a < 3; ++a) out[a] = weight_sum != 0.0 ? sum[a] / weight_sum : plain[a];
}

double nurbs_span_length(int i) {
    const NurbsCurve& c = nurbs_curve;
    if (i < c.order - 1 || i > c.knot_count - c.order - 1) return 0.0;
    double t0 = c.knots[static_cast<std::size_t>(i)], t1 = c.knots[static_cast<std::size_t>(i) + 1];
    double previous[3], point[3], length = 0.0;
    nurbs_point(i, t0, previous);
    for (int j = 1; j <= 10; ++j) {
        double u = j == 10 ? t1 : t0 + j * (t1 - t0) / 10.0;
        nurbs_point(i, u, point);
        length += std::sqrt((point[0] - previous[0]) * (point[0] - previous[0]) +
                            (point[1] - previous[1]) * (point[1] - previous[1]) +
                            (point[2] - previous[2]) * (point[2] - previous[2]));
        for (int a = 0; a < 3; ++a) previous[a] = point[a];
    }
    return length;
}

double nurbs_total_length() {
    const NurbsCurve& c = nurbs_curve;
    double total = 0.0;
    for (int i = c.order - 1; i <= c.knot_count - c.order - 1; ++i) {
        std::size_t s = static_cast<std::size_t>(i);
        if (c.knots[s] < c.knots[s + 1]) total += nurbs_span_length(i);
    }
    return total;
}
