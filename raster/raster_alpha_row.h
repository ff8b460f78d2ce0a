// One row of the full-strength copy with alpha: each destination pixel becomes
// raster_ops::CopyFullAlpha of itself and the source pixel, bit for bit. Sprites mix transparent,
// edge and opaque pixels along every row; a per-pixel branch on alpha mispredicts at each of those
// edges, so where SSE2 is available four pixels are computed at once and selected without branches.
// Internal to the library.
#pragma once

#include "raster/raster_operators.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define RASTER_ALPHA_ROW_SSE2 1
#endif

namespace raster_ops {

inline void CopyFullAlphaRow(RasterPixel* d, const RasterPixel* s, int count)
{
  int i = 0;
#ifdef RASTER_ALPHA_ROW_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaOne = _mm_set1_epi32(0x01000000);
  const __m128i full = _mm_set1_epi32(255);
  for (; i + 4 <= count; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    // The alpha byte moves toward A + 1; saturating makes that 255 for an opaque source, whose k is 0.
    const __m128i target = _mm_adds_epu8(src, alphaOne);
    const __m128i alpha = _mm_srli_epi32(src, 24);
    const __m128i k = _mm_sub_epi32(full, alpha);  // 255 - A, one per pixel
    const __m128i kPair = _mm_or_si128(k, _mm_slli_epi32(k, 16));
    // q((D - S) * k, 256) truncates toward zero, so it is the sign of D - S times (|D - S| * k) >> 8,
    // and |D - S| * k <= 255 * 255 fits an unsigned 16-bit lane.
    const __m128i below = _mm_subs_epu8(target, dst);  // S - D where S > D, else 0
    const __m128i above = _mm_subs_epu8(dst, target);  // D - S where D > S, else 0
    const __m128i distance = _mm_or_si128(below, above);
    const __m128i low = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(distance, zero), _mm_unpacklo_epi32(kPair, kPair)), 8);
    const __m128i high = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_unpackhi_epi8(distance, zero), _mm_unpackhi_epi32(kPair, kPair)), 8);
    const __m128i step = _mm_packus_epi16(low, high);
    const __m128i toward = _mm_cmpeq_epi8(below, zero);  // D >= S: the result rises from S
    const __m128i mixed =
        _mm_subs_epu8(_mm_adds_epu8(target, _mm_and_si128(toward, step)), _mm_andnot_si128(toward, step));
    const __m128i transparent = _mm_cmpeq_epi32(alpha, zero);
    const __m128i result = _mm_or_si128(_mm_and_si128(transparent, dst), _mm_andnot_si128(transparent, mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), result);
  }
#endif
  for (; i < count; ++i) d[i] = ApplyPixel<CopyFullAlpha>(d[i], s[i], 256);
}

}  // namespace raster_ops
