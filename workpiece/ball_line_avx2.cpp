// The ball line's row passes in AVX2 lanes: eight floats for the bound, four doubles for
// the exact surface. Only these functions are compiled for AVX2 (a target attribute, not
// a whole-file flag, so that no inline function shared with the rest of the program is
// emitted with AVX2 instructions), and they run only where the processor has it. Each
// lane makes the same operations in the same order as the portable passes, FMA is never
// enabled, and selects replace branches, so the lanes give the portable results bit for
// bit. Elsewhere than x86 these forms hand over to the portable passes.
#include "workpiece/ball_line_avx2.h"

#include "workpiece/ball_line.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>

#define KIRNEX_AVX2 __attribute__((target("avx2")))

namespace {

// For each mask of eight lanes, the indices of its set lanes in increasing order, one
// byte each (the rest 0): a row's kept columns are packed without a jump per lane.
struct PackTable {
    std::uint64_t lanes[256];
};

constexpr PackTable make_pack_table() {
    PackTable t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::uint64_t packed = 0;
        int n = 0;
        for (unsigned l = 0; l < 8; ++l) {
            if (mask & (1u << l)) packed |= static_cast<std::uint64_t>(l) << (8 * n++);
        }
        t.lanes[mask] = packed;
    }
    return t;
}

constexpr PackTable PACK_TABLE = make_pack_table();

// Lane masks for the last, partial group of a row: the first `lanes` lanes on.
KIRNEX_AVX2 __m256i first_lanes8(int lanes) {
    const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(lanes), index);
}

// Writes the entries of values in the set lanes of mask to out (eight entries of room)
// and returns how many there are.
KIRNEX_AVX2 int pack_lanes(__m256i values, unsigned mask, std::int32_t* out) {
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(PACK_TABLE.lanes[mask]));
    const __m256i order = _mm256_cvtepu8_epi32(bytes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(values, order));
    return __builtin_popcount(mask);
}

}  // namespace

KIRNEX_AVX2 int mark_ball_row_avx2(const SweepFrame& f, const BallSegment& b, int j, int i0, int i1,
                                   std::int32_t* columns) {
    const float* row = f.heights + static_cast<long>(j) * f.nx + i0;
    const __m256 pitch = _mm256_set1_ps(static_cast<float>(f.pitch));
    const __m256 au0 = _mm256_set1_ps(static_cast<float>(i0 * f.pitch - f.s[0]));
    const float av_1 = static_cast<float>(j * f.pitch - f.s[1]);
    const float dv_1 = static_cast<float>(b.d[1]);
    const __m256 av = _mm256_set1_ps(av_1);
    const __m256 du = _mm256_set1_ps(static_cast<float>(b.d[0]));
    const __m256 dv = _mm256_set1_ps(dv_1);
    const __m256 k0 = _mm256_set1_ps(av_1 * dv_1);
    const __m256 inv_plan_sq = _mm256_set1_ps(static_cast<float>(b.inv_plan_sq));
    const __m256 reach_sq = _mm256_set1_ps(static_cast<float>(f.r_cut_sq + BALL_MARK_SLACK_SQ));
    const __m256 floor = _mm256_set1_ps(static_cast<float>(b.floor_z - BALL_MARK_SLACK));
    const __m256 rb = _mm256_set1_ps(static_cast<float>(b.rb));
    const __m256 inv_rb_sq = _mm256_set1_ps(static_cast<float>(b.inv_rb_sq));
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 c1 = _mm256_set1_ps(0.5f), c2 = _mm256_set1_ps(0.125f);
    const __m256 c3 = _mm256_set1_ps(0.0625f), c4 = _mm256_set1_ps(0.0390625f);
    const __m256 lane = _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f);
    const __m256i lane_index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int count = i1 - i0 + 1;
    int n = 0;
    for (int c = 0; c < count; c += 8) {
        const int lanes = std::min(8, count - c);
        const __m256 cf = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(c)), lane);
        const __m256 au = _mm256_add_ps(au0, _mm256_mul_ps(cf, pitch));
        __m256 t = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(au, du), k0), inv_plan_sq);
        t = _mm256_min_ps(_mm256_max_ps(t, zero), one);  // t > 0 ? t : 0, then t < 1 ? t : 1
        const __m256 qu = _mm256_sub_ps(au, _mm256_mul_ps(t, du));
        const __m256 qv = _mm256_sub_ps(av, _mm256_mul_ps(t, dv));
        const __m256 rho_sq = _mm256_add_ps(_mm256_mul_ps(qu, qu), _mm256_mul_ps(qv, qv));
        const __m256 x = _mm256_mul_ps(rho_sq, inv_rb_sq);
        __m256 series = _mm256_add_ps(c3, _mm256_mul_ps(x, c4));
        series = _mm256_add_ps(c2, _mm256_mul_ps(x, series));
        series = _mm256_add_ps(c1, _mm256_mul_ps(x, series));
        const __m256 bound = _mm256_add_ps(floor, _mm256_mul_ps(_mm256_mul_ps(rb, x), series));
        const __m256 heights = lanes == 8 ? _mm256_loadu_ps(row + c)
                                          : _mm256_maskload_ps(row + c, first_lanes8(lanes));
        const __m256 keep = _mm256_and_ps(_mm256_cmp_ps(rho_sq, reach_sq, _CMP_LE_OQ),
                                          _mm256_cmp_ps(heights, bound, _CMP_GT_OQ));
        const unsigned mask =
            static_cast<unsigned>(_mm256_movemask_ps(keep)) & ((1u << lanes) - 1u);
        const __m256i column = _mm256_add_epi32(_mm256_set1_epi32(i0 + c), lane_index);
        n += pack_lanes(column, mask, columns + n);
    }
    return n;
}

namespace {

// The exact surface of four columns of a row at once, +inf for a node the ball does not
// reach, and the squared plan distance that gave it.
struct BallLanes {
    __m256d av, pitch, s0, d0, d1, d2, av_d0, av_d1;
    __m256d inv_plan_sq, inv_len_sq, root_scale, rb_sq, r_cut_sq, c0z;
};

KIRNEX_AVX2 BallLanes ball_lanes(const SweepFrame& f, const BallSegment& b, double av) {
    BallLanes l;
    l.av = _mm256_set1_pd(av);
    l.pitch = _mm256_set1_pd(f.pitch);
    l.s0 = _mm256_set1_pd(f.s[0]);
    l.d0 = _mm256_set1_pd(b.d[0]);
    l.d1 = _mm256_set1_pd(b.d[1]);
    l.d2 = _mm256_set1_pd(b.d[2]);
    l.av_d0 = _mm256_set1_pd(av * b.d[0]);
    l.av_d1 = _mm256_set1_pd(av * b.d[1]);
    l.inv_plan_sq = _mm256_set1_pd(b.inv_plan_sq);
    l.inv_len_sq = _mm256_set1_pd(b.inv_len_sq);
    l.root_scale = _mm256_set1_pd(b.root_scale);
    l.rb_sq = _mm256_set1_pd(b.rb_sq);
    l.r_cut_sq = _mm256_set1_pd(f.r_cut_sq);
    l.c0z = _mm256_set1_pd(b.c0[2]);
    return l;
}

KIRNEX_AVX2 void ball_surface4(const BallLanes& l, __m128i cols, double* z_out, double* d2_out) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d au = _mm256_sub_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(cols), l.pitch), l.s0);
    // Within the cutting radius of the plan segment: t clamped as std::clamp does.
    const __m256d k = _mm256_add_pd(_mm256_mul_pd(au, l.d0), l.av_d1);
    __m256d tp = _mm256_mul_pd(k, l.inv_plan_sq);
    tp = _mm256_blendv_pd(tp, zero, _mm256_cmp_pd(tp, zero, _CMP_LT_OQ));
    tp = _mm256_blendv_pd(tp, one, _mm256_cmp_pd(one, tp, _CMP_LT_OQ));
    const __m256d pu = _mm256_sub_pd(au, _mm256_mul_pd(tp, l.d0));
    const __m256d pv = _mm256_sub_pd(l.av, _mm256_mul_pd(tp, l.d1));
    const __m256d plan = _mm256_add_pd(_mm256_mul_pd(pu, pu), _mm256_mul_pd(pv, pv));
    const __m256d within = _mm256_cmp_pd(plan, l.r_cut_sq, _CMP_LE_OQ);
    // The cylinder's lower root and its foot t.
    const __m256d cross = _mm256_sub_pd(_mm256_mul_pd(au, l.d1), l.av_d0);
    const __m256d perp_sq = _mm256_mul_pd(_mm256_mul_pd(cross, cross), l.inv_plan_sq);
    const __m256d reached = _mm256_cmp_pd(perp_sq, l.rb_sq, _CMP_LE_OQ);
    const __m256d root =
        _mm256_mul_pd(l.root_scale, _mm256_sqrt_pd(_mm256_sub_pd(l.rb_sq, perp_sq)));
    const __m256d x = _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(k, l.d2), root), l.inv_plan_sq);
    const __m256d t = _mm256_mul_pd(_mm256_add_pd(k, _mm256_mul_pd(x, l.d2)), l.inv_len_sq);
    const __m256d on_segment =
        _mm256_and_pd(_mm256_cmp_pd(t, zero, _CMP_GE_OQ), _mm256_cmp_pd(t, one, _CMP_LE_OQ));
    const __m256d z_cylinder = _mm256_add_pd(l.c0z, x);
    const __m256d cu = _mm256_sub_pd(au, _mm256_mul_pd(t, l.d0));
    const __m256d cv = _mm256_sub_pd(l.av, _mm256_mul_pd(t, l.d1));
    const __m256d d2_cylinder = _mm256_add_pd(_mm256_mul_pd(cu, cu), _mm256_mul_pd(cv, cv));
    // The ball at the end nearer the foot (end 1.0 past the end, else 0.0).
    const __m256d end = _mm256_blendv_pd(zero, one, _mm256_cmp_pd(t, one, _CMP_GT_OQ));
    const __m256d eu = _mm256_sub_pd(au, _mm256_mul_pd(end, l.d0));
    const __m256d ev = _mm256_sub_pd(l.av, _mm256_mul_pd(end, l.d1));
    const __m256d q_sq = _mm256_add_pd(_mm256_mul_pd(eu, eu), _mm256_mul_pd(ev, ev));
    const __m256d end_reached = _mm256_cmp_pd(q_sq, l.rb_sq, _CMP_LE_OQ);
    const __m256d centre = _mm256_add_pd(l.c0z, _mm256_mul_pd(end, l.d2));
    // max(zero, x) keeps x unless 0 > x, as std::max(x, 0.0) does (also for -0.0).
    const __m256d rise = _mm256_sqrt_pd(_mm256_max_pd(zero, _mm256_sub_pd(l.rb_sq, q_sq)));
    const __m256d z_end = _mm256_sub_pd(centre, rise);
    const __m256d z = _mm256_blendv_pd(z_end, z_cylinder, on_segment);
    const __m256d valid =
        _mm256_and_pd(_mm256_and_pd(within, reached), _mm256_or_pd(on_segment, end_reached));
    _mm256_storeu_pd(z_out, _mm256_blendv_pd(_mm256_set1_pd(__builtin_inf()), z, valid));
    _mm256_storeu_pd(d2_out, _mm256_blendv_pd(q_sq, d2_cylinder, on_segment));
}

}  // namespace

KIRNEX_AVX2 void ball_surfaces_avx2(const SweepFrame& f, const BallSegment& b, int j,
                                    const std::int32_t* columns, int n, double* z, double* d2) {
    const BallLanes lanes = ball_lanes(f, b, j * f.pitch - f.s[1]);
    for (int m = 0; m < n; m += 4) {
        std::int32_t group[4];
        for (int l = 0; l < 4; ++l) group[l] = columns[std::min(m + l, n - 1)];
        ball_surface4(lanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(group)), z + m,
                      d2 + m);
    }
}

// Three steps, none with a jump per node: the surfaces of all kept columns, the columns
// whose node lies above its surface rounded to float, and then the cut of just those.
KIRNEX_AVX2 void cut_ball_columns_avx2(SweepFrame& f, const BallSegment& b, int j,
                                       const std::int32_t* columns, int n) {
    if (!f.ball_form || !(b.plan_sq > 0.0)) {
        cut_ball_columns(f, b, j, columns, n);
        return;
    }
    const std::size_t room = static_cast<std::size_t>(n) + 8;
    if (f.row_z.size() < room) {
        f.row_z.resize(room);
        f.row_d2.resize(room);
        f.row_lowered.resize(room);
    }
    double* z = f.row_z.data();
    double* d2 = f.row_d2.data();
    ball_surfaces_avx2(f, b, j, columns, n, z, d2);
    const float* row = f.heights + static_cast<long>(j) * f.nx;
    const __m256i lane_index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    std::int32_t* lowered = f.row_lowered.data();
    int count = 0;
    for (int m = 0; m < n; m += 8) {
        const int lanes8 = std::min(8, n - m);
        const __m256i on = first_lanes8(lanes8);
        const __m256i cols = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + m));
        const __m256 heights =
            _mm256_mask_i32gather_ps(_mm256_setzero_ps(), row, cols, _mm256_castsi256_ps(on), 4);
        const __m256 candidates = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_loadu_pd(z + m + 4)),
                                                  _mm256_cvtpd_ps(_mm256_loadu_pd(z + m)));
        const __m256 below = _mm256_cmp_ps(candidates, heights, _CMP_LT_OQ);
        const unsigned mask =
            static_cast<unsigned>(_mm256_movemask_ps(below)) & ((1u << lanes8) - 1u);
        count +=
            pack_lanes(_mm256_add_epi32(_mm256_set1_epi32(m), lane_index), mask, lowered + count);
    }
    for (int c = 0; c < count; ++c) {
        const int m = lowered[c];
        const int i = columns[m];
        sweep_lower_node(f, i, j, j * f.nx + i, static_cast<float>(z[m]), d2[m]);
    }
}

#else

#include <vector>

int mark_ball_row_avx2(const SweepFrame& f, const BallSegment& b, int j, int i0, int i1,
                       std::int32_t* columns) {
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(i1 - i0 + 1));
    return mark_ball_row(f, b, j, i0, i1, marks.data(), columns);
}

void ball_surfaces_avx2(const SweepFrame& f, const BallSegment& b, int j,
                        const std::int32_t* columns, int n, double* z, double* d2) {
    const double av = j * f.pitch - f.s[1];
    for (int m = 0; m < n; ++m) {
        const double au = columns[m] * f.pitch - f.s[0];
        z[m] = __builtin_inf();
        d2[m] = 0.0;
        if (plan_segment_distance_sq(b, au, av) <= f.r_cut_sq)
            ball_line_height(f, b, au, av, z[m], d2[m]);
    }
}

void cut_ball_columns_avx2(SweepFrame& f, const BallSegment& b, int j, const std::int32_t* columns,
                           int n) {
    cut_ball_columns(f, b, j, columns, n);
}

#endif
