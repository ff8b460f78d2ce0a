// Integer conversions and sums of the per-call setup that saturate instead of overflowing: a
// position or size far outside any bitmap stays far outside rather than wrapping round to a small
// (or undefined) value. Internal to the library.
#pragma once

#include <cstdint>

// trunc(v) held inside [-limit, limit]; NaN gives -limit, which lies outside everything as well.
inline int32_t RasterTruncSaturated(double v, double limit = 2147483647.0)
{
  if (v >= limit) return static_cast<int32_t>(limit);
  if (!(v > -limit)) return static_cast<int32_t>(-limit);
  return static_cast<int32_t>(v);
}

// a + b held inside the int32 range.
inline int32_t RasterAddSaturated(int32_t a, int32_t b)
{
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : sum));
}

// -v held inside the int32 range.
inline int32_t RasterNegateSaturated(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }
