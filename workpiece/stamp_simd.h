// The few lane operations of the stamp's row scan: finding the next node of a row whose
// height lies above a level (sixteen float comparisons per step), and the ball's surface
// for a group of nodes (two double lanes per step). They use SSE2 on x86-64; the scalar
// build (KIRNEX_SCALAR_STAMP, and targets without SSE2) takes one node at a time. Both
// make the same IEEE operations on every node (compare, subtract, square root, round to
// float, no fused or reordered arithmetic), so both give the same results bit for bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(KIRNEX_SCALAR_STAMP)
#include <emmintrin.h>
#define KIRNEX_STAMP_SSE2 1
#endif

// The largest float not above x: for every float h, h > x (compared as doubles) exactly
// when h > level_below(x). x is finite.
inline float level_below(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) > x) {
        // One float step toward minus infinity (from -0.0 to the negative float nearest
        // zero, from infinity to the largest float).
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        bits = f > 0.0f ? bits - 1 : bits + 1;
        std::memcpy(&f, &bits, sizeof bits);
    }
    return f;
}

// surface[k] := the ball's arc zc - sqrt(max(r_sq - rho_sq[k], 0)) rounded to float, for
// k below n (the argument of the root is never negative, so no errno is involved).
inline void ball_arc_surfaces(double zc, double r_sq, const double* rho_sq, float* surface, int n) {
    int k = 0;
#if defined(KIRNEX_STAMP_SSE2)
    const __m128d centre = _mm_set1_pd(zc);
    const __m128d radius_sq = _mm_set1_pd(r_sq);
    const __m128d zero = _mm_setzero_pd();
    for (; k + 2 <= n; k += 2) {
        // max(zero, x) keeps x unless 0 > x, as std::max(x, 0.0) does (also for -0.0).
        const __m128d x = _mm_max_pd(zero, _mm_sub_pd(radius_sq, _mm_loadu_pd(rho_sq + k)));
        const __m128 s = _mm_cvtpd_ps(_mm_sub_pd(centre, _mm_sqrt_pd(x)));
        _mm_storel_pi(reinterpret_cast<__m64*>(surface + k), s);
    }
#endif
    for (; k < n; ++k) {
        surface[k] = static_cast<float>(zc - std::sqrt(std::max(r_sq - rho_sq[k], 0.0)));
    }
}

#if defined(KIRNEX_STAMP_SSE2)

// Bit k set when heights[k] > level, for k in 0..15.
inline unsigned above_mask16(const float* heights, __m128 level) {
    const __m128 a = _mm_cmpgt_ps(_mm_loadu_ps(heights), level);
    const __m128 b = _mm_cmpgt_ps(_mm_loadu_ps(heights + 4), level);
    const __m128 c = _mm_cmpgt_ps(_mm_loadu_ps(heights + 8), level);
    const __m128 d = _mm_cmpgt_ps(_mm_loadu_ps(heights + 12), level);
    return static_cast<unsigned>(_mm_movemask_ps(a) | (_mm_movemask_ps(b) << 4) |
                                 (_mm_movemask_ps(c) << 8) | (_mm_movemask_ps(d) << 12));
}

// The first index k from `from` up to `to` (inclusive) with heights[k] > level, or to + 1.
inline int next_above_upward(const float* heights, int from, int to, float level) {
    int k = from;
    if (k <= to && heights[k] > level) return k;  // inside a run of nodes above
    const __m128 wide = _mm_set1_ps(level);
    for (++k; k + 15 <= to; k += 16) {
        const unsigned mask = above_mask16(heights + k, wide);
        if (mask != 0) return k + __builtin_ctz(mask);
    }
    for (; k <= to; ++k) {
        if (heights[k] > level) return k;
    }
    return to + 1;
}

// The first index k from `from` down to `to` (inclusive) with heights[k] > level, or to - 1.
inline int next_above_downward(const float* heights, int from, int to, float level) {
    int k = from;
    if (k >= to && heights[k] > level) return k;
    const __m128 wide = _mm_set1_ps(level);
    for (--k; k - 15 >= to; k -= 16) {
        const unsigned mask = above_mask16(heights + k - 15, wide);
        if (mask != 0) return k - 15 + (31 - __builtin_clz(mask));
    }
    for (; k >= to; --k) {
        if (heights[k] > level) return k;
    }
    return to - 1;
}

#else

inline int next_above_upward(const float* heights, int from, int to, float level) {
    for (int k = from; k <= to; ++k) {
        if (heights[k] > level) return k;
    }
    return to + 1;
}

inline int next_above_downward(const float* heights, int from, int to, float level) {
    for (int k = from; k >= to; --k) {
        if (heights[k] > level) return k;
    }
    return to - 1;
}

#endif
