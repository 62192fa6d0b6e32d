// Passes over a stretch of a chord: one node at a time, and in blocks of eight nodes with
// SSE2 lanes (two doubles, four floats) or AVX2 lanes (four doubles, eight floats). The
// AVX2 functions are compiled for AVX2 alone and are called only where the processor has
// it. Fused multiply-add is never enabled: a contracted du * du + dv² would round once
// instead of twice and change rho² in its last bit, and with it the cut nodes.
// The block passes skip four nodes without computing their surfaces when none of their
// heights lies above the surface at their block's node nearest the axis: the surface never
// falls outward, also as rounded, so none of them can be cut.
#include "workpiece/chord_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/system.h"

#if defined(__SSE2__) && !defined(KIRNEX_SCALAR_STAMP)
#include <immintrin.h>
#define KIRNEX_CHORD_SSE2 1
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KIRNEX_CHORD_AVX2 1
#endif
#endif

namespace {

// The node's surface (mm) inside the cutting radius, as cutting_surface gives it: the
// ball's arc is of max(r² - rho², 0), which is 0 where cutting_surface takes the corner
// centre's height, and the arc's root is then 0.
inline float chord_surface(const ChordRow& q, double rho_sq) {
    if (!q.ball || rho_sq <= 0.0) return q.flat;
    return static_cast<float>(q.corner_z - std::sqrt(std::max(q.r_sq - rho_sq, 0.0)));
}

#if defined(KIRNEX_CHORD_SSE2)

// What the lanes of a block pass read, set once per pass; each lane function broadcasts
// them. rho² = du² x du_weight + dv_term gives each distance rule with the same roundings
// as chord_rho_sq: du_weight 1 or 0 and dv_term dv² or 0 only ever multiply by one or add
// zero to a value that is not -0.
struct BlockConstants {
    int ball;
    double u, pitch, du_weight, dv_term, c_sq, corner_z, r_sq, flat;
};

BlockConstants block_constants(const ChordRow& q) {
    return {q.ball,
            q.u,
            q.pitch,
            q.distance_rule == DISTANCE_DV_ONLY ? 0.0 : 1.0,
            q.distance_rule == DISTANCE_DU_ONLY ? 0.0 : q.dv_sq,
            q.c_sq,
            q.corner_z,
            q.r_sq,
            q.flat};
}

// The stretch in blocks of eight nodes, laid out from column base on so that the block
// nearest the axis ends at the stretch's node nearest the axis (in a row cut whole, from
// the stretch's first node on); lanes outside the stretch are never cut. Lanes (the lane functions
// of one width, see Sse2Lanes) first give rho² and the surface at each block's node nearest the
// axis; a block whose nearest node lies beyond the cutting radius is not evaluated, nor a half of
// one (four nodes) none of whose heights lies above the surface at the block's nearest node.
// du as computed never rises along the row, so rho² falls toward the axis column and rises
// beyond it, and the surface as computed never falls as rho² grows: no node of a block has a
// lower surface than its nearest node.
template <class Lanes>
inline std::uint64_t block_pass(const ChordRow& q, const float* row_heights, int first, int n,
                                float* surface, double* rho_sq, int* base) {
    const BlockConstants k = block_constants(q);
    const int blocks = (n + 7) / 8;
    const int b0 = q.axis_above ? first + n - 8 * blocks : first;
    *base = b0;
    const int last = first + n - 1;
    double near_sq[8];
    if (q.axis_column >= 0) {
        // A row cut whole: a block's nearest node is its column nearest axis_column.
        for (int m = 0; m < 8; ++m)
            near_sq[m] = chord_rho_sq(q, std::clamp(q.axis_column, b0 + 8 * m, b0 + 8 * m + 7));
    } else {
        // A half row lies on one side of the axis: a block's end toward it is its nearest node.
        Lanes::rho_sq8(k, b0 + (q.axis_above ? 7 : 0), 8.0, near_sq);
    }
    float near_surface[8];
    Lanes::surfaces8(k, near_sq, near_surface);
    // Bit j set when node base + j lies above the surface at its block's nearest node; a block
    // whose nearest node lies beyond the cutting radius is passed over.
    std::uint64_t above = 0;
    for (int m = 0; m < blocks; ++m) {
        if (!(near_sq[m] <= q.c_sq)) continue;
        above |= static_cast<std::uint64_t>(
                     Lanes::above8(row_heights, b0 + 8 * m, first, last, near_surface[m]))
                 << (8 * m);
    }
    std::uint64_t cuts = 0;
    while (above != 0) {
        const int at = __builtin_ctzll(above) & ~3;
        above &= ~(std::uint64_t{0xF} << at);
        const unsigned below =
            Lanes::cuts4(k, row_heights, b0 + at, first, last, surface + at, rho_sq + at);
        cuts |= static_cast<std::uint64_t>(below) << at;
    }
    return cuts;
}

// A whole pass: one stretch of blocks, or two in a row cut whole (whose blocks start at its
// first column, so the second stretch's bits follow the first's), in one call.
template <class Lanes>
inline void lane_pass(const ChordRow& q, const float* row_heights, int first, int n, float* surface,
                      double* rho_sq, int* base, std::uint64_t* cuts) {
    cuts[0] =
        block_pass<Lanes>(q, row_heights, first, std::min(n, CHORD_STRETCH), surface, rho_sq, base);
    cuts[1] = 0;
    if (n <= CHORD_STRETCH) return;
    int second = 0;
    cuts[1] = block_pass<Lanes>(q, row_heights, first + CHORD_STRETCH, n - CHORD_STRETCH,
                                surface + CHORD_STRETCH, rho_sq + CHORD_STRETCH, &second);
}

// The lane functions of SSE2: two doubles or four floats per operation.
struct Sse2Lanes {
    // rho² of two nodes at columns col0 and col0 + step.
    static __m128d rho_sq2(const BlockConstants& k, double col0, double step) {
        const __m128d col =
            _mm_add_pd(_mm_set1_pd(col0), _mm_mul_pd(_mm_set1_pd(step), _mm_setr_pd(0.0, 1.0)));
        const __m128d du = _mm_sub_pd(_mm_set1_pd(k.u), _mm_mul_pd(col, _mm_set1_pd(k.pitch)));
        return _mm_add_pd(_mm_mul_pd(_mm_mul_pd(du, du), _mm_set1_pd(k.du_weight)),
                          _mm_set1_pd(k.dv_term));
    }

    // rho_sq[lane] := rho² of the node at column col0 + lane x step, for lane below 8.
    static void rho_sq8(const BlockConstants& k, double col0, double step, double* rho_sq) {
        for (int lane = 0; lane < 8; lane += 2)
            _mm_storeu_pd(rho_sq + lane, rho_sq2(k, col0 + lane * step, step));
    }

    // Heights of four nodes from column on; lanes outside first .. last read minus
    // infinity, which is above nothing and below nothing.
    static __m128 heights4(const float* row_heights, int column, int first, int last) {
        if (column >= first && column + 3 <= last) return _mm_loadu_ps(row_heights + column);
        float h[4];
        for (int lane = 0; lane < 4; ++lane) {
            const int c = column + lane;
            h[lane] =
                c >= first && c <= last ? row_heights[c] : -std::numeric_limits<float>::infinity();
        }
        return _mm_loadu_ps(h);
    }

    // Bit lane set when the height of node column + lane (lane below 8) within first ..
    // last lies above level.
    static unsigned above8(const float* row_heights, int column, int first, int last, float level) {
        const __m128 wide = _mm_set1_ps(level);
        const __m128 lo = _mm_cmpgt_ps(heights4(row_heights, column, first, last), wide);
        const __m128 hi = _mm_cmpgt_ps(heights4(row_heights, column + 4, first, last), wide);
        return static_cast<unsigned>(_mm_movemask_ps(lo) | (_mm_movemask_ps(hi) << 4));
    }

    // The surfaces at two rho² values, as floats in the low half.
    static __m128 surface2(const BlockConstants& k, __m128d rho) {
        const __m128d flat = _mm_set1_pd(k.flat);
        if (!k.ball) return _mm_cvtpd_ps(flat);
        // max(zero, x) keeps x unless 0 > x, as std::max(x, 0.0) does (also for -0.0).
        const __m128d zero = _mm_setzero_pd();
        const __m128d root = _mm_sqrt_pd(_mm_max_pd(zero, _mm_sub_pd(_mm_set1_pd(k.r_sq), rho)));
        const __m128d arc = _mm_sub_pd(_mm_set1_pd(k.corner_z), root);
        const __m128d axis = _mm_cmple_pd(rho, zero);
        return _mm_cvtpd_ps(_mm_or_pd(_mm_and_pd(axis, flat), _mm_andnot_pd(axis, arc)));
    }

    // surface[lane] := the surface at rho_sq[lane], for lane below 8.
    static void surfaces8(const BlockConstants& k, const double* rho_sq, float* surface) {
        for (int lane = 0; lane < 8; lane += 4) {
            const __m128 lo = surface2(k, _mm_loadu_pd(rho_sq + lane));
            const __m128 hi = surface2(k, _mm_loadu_pd(rho_sq + lane + 2));
            _mm_storeu_ps(surface + lane, _mm_movelh_ps(lo, hi));
        }
    }

    // The surfaces of two nodes from column col0 on, as floats in the low half; rho²
    // stored, inside bits set.
    static __m128 pair(const BlockConstants& k, double col0, double* rho_sq, unsigned& inside) {
        const __m128d rho = rho_sq2(k, col0, 1.0);
        _mm_storeu_pd(rho_sq, rho);
        inside = static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(rho, _mm_set1_pd(k.c_sq))));
        return surface2(k, rho);
    }

    // For the four nodes from column on: surface and rho_sq; returns bit lane set when the
    // node lies within first .. last and the cutting radius and its surface below its
    // height.
    static unsigned cuts4(const BlockConstants& k, const float* row_heights, int column, int first,
                          int last, float* surface, double* rho_sq) {
        unsigned in0, in1;
        const __m128 lo = pair(k, column, rho_sq, in0);
        const __m128 hi = pair(k, column + 2.0, rho_sq + 2, in1);
        const __m128 s = _mm_movelh_ps(lo, hi);
        _mm_storeu_ps(surface, s);
        const __m128 h = heights4(row_heights, column, first, last);
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(s, h))) & (in0 | in1 << 2);
    }
};

__attribute__((flatten)) void chord_pass_sse2(const ChordRow& q, const float* row_heights,
                                              int first, int n, float* surface, double* rho_sq,
                                              int* base, std::uint64_t* cuts) {
    lane_pass<Sse2Lanes>(q, row_heights, first, n, surface, rho_sq, base, cuts);
}

#endif

#if defined(KIRNEX_CHORD_AVX2)

#define KIRNEX_AVX2 __attribute__((target("avx2")))

// The lane functions of AVX2, as those of SSE2: four doubles or eight floats per
// operation, and masked loads for the lanes outside a stretch.
struct Avx2Lanes {
    KIRNEX_AVX2 static __m256d rho_sq4(const BlockConstants& k, double col0, double step) {
        const __m256d lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
        const __m256d col =
            _mm256_add_pd(_mm256_set1_pd(col0), _mm256_mul_pd(_mm256_set1_pd(step), lanes));
        const __m256d du =
            _mm256_sub_pd(_mm256_set1_pd(k.u), _mm256_mul_pd(col, _mm256_set1_pd(k.pitch)));
        return _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(du, du), _mm256_set1_pd(k.du_weight)),
                             _mm256_set1_pd(k.dv_term));
    }

    KIRNEX_AVX2 static void rho_sq8(const BlockConstants& k, double col0, double step,
                                    double* rho_sq) {
        _mm256_storeu_pd(rho_sq, rho_sq4(k, col0, step));
        _mm256_storeu_pd(rho_sq + 4, rho_sq4(k, col0 + 4.0 * step, step));
    }

    // Lane mask (all bits of a lane set) of the lanes within first .. last, lanes counted
    // from column.
    KIRNEX_AVX2 static __m256i range8(int column, int first, int last) {
        const __m256i lane =
            _mm256_add_epi32(_mm256_set1_epi32(column), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i below = _mm256_cmpgt_epi32(_mm256_set1_epi32(first), lane);
        const __m256i above = _mm256_cmpgt_epi32(lane, _mm256_set1_epi32(last));
        return _mm256_xor_si256(_mm256_or_si256(below, above), _mm256_set1_epi32(-1));
    }

    // The address of column of the row; lanes outside the row are masked off, never read.
    static const float* at_column(const float* row_heights, int column) {
        return reinterpret_cast<const float*>(reinterpret_cast<std::uintptr_t>(row_heights) +
                                              static_cast<std::intptr_t>(column) * 4);
    }

    KIRNEX_AVX2 static unsigned above8(const float* row_heights, int column, int first, int last,
                                       float level) {
        const __m256 wide = _mm256_set1_ps(level);
        if (column >= first && column + 7 <= last) {
            const __m256 h = _mm256_loadu_ps(row_heights + column);
            return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(h, wide, _CMP_GT_OQ)));
        }
        const __m256i in = range8(column, first, last);
        const __m256 h = _mm256_maskload_ps(at_column(row_heights, column), in);
        const __m256 above = _mm256_cmp_ps(h, wide, _CMP_GT_OQ);
        return static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_and_ps(above, _mm256_castsi256_ps(in))));
    }

    // The surfaces at four rho² values.
    KIRNEX_AVX2 static __m128 surface4(const BlockConstants& k, __m256d rho) {
        const __m256d flat = _mm256_set1_pd(k.flat);
        if (!k.ball) return _mm256_cvtpd_ps(flat);
        const __m256d zero = _mm256_setzero_pd();
        const __m256d root =
            _mm256_sqrt_pd(_mm256_max_pd(zero, _mm256_sub_pd(_mm256_set1_pd(k.r_sq), rho)));
        const __m256d arc = _mm256_sub_pd(_mm256_set1_pd(k.corner_z), root);
        const __m256d axis = _mm256_cmp_pd(rho, zero, _CMP_LE_OQ);
        return _mm256_cvtpd_ps(_mm256_blendv_pd(arc, flat, axis));
    }

    KIRNEX_AVX2 static void surfaces8(const BlockConstants& k, const double* rho_sq,
                                      float* surface) {
        _mm_storeu_ps(surface, surface4(k, _mm256_loadu_pd(rho_sq)));
        _mm_storeu_ps(surface + 4, surface4(k, _mm256_loadu_pd(rho_sq + 4)));
    }

    KIRNEX_AVX2 static unsigned cuts4(const BlockConstants& k, const float* row_heights, int column,
                                      int first, int last, float* surface, double* rho_sq) {
        const __m256d rho = rho_sq4(k, column, 1.0);
        _mm256_storeu_pd(rho_sq, rho);
        const unsigned inside = static_cast<unsigned>(
            _mm256_movemask_pd(_mm256_cmp_pd(rho, _mm256_set1_pd(k.c_sq), _CMP_LE_OQ)));
        const __m128 s = surface4(k, rho);
        _mm_storeu_ps(surface, s);
        const __m128i in = _mm256_castsi256_si128(range8(column, first, last));
        const __m128 h = _mm_maskload_ps(at_column(row_heights, column), in);
        const __m128 below = _mm_and_ps(_mm_cmplt_ps(s, h), _mm_castsi128_ps(in));
        return static_cast<unsigned>(_mm_movemask_ps(below)) & inside;
    }
};

KIRNEX_AVX2 __attribute__((flatten)) void chord_pass_avx2(const ChordRow& q,
                                                          const float* row_heights, int first,
                                                          int n, float* surface, double* rho_sq,
                                                          int* base, std::uint64_t* cuts) {
    lane_pass<Avx2Lanes>(q, row_heights, first, n, surface, rho_sq, base, cuts);
}

#endif

ChordLanePass widest_chord_lane_pass() {
    int n = 0;
    return chord_lane_passes(&n)[n - 1].pass;
}

}  // namespace

void chord_pass_scalar(const ChordRow& q, const float* row_heights, int first, int n,
                       float* surface, double* rho_sq, int* base, std::uint64_t* cuts) {
    *base = first;
    cuts[0] = cuts[1] = 0;
    for (int k = 0; k < n; ++k) {
        const float h = row_heights[first + k];
        if (!(h > q.flat)) continue;  // no surface of the chord lies below the axis's
        const double r = chord_rho_sq(q, first + k);
        if (!(r <= q.c_sq)) continue;
        const float s = chord_surface(q, r);
        if (!(s < h)) continue;
        surface[k] = s;
        rho_sq[k] = r;
        cuts[k / 64] |= std::uint64_t{1} << (k % 64);
    }
}

int chord_axis_column(const ChordRow& q, int nx) {
    const double nearest = std::floor(q.u / q.pitch + 0.5);
    const int rounded = static_cast<int>(std::clamp(nearest, 0.0, static_cast<double>(nx - 1)));
    const auto du_sq = [&q](int column) {
        const double du = q.u - column * q.pitch;
        return du * du;
    };
    int least = rounded;
    for (const int column : {rounded - 1, rounded + 1}) {
        if (column >= 0 && column < nx && du_sq(column) < du_sq(least)) least = column;
    }
    return least;
}

const ChordLanePassEntry* chord_lane_passes(int* n) {
    static const ChordLanePassEntry PASSES[] = {
        {"scalar", chord_pass_scalar},
#if defined(KIRNEX_CHORD_SSE2)
        {"sse2", chord_pass_sse2},
#endif
#if defined(KIRNEX_CHORD_AVX2)
        {"avx2", chord_pass_avx2},
#endif
    };
    int count = static_cast<int>(sizeof PASSES / sizeof PASSES[0]);
#if defined(KIRNEX_CHORD_AVX2)
    if (!platform::processor_has_avx2()) --count;
#endif
    *n = count;
    return PASSES;
}

ChordLanePass chord_lane_pass = widest_chord_lane_pass();
