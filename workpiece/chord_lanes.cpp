// Passes over a stretch of a chord: one node at a time, and in blocks of eight nodes with
// SSE2 lanes (two doubles, four floats) or AVX2 lanes (four doubles, eight floats). The
// AVX2 functions are compiled for AVX2 alone and are called only where the processor has
// it. Fused multiply-add is never enabled: a contracted du * du + dv² would round once
// instead of twice and change rho² in its last bit, and with it the cut nodes.
// The block passes skip a block without computing its surfaces when no height in it lies
// above the surface at its node nearest the axis: the surface never falls outward, so no
// node of the block can be cut.
#include "workpiece/chord_lanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Eight nodes at columns col0 + lane x step: surface[lane] and rho_sq[lane] := the node's
// surface and rho²; returns bit lane set when the node lies within the cutting radius.
using Surfaces8 = unsigned (*)(const BlockConstants& k, double col0, double step, float* surface,
                               double* rho_sq);

// Bit k set when a[k] > b[k], for k below 8.
inline unsigned greater_mask8(const float* a, __m128 b_lo, __m128 b_hi) {
    const __m128 lo = _mm_cmpgt_ps(_mm_loadu_ps(a), b_lo);
    const __m128 hi = _mm_cmpgt_ps(_mm_loadu_ps(a + 4), b_hi);
    return static_cast<unsigned>(_mm_movemask_ps(lo) | (_mm_movemask_ps(hi) << 4));
}

// The stretch in blocks of eight nodes, from the axis outward. First the surfaces at the
// blocks' nodes nearest the axis, eight at once; a block whose nearest node lies beyond
// the cutting radius, or none of whose heights lies above that surface, is not evaluated:
// the surface never falls outward, so none of its nodes can be cut. With n not a multiple
// of eight the outermost block is moved inward to end with the stretch; its nodes that
// its neighbour holds too are computed twice, to the same values, and those it adds lie
// beyond the node whose surface is its bound. A stretch shorter than a block is evaluated
// from a copy whose missing heights are minus infinity, never cut.
std::uint64_t block_pass(const ChordRow& q, const float* row_heights, int first, int n,
                         float* surface, double* rho_sq, Surfaces8 surfaces8) {
    if (n <= 0) return 0;
    const BlockConstants k = block_constants(q);
    const int blocks = (n + 7) / 8;
    const int outward = q.axis_above ? -1 : 1;
    const float* heights = row_heights + first;
    float padded[8];
    if (n < 8) {
        std::fill(padded, padded + 8, -std::numeric_limits<float>::infinity());
        std::copy(heights, heights + n, padded);
        heights = padded;
    }
    // Block b covers offsets start[b] .. start[b] + 7 from first.
    int start[8];
    for (int b = 0; b < blocks; ++b) start[b] = q.axis_above ? n - 8 * (b + 1) : 8 * b;
    start[blocks - 1] = std::max(0, std::min(start[blocks - 1], n - 8));
    float bound[8];
    double near_sq[8];
    const int nearest = q.axis_above ? n - 1 : 0;
    const unsigned inside = surfaces8(k, first + nearest, 8.0 * outward, bound, near_sq);
    unsigned evaluate = 0;
    for (int b = 0; b < blocks; ++b) {
        const __m128 level = _mm_set1_ps(bound[b]);
        evaluate |= (greater_mask8(heights + start[b], level, level) != 0 ? 1u : 0u) << b;
    }
    evaluate &= inside;
    std::uint64_t cuts = 0;
    for (; evaluate != 0; evaluate &= evaluate - 1) {
        const int at = start[__builtin_ctz(evaluate)];
        float* s = surface + at;
        const unsigned in = surfaces8(k, first + at, 1.0, s, rho_sq + at);
        const unsigned below =
            greater_mask8(heights + at, _mm_loadu_ps(s), _mm_loadu_ps(s + 4)) & in;
        cuts |= static_cast<std::uint64_t>(below) << at;
    }
    return cuts & (~std::uint64_t{0} >> (64 - n));
}

// Two nodes at columns col0 and col0 + step: their surfaces as floats in the low half,
// rho² stored, inside bits.
inline __m128 sse2_pair(const BlockConstants& k, double col0, double step, double* rho_sq,
                        unsigned& inside) {
    const __m128d col =
        _mm_add_pd(_mm_set1_pd(col0), _mm_mul_pd(_mm_set1_pd(step), _mm_setr_pd(0.0, 1.0)));
    const __m128d du = _mm_sub_pd(_mm_set1_pd(k.u), _mm_mul_pd(col, _mm_set1_pd(k.pitch)));
    const __m128d rho = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(du, du), _mm_set1_pd(k.du_weight)),
                                   _mm_set1_pd(k.dv_term));
    _mm_storeu_pd(rho_sq, rho);
    inside = static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(rho, _mm_set1_pd(k.c_sq))));
    const __m128d flat = _mm_set1_pd(k.flat);
    if (!k.ball) return _mm_cvtpd_ps(flat);
    // max(zero, x) keeps x unless 0 > x, as std::max(x, 0.0) does (also for -0.0).
    const __m128d zero = _mm_setzero_pd();
    const __m128d root = _mm_sqrt_pd(_mm_max_pd(zero, _mm_sub_pd(_mm_set1_pd(k.r_sq), rho)));
    const __m128d arc = _mm_sub_pd(_mm_set1_pd(k.corner_z), root);
    const __m128d axis = _mm_cmple_pd(rho, zero);
    return _mm_cvtpd_ps(_mm_or_pd(_mm_and_pd(axis, flat), _mm_andnot_pd(axis, arc)));
}

unsigned sse2_surfaces8(const BlockConstants& k, double col0, double step, float* surface,
                        double* rho_sq) {
    unsigned inside = 0;
    for (int lane = 0; lane < 8; lane += 4) {
        unsigned in0, in1;
        const __m128 lo = sse2_pair(k, col0 + lane * step, step, rho_sq + lane, in0);
        const __m128 hi = sse2_pair(k, col0 + (lane + 2) * step, step, rho_sq + lane + 2, in1);
        _mm_storeu_ps(surface + lane, _mm_movelh_ps(lo, hi));
        inside |= (in0 | in1 << 2) << lane;
    }
    return inside;
}

std::uint64_t chord_pass_sse2(const ChordRow& q, const float* row_heights, int first, int n,
                              float* surface, double* rho_sq) {
    return block_pass(q, row_heights, first, n, surface, rho_sq, sse2_surfaces8);
}

#endif

#if defined(KIRNEX_CHORD_AVX2)

#define KIRNEX_AVX2 __attribute__((target("avx2")))

// Four nodes at columns col0 + lane x step, as sse2_pair.
KIRNEX_AVX2 inline __m128 avx2_quad(const BlockConstants& k, double col0, double step,
                                    double* rho_sq, unsigned& inside) {
    const __m256d lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    const __m256d col =
        _mm256_add_pd(_mm256_set1_pd(col0), _mm256_mul_pd(_mm256_set1_pd(step), lanes));
    const __m256d du =
        _mm256_sub_pd(_mm256_set1_pd(k.u), _mm256_mul_pd(col, _mm256_set1_pd(k.pitch)));
    const __m256d rho =
        _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(du, du), _mm256_set1_pd(k.du_weight)),
                      _mm256_set1_pd(k.dv_term));
    _mm256_storeu_pd(rho_sq, rho);
    inside = static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_cmp_pd(rho, _mm256_set1_pd(k.c_sq), _CMP_LE_OQ)));
    const __m256d flat = _mm256_set1_pd(k.flat);
    if (!k.ball) return _mm256_cvtpd_ps(flat);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d root =
        _mm256_sqrt_pd(_mm256_max_pd(zero, _mm256_sub_pd(_mm256_set1_pd(k.r_sq), rho)));
    const __m256d arc = _mm256_sub_pd(_mm256_set1_pd(k.corner_z), root);
    const __m256d axis = _mm256_cmp_pd(rho, zero, _CMP_LE_OQ);
    return _mm256_cvtpd_ps(_mm256_blendv_pd(arc, flat, axis));
}

KIRNEX_AVX2 unsigned avx2_surfaces8(const BlockConstants& k, double col0, double step,
                                    float* surface, double* rho_sq) {
    unsigned in0, in1;
    const __m128 lo = avx2_quad(k, col0, step, rho_sq, in0);
    const __m128 hi = avx2_quad(k, col0 + 4.0 * step, step, rho_sq + 4, in1);
    _mm256_storeu_ps(surface, _mm256_set_m128(hi, lo));
    return in0 | in1 << 4;
}

std::uint64_t chord_pass_avx2(const ChordRow& q, const float* row_heights, int first, int n,
                              float* surface, double* rho_sq) {
    return block_pass(q, row_heights, first, n, surface, rho_sq, avx2_surfaces8);
}

int processor_has_avx2() {
    __builtin_cpu_init();  // this may run before the constructors that would call it
    return __builtin_cpu_supports("avx2") ? 1 : 0;
}
#endif

ChordLanePass widest_chord_lane_pass() {
    int n = 0;
    return chord_lane_passes(&n)[n - 1].pass;
}

}  // namespace

std::uint64_t chord_pass_scalar(const ChordRow& q, const float* row_heights, int first, int n,
                                float* surface, double* rho_sq) {
    std::uint64_t cuts = 0;
    for (int k = 0; k < n; ++k) {
        const float h = row_heights[first + k];
        if (!(h > q.flat)) continue;  // no surface of the chord lies below the axis's
        const double r = chord_rho_sq(q, first + k);
        if (!(r <= q.c_sq)) continue;
        const float s = chord_surface(q, r);
        if (!(s < h)) continue;
        surface[k] = s;
        rho_sq[k] = r;
        cuts |= std::uint64_t{1} << k;
    }
    return cuts;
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
    if (!processor_has_avx2()) --count;
#endif
    *n = count;
    return PASSES;
}

ChordLanePass chord_lane_pass = widest_chord_lane_pass();
