// The row search of the stamp's node scan: finding the next node of a row whose height
// lies above a level, sixteen float comparisons per step with SSE2 on x86-64; the scalar
// build (KIRNEX_SCALAR_STAMP, and targets without SSE2) takes one node at a time. Both
// compare the same floats, so both find the same nodes.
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
