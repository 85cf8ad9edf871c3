// Arithmetic on 16-bit lanes shared by the renderer's SSE2 paths, which the browser build
// compiles to 128-bit wasm SIMD through emscripten's SSE2 headers. Where an SSE2 instruction
// has no single wasm counterpart, the wasm build uses an equal sequence of cheaper ones.
// Header only; no state.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace engine::software {

// (x * k) / 255 rounded, in each 16-bit lane (x, k at most 255): pixman's MUL_UN8.
inline __m128i mul255Lanes(__m128i x, __m128i k) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(0x80));
#if defined(__wasm_simd128__)
    // (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t; wasm has no high multiply.
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
#else
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
#endif
}

// Each pixel's alpha (lanes 3 and 7) in all four lanes of its pixel.
inline __m128i alphaLanes(__m128i x) {
#if defined(__wasm_simd128__)
    return wasm_i16x8_shuffle(x, x, 3, 3, 3, 3, 7, 7, 7, 7);
#else
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff);
#endif
}

// The low and high halves' lanes side by side: 0, 4, 1, 5, 2, 6, 3, 7.
inline __m128i pairHalvesLanes(__m128i x) {
#if defined(__wasm_simd128__)
    return wasm_i16x8_shuffle(x, x, 0, 4, 1, 5, 2, 6, 3, 7);
#else
    return _mm_unpacklo_epi16(x, _mm_srli_si128(x, 8));
#endif
}

}  // namespace engine::software

#endif
