// The rows of a profile tool's stamp. Each half row is scanned outward from the tool axis
// with the tip as its first running surface; a node not above the running surface cannot
// be cut (the profile only rises outward) and is skipped without evaluating the profile,
// and an evaluated node's surface becomes the running surface. The skipped nodes are
// found by the row search (stamp_simd.h) many at a time, with the same comparison the scan
// makes node by node, so the nodes evaluated, and everything they cut, record and check,
// are the same as in a scan of every node. Only where nodes must be evaluated below the
// running surface (the required total length of arbor check 1) is every node visited.
// Flat and ball tools with nothing to cut or check beyond the cutting radius take their
// chords in lanes instead (chord_lanes.h), in a batch run a row whose halves share a
// distance rule as one chord.
#include <algorithm>
#include <cmath>

#include "workpiece/cell_range.h"
#include "workpiece/chord_lanes.h"
#include "workpiece/current_tool.h"
#include "workpiece/stamp_checks.h"
#include "workpiece/stamp_simd.h"
#include "workpiece/tool_stamp.h"

StampRowScan stamp_row_scan = scan_stamp_rows;

namespace {

// The next column from i toward end (DIRECTION +1 or -1) whose height lies above level,
// or one past end.
template <int DIRECTION>
int next_above(const float* row_heights, int i, int end, float level) {
    if constexpr (DIRECTION > 0) return next_above_upward(row_heights, i, end, level);
    return next_above_downward(row_heights, i, end, level);
}

template <int MODE>
double rho_sq_at(double du, double dv_sq) {
    if constexpr (MODE == DISTANCE_DV_ONLY) return dv_sq;
    if constexpr (MODE == DISTANCE_DU_ONLY) return du * du;
    return du * du + dv_sq;
}

// One half row, outward from the axis, node by node with the running surface. MODE is the
// distance rule of the half row; SEARCH says that only nodes above the running surface are
// evaluated, so they can be searched.
template <int MODE, int DIRECTION, bool SEARCH>
void scan_nodes(BandResult& band, RowTally& tally, const StampParams& p, const CutGrid& g, int row,
                double dv, double row_weight, double& row_volume, double& row_moment) {
    const double c_sq = p.cutting_radius_sq;
    const double shank_sq = cutter_geometry.shank_radius_sq;
    const double u = p.tool_point[0];
    const int start = DIRECTION < 0 ? std::min(p.centre_column_left, p.last_column)
                                    : std::max(p.centre_column_right, p.first_column);
    const int end = DIRECTION < 0 ? p.first_column : p.last_column;
    const int row_start = row * g.nx;
    const float* row_heights = g.heights + row_start;
    const double dv_sq = dv * dv;
    // The running surface: the tip, then the surface of the last evaluated node (a float).
    float level = level_below(p.tool_point[2]);
    for (int i = start; DIRECTION < 0 ? i >= end : i <= end; i += DIRECTION) {
        if constexpr (SEARCH) {
            i = next_above<DIRECTION>(row_heights, i, end, level);
            if (DIRECTION < 0 ? i < end : i > end) break;
        }
        const double du = u - i * g.pitch;
        const double rho_sq = rho_sq_at<MODE>(du, dv_sq);
        const int index = row_start + i;
        const float h = row_heights[i];
        if constexpr (!SEARCH) {
            if (!(h > level) && !(rho_sq > c_sq && rho_sq <= shank_sq)) continue;
        }
        float s;
        if (rho_sq <= c_sq) {
            if (p.clearance_flag) profile_clearance_test(band, p, rho_sq, h);
            s = cutting_surface(p, rho_sq);
        } else {
            const int zone = outer_zone_surface(band, p, du, dv, rho_sq, h, s);
            if (zone == OUTER_END) break;
            if (p.clearance_flag) profile_clearance_test(band, p, rho_sq, h);
            if (zone == OUTER_SKIP) continue;
            level = s;
            if (zone == OUTER_KEEP) continue;
        }
        level = s;
        if (s < h) {
            cut_node(band, tally, p, g, index, i, row, du, dv, rho_sq, h, s, row_weight, row_volume,
                     row_moment);
        }
    }
}

// The next cut node of cuts in scan order (as a bit number), taken off cuts.
template <int DIRECTION>
int next_cut(std::uint64_t& cuts) {
    if constexpr (DIRECTION > 0) {
        const int k = __builtin_ctzll(cuts);
        cuts &= cuts - 1;
        return k;
    }
    const int k = 63 - __builtin_clzll(cuts);
    cuts ^= std::uint64_t{1} << k;
    return k;
}

// The cuts of eight neighbouring nodes of one row in a batch run, lane k (bit k of lanes
// set) cut to surface[k]: attribute byte (a & kept) | marked, line tag (unless line_tags is
// null) and height, node by node.
void cut_window_nodes(CellAttribute* attributes, std::int32_t* line_tags, float* heights,
                      const float* surface, unsigned lanes, CellAttribute kept,
                      CellAttribute marked, std::int32_t line_tag) {
    for (unsigned left = lanes; left != 0; left &= left - 1) {
        const int k = __builtin_ctz(left);
        attributes[k] = static_cast<CellAttribute>((attributes[k] & kept) | marked);
        if (line_tags != nullptr) line_tags[k] = line_tag;
        heights[k] = surface[k];
    }
}

// The same eight nodes at once where the row search has SSE2. The nodes not cut keep their
// values: each is read and written back unchanged, which is sound because the caller keeps
// the window within one row, and a row belongs to the band that cuts it.
void cut_window(CellAttribute* attributes, std::int32_t* line_tags, float* heights,
                const float* surface, unsigned lanes, CellAttribute kept, CellAttribute marked,
                std::int32_t line_tag) {
#if defined(KIRNEX_STAMP_SSE2)
    const __m128i byte_bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i byte_cut = _mm_cmpeq_epi8(
        _mm_and_si128(_mm_set1_epi8(static_cast<char>(lanes)), byte_bits), byte_bits);
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(attributes));
    const __m128i a_cut = _mm_or_si128(_mm_and_si128(a, _mm_set1_epi8(static_cast<char>(kept))),
                                       _mm_set1_epi8(static_cast<char>(marked)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(attributes),
                     _mm_or_si128(_mm_and_si128(byte_cut, a_cut), _mm_andnot_si128(byte_cut, a)));
    const __m128i lane_bits = _mm_setr_epi32(1, 2, 4, 8);
    const __m128i tag = _mm_set1_epi32(line_tag);
    for (int half = 0; half < 8; half += 4) {
        const __m128i cut = _mm_cmpeq_epi32(
            _mm_and_si128(_mm_set1_epi32(static_cast<int>(lanes >> half)), lane_bits), lane_bits);
        const __m128 cut_ps = _mm_castsi128_ps(cut);
        const __m128 h = _mm_loadu_ps(heights + half);
        _mm_storeu_ps(heights + half, _mm_or_ps(_mm_and_ps(cut_ps, _mm_loadu_ps(surface + half)),
                                                _mm_andnot_ps(cut_ps, h)));
        if (line_tags != nullptr) {
            __m128i* tags = reinterpret_cast<__m128i*>(line_tags + half);
            const __m128i old = _mm_loadu_si128(tags);
            _mm_storeu_si128(tags,
                             _mm_or_si128(_mm_and_si128(cut, tag), _mm_andnot_si128(cut, old)));
        }
    }
#else
    cut_window_nodes(attributes, line_tags, heights, surface, lanes, kept, marked, line_tag);
#endif
}

// The cuts of a stretch (bit k: column base + k) in a batch run without node checks, in
// scan order: cut_node's batch case with everything it reads held in locals. The cut
// direction's c is a monotone function of the column, also as rounded, so when the
// outermost cut nodes of the stretch have one direction every cut node between has it:
// the stretch's attribute bytes then become (a & kept) | marked, the cut kind follows that
// direction once (a second node of the same direction never changes it), and no cut then
// depends on another, so the nodes are cut eight at a time, lowest column first.
template <int DIRECTION>
void cut_in_batch(RowTally& tally, const CutWrite& w, const CutGrid& g, const ChordRow& q,
                  int row_start, int base, int last, std::uint64_t cuts, double dv,
                  const float* surface) {
    if (cuts == 0) return;
    CellAttribute* attributes = g.attributes + row_start;
    std::int32_t* line_tags = g.line_tags != nullptr ? g.line_tags + row_start : nullptr;
    float* heights = g.heights + row_start;
    const double du_low = q.u - (base + __builtin_ctzll(cuts)) * g.pitch;
    const double du_high = q.u - (base + 63 - __builtin_clzll(cuts)) * g.pitch;
    int kind = tally.cut_kind;
    if (w.fast_run || cut_direction(w, du_low, dv) == cut_direction(w, du_high, dv)) {
        // cut_attribute is (a & M) | C in the bits of a: C = its value at 0, M & ~C the bits
        // its values at 0xFF and 0 differ in.
        const CellAttribute marked = cut_attribute(w, 0, du_low, dv, kind);
        const CellAttribute kept =
            static_cast<CellAttribute>(cut_attribute(w, 0xFF, du_low, dv, kind) ^ marked);
        do {
            // Eight nodes from the lowest cut one on; a window that lies within the stretch
            // is cut at once, the others node by node.
            const int at = __builtin_ctzll(cuts);
            const unsigned lanes = static_cast<unsigned>(cuts >> at) & 0xFF;
            cuts &= ~(std::uint64_t{0xFF} << at);
            const int column = base + at;
            if (column + 7 <= last) {
                cut_window(attributes + column, line_tags != nullptr ? line_tags + column : nullptr,
                           heights + column, surface + at, lanes, kept, marked, w.line_tag);
                continue;
            }
            cut_window_nodes(attributes + column,
                             line_tags != nullptr ? line_tags + column : nullptr, heights + column,
                             surface + at, lanes, kept, marked, w.line_tag);
        } while (cuts != 0);
    } else {
        do {
            const int k = next_cut<DIRECTION>(cuts);
            const int column = base + k;
            attributes[column] =
                cut_attribute(w, attributes[column], q.u - column * g.pitch, dv, kind);
            if (line_tags != nullptr) line_tags[column] = w.line_tag;
            heights[column] = surface[k];
        } while (cuts != 0);
    }
    tally.cut_kind = kind;
    tally.material_removed = 1;
}

// The chord of a half row for a tool whose cutting surface never falls outward (see
// monotone_cutting_part) and that cuts nothing beyond its cutting radius: a node is cut
// exactly when its surface lies below its height, since every surface before it, and so
// the running surface, is not above its own. The cut nodes of each stretch of the chord
// are found by the lane pass and cut in scan order, outward from the axis.
template <int DIRECTION>
void cut_chord(BandResult& band, RowTally& tally, const StampParams& p, const CutGrid& g,
               const ChordRow& q, bool batch_cut, const CutWrite& w, int row, double dv,
               double row_weight, double& row_volume, double& row_moment) {
    const int start = DIRECTION < 0 ? std::min(p.centre_column_left, p.last_column)
                                    : std::max(p.centre_column_right, p.first_column);
    const int end = DIRECTION < 0 ? p.first_column : p.last_column;
    const int row_start = row * g.nx;
    const float* row_heights = g.heights + row_start;
    const ChordLanePass pass = chord_lane_pass;
    float surface[CHORD_ROW_STRETCH];
    double rho_sq[CHORD_ROW_STRETCH];
    for (int i = start; DIRECTION < 0 ? i >= end : i <= end; i += CHORD_STRETCH * DIRECTION) {
        const int first = DIRECTION < 0 ? std::max(end, i - (CHORD_STRETCH - 1)) : i;
        const int last = DIRECTION < 0 ? i : std::min(end, i + (CHORD_STRETCH - 1));
        int base = first;
        std::uint64_t words[2];
        pass(q, row_heights, first, last - first + 1, surface, rho_sq, &base, words);
        const std::uint64_t cuts = words[0];
        if (batch_cut) {
            cut_in_batch<DIRECTION>(tally, w, g, q, row_start, base, last, cuts, dv, surface);
        } else {
            for (std::uint64_t left = cuts; left != 0;) {
                const int k = next_cut<DIRECTION>(left);
                const int column = base + k;
                cut_node(band, tally, p, g, row_start + column, column, row, q.u - column * g.pitch,
                         dv, rho_sq[k], row_heights[column], surface[k], row_weight, row_volume,
                         row_moment);
            }
        }
        // rho² never falls outward: past a node beyond the cutting radius nothing is cut.
        if (!(chord_rho_sq(q, DIRECTION < 0 ? first : last) <= q.c_sq)) break;
    }
}

// A whole row of the footprint in a batch run without node checks, where both halves of
// the row have one distance rule: its stretches of up to CHORD_ROW_STRETCH nodes from the
// first column up, the tool axis perhaps inside one. The batch cut of a node depends on no other
// node, and the cut kind only on the set of directions cut, so the order of the cuts changes
// nothing. A stretch whose node nearest the axis lies beyond the cutting radius holds no cut.
void cut_row_in_batch(RowTally& tally, const StampParams& p, const CutGrid& g, const ChordRow& q,
                      const CutWrite& w, int row, double dv) {
    const int row_start = row * g.nx;
    const float* row_heights = g.heights + row_start;
    const ChordLanePass pass = chord_lane_pass;
    float surface[CHORD_ROW_STRETCH];
    double rho_sq[CHORD_ROW_STRETCH];
    for (int first = p.first_column; first <= p.last_column; first += CHORD_ROW_STRETCH) {
        const int last = std::min(p.last_column, first + CHORD_ROW_STRETCH - 1);
        if (!(chord_rho_sq(q, std::clamp(q.axis_column, first, last)) <= q.c_sq)) continue;
        int base = first;
        std::uint64_t cuts[2];
        pass(q, row_heights, first, last - first + 1, surface, rho_sq, &base, cuts);
        cut_in_batch<+1>(tally, w, g, q, row_start, base, last, cuts[0], dv, surface);
        cut_in_batch<+1>(tally, w, g, q, row_start, base + CHORD_STRETCH, last, cuts[1], dv,
                         surface + CHORD_STRETCH);
    }
}

// 1 when the cutting part's surface, as cutting_surface gives it, never falls as rho²
// grows and never lies below the tip: the flat form, and the ball form whose arc starts
// at or above the tip height (a ball tool's corner centre lies its radius above the tip).
int monotone_cutting_part(const StampParams& p) {
    if (p.profile_form == PROFILE_FORM_FLAT) return 1;
    if (p.profile_form != PROFILE_FORM_BALL) return 0;
    return p.flat_surface <= cutting_surface_off_axis(p);
}

// 1 when no node beyond the cutting radius can be cut, checked or counted: the scan of the
// original ends at the first node there that it evaluates.
int nothing_beyond_cutting_part(const StampParams& p) {
    if (p.clearance_flag) return 0;
    if (p.arbor_check == 0) return 1;
    const CutterGeometry& geometry = cutter_geometry;
    if (p.attachment_check) return 0;
    if (geometry.holder_radius_sq <= p.cutting_radius_sq) return 1;
    return current_tool.arbor.defined == 0 && geometry.shank_radius_sq <= p.cutting_radius_sq;
}

// The distance rule of a half row: the swept strips of straight moves along u or v.
int distance_rule(const StampParams& p, int direction, double dv) {
    if ((p.step_case == STEP_CASE_PLUS_U && direction < 0) ||
        (p.step_case == STEP_CASE_MINUS_U && direction > 0))
        return DISTANCE_DV_ONLY;
    if ((p.step_case == STEP_CASE_PLUS_V && dv >= 0.0) ||
        (p.step_case == STEP_CASE_MINUS_V && dv <= 0.0))
        return DISTANCE_DU_ONLY;
    return DISTANCE_FULL;
}

template <int MODE, int DIRECTION>
void scan_half_row(BandResult& band, RowTally& tally, const StampParams& p, const CutGrid& g,
                   int row, double dv, double row_weight, double& row_volume, double& row_moment) {
    if (p.arbor_check == 1 && p.required.total_length >= 0.0) {
        // Shank-zone nodes below the running surface count for the required total length.
        scan_nodes<MODE, DIRECTION, false>(band, tally, p, g, row, dv, row_weight, row_volume,
                                           row_moment);
    } else {
        scan_nodes<MODE, DIRECTION, true>(band, tally, p, g, row, dv, row_weight, row_volume,
                                          row_moment);
    }
}

template <int DIRECTION>
void scan_half_row(BandResult& band, RowTally& tally, const StampParams& p, const CutGrid& g,
                   int row, double dv, double row_weight, double& row_volume, double& row_moment) {
    switch (distance_rule(p, DIRECTION, dv)) {
        case DISTANCE_DV_ONLY:
            scan_half_row<DISTANCE_DV_ONLY, DIRECTION>(band, tally, p, g, row, dv, row_weight,
                                                       row_volume, row_moment);
            break;
        case DISTANCE_DU_ONLY:
            scan_half_row<DISTANCE_DU_ONLY, DIRECTION>(band, tally, p, g, row, dv, row_weight,
                                                       row_volume, row_moment);
            break;
        default:
            scan_half_row<DISTANCE_FULL, DIRECTION>(band, tally, p, g, row, dv, row_weight,
                                                    row_volume, row_moment);
    }
}

// Each row of the stamp with its weight and dv through cut_row(row, dv, row_weight, volume,
// moment), its volume and moment sums stored by row.
template <class CutRow>
void cut_rows(const StampParams& p, const CutGrid& g, int first_row, int last_row, CutRow cut_row) {
    for (int j = first_row; j <= last_row; ++j) {
        const double row_weight = (j == 0 || j == g.ny_1) ? 0.5 * g.cell_area : g.cell_area;
        const double dv = p.tool_point[1] - j * g.pitch;
        double volume = 0.0;
        double moment = 0.0;
        cut_row(j, dv, row_weight, volume, moment);
        stamp_row_volumes[static_cast<std::size_t>(j - p.first_row)] = volume;
        stamp_row_moments[static_cast<std::size_t>(j - p.first_row)] = moment;
    }
}

// The rows by the node scan.
void scan_node_rows(BandResult& band, RowTally& tally, const StampParams& p, const CutGrid& g,
                    int first_row, int last_row) {
    cut_rows(p, g, first_row, last_row,
             [&](int j, double dv, double row_weight, double& volume, double& moment) {
                 if (p.left_flag)
                     scan_half_row<-1>(band, tally, p, g, j, dv, row_weight, volume, moment);
                 if (p.right_flag)
                     scan_half_row<+1>(band, tally, p, g, j, dv, row_weight, volume, moment);
             });
}

// The rows by their chords.
void cut_chord_rows(BandResult& band, RowTally& tally, const StampParams& p, const CutGrid& g,
                    int first_row, int last_row) {
    ChordRow q;
    q.u = p.tool_point[0];
    q.pitch = g.pitch;
    q.c_sq = p.cutting_radius_sq;
    q.ball = p.profile_form == PROFILE_FORM_BALL ? 1 : 0;
    q.corner_z = p.corner_z;
    q.r_sq = p.corner_radius_sq;
    q.flat = p.flat_surface;
    // In a batch run without node checks a cut writes only the node's attribute byte, line
    // tag and height (see cut_node).
    const bool batch_cut = p.batch && !p.node_checks;
    const CutWrite w = cut_write(p);
    // For rows cut whole: the grid's column nearest the axis.
    const int axis_column = chord_axis_column(q, g.nx);
    cut_rows(p, g, first_row, last_row,
             [&](int j, double dv, double row_weight, double& volume, double& moment) {
                 q.dv_sq = dv * dv;
                 const int rule = distance_rule(p, -1, dv);
                 if (batch_cut && rule == distance_rule(p, +1, dv)) {
                     q.distance_rule = rule;
                     q.axis_above = 0;
                     q.axis_column = axis_column;
                     cut_row_in_batch(tally, p, g, q, w, j, dv);
                     q.axis_column = -1;
                     return;
                 }
                 if (p.left_flag) {
                     q.distance_rule = distance_rule(p, -1, dv);
                     q.axis_above = 1;
                     cut_chord<-1>(band, tally, p, g, q, batch_cut, w, j, dv, row_weight, volume,
                                   moment);
                 }
                 if (p.right_flag) {
                     q.distance_rule = distance_rule(p, +1, dv);
                     q.axis_above = 0;
                     cut_chord<+1>(band, tally, p, g, q, batch_cut, w, j, dv, row_weight, volume,
                                   moment);
                 }
             });
}

}  // namespace

void cut_stamp_rows(BandResult& band, int first_row, int last_row) {
    stamp_row_scan(band, first_row, last_row);
}

void scan_stamp_rows(BandResult& band, int first_row, int last_row) {
    // Local copies: nothing a cut writes can then alias the values the scan reads.
    const StampParams p = stamp_params;
    const CutGrid g = cut_grid;
    RowTally tally = start_tally(band);
    if (monotone_cutting_part(p) && nothing_beyond_cutting_part(p)) {
        cut_chord_rows(band, tally, p, g, first_row, last_row);
    } else {
        scan_node_rows(band, tally, p, g, first_row, last_row);
    }
    write_back_tally(band, tally);
}
