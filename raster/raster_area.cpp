/*
 * Plots, reads, fills, masks and coverage-composites pixels of a RasterBitmap through a
 * RasterView. Each entry point drops a null or empty bitmap and clips to the bitmap with ClipSpan
 * before touching memory. For the copy operator, weights 256, 192, 128 and 64 use whole-pixel
 * mixes from WithCopyFastPath. Every other case goes through WithPlainOperator with the integer
 * weight from RasterWeightToInt. ForEachPixel applies the chosen per-pixel function over the
 * clipped rectangle one row at a time.
 */
#include "raster/raster_area.h"

#include "raster/raster_mode.h"
#include "raster/raster_operators.h"
#include "raster/raster_view.h"

using namespace raster_ops;

namespace {

// Clips [start, start + length) to [0, limit) and returns how many leading units were cut off. Wide
// arithmetic, so that a far-off start or a huge length cannot wrap around into a bogus span; a
// length below 1 afterwards means nothing is left.
long long ClipSpan(int& start, int& length, int limit)
{
  // Example: start -3, length 10, limit 5 gives cut 3 and count 7 at first 0; 0 + 7 exceeds 5, so
  // length becomes 5 and 3 is returned.
  long long first = start, count = length, cut = 0;
  if (first < 0) cut = -first, count += first, first = 0;
  if (first + count > limit) count = limit - first;
  // A start at or past the limit is held at the limit, and its count goes below 1: start 8, length
  // 4, limit 5 leaves start 5, length 0.
  start = static_cast<int>(first < limit ? first : limit);
  length = static_cast<int>(count < 1 ? 0 : count);
  return cut;
}

// Clips (x, y, width, height) to the bitmap; false when nothing is left.
bool ClipRect(const RasterView& view, int& x, int& y, int& width, int& height)
{
  ClipSpan(x, width, view.width);
  ClipSpan(y, height, view.height);
  return width >= 1 && height >= 1;
}

template <class F>
void ForEachPixel(const RasterView& view, int x, int y, int width, int height, F f)
{
  for (int row = 0; row < height; ++row) {
    RasterPixel* p = view.Row(y + row) + x;
    for (int i = 0; i < width; ++i) p[i] = f(p[i]);
  }
}

// Calls body(mix) with the whole-pixel copy for weights 256, 192, 128 and 64, each its own type so
// the loop it runs in is compiled around it; false for any other weight.
template <class Body>
bool WithCopyFastPath(int w, Body&& body)
{
  switch (w) {
    case 256: body([](RasterPixel, RasterPixel c) { return c; }); return true;
    case 192: body([](RasterPixel p, RasterPixel c) { return MixThreeQuarters(p, c); }); return true;
    case 128: body([](RasterPixel p, RasterPixel c) { return MixHalf(p, c); }); return true;
    case 64: body([](RasterPixel p, RasterPixel c) { return MixQuarter(p, c); }); return true;
    default: return false;
  }
}

}  // namespace

void RasterBlendPixel(RasterBitmap* bitmap, int x, int y, RasterPixel colour, float weight, int mode)
{
  if (!bitmap) return;
  RasterView view(*bitmap);
  if (view.Empty() || x < 0 || y < 0 || x >= view.width || y >= view.height) return;
  RasterPixel& p = view.At(x, y);
  const int w = RasterWeightToInt(weight);
  const int op = mode & RasterModeOpMask;
  if (op == RasterOpCopy) {
    // The copy operator with one of the four fast weights is finished here; any other copy weight
    // of 0 or less draws nothing.
    if (WithCopyFastPath(w, [&](auto mix) { p = mix(p, colour); })) return;
    if (w <= 0) return;
  }
  // Other operators skip only a zero weight, so a negative weight still reaches them.
  if (w == 0) return;
  WithPlainOperator(op, [&](auto o) { p = ApplyPixel<decltype(o)>(p, colour, w); });
}

RasterPixel RasterReadPixel(RasterBitmap* bitmap, int x, int y)
{
  if (!bitmap) return 0;
  RasterView view(*bitmap);
  if (view.Empty() || x < 0 || y < 0 || x >= view.width || y >= view.height) return 0;
  return view.At(x, y);
}

void RasterFillArea(RasterBitmap* bitmap, int x, int y, int width, int height, RasterPixel colour, float weight,
                    int mode)
{
  if (!bitmap) return;
  // The colour's alpha scales the weight: alpha 128 at weight 1 gives about 0.502.
  if (mode & RasterModeUseAlpha) weight = static_cast<float>(colour >> 24) * weight * (1.0f / 255.0f);
  RasterView view(*bitmap);
  if (weight == 0.0f || view.Empty() || !ClipRect(view, x, y, width, height)) return;

  const int w = RasterWeightToInt(weight);
  const int op = mode & RasterModeOpMask;
  if (op == RasterOpCopy) {
    const bool mixed = WithCopyFastPath(w, [&](auto mix) {
      ForEachPixel(view, x, y, width, height, [mix, colour](RasterPixel p) { return mix(p, colour); });
    });
    if (mixed || w <= 0) return;
  }
  if (w == 0) return;
  // The channels are split once here, not once per pixel.
  const int r = RasterRedOf(colour), g = RasterGreenOf(colour), b = RasterBlueOf(colour);
  WithPlainOperator(op, [&](auto o) {
    using Op = decltype(o);
    ForEachPixel(view, x, y, width, height, [=](RasterPixel p) { return Op::Apply(p, r, g, b, w, w); });
  });
}

void RasterMaskArea(RasterBitmap* bitmap, int x, int y, int width, int height, RasterPixel andMask,
                    RasterPixel orValue)
{
  if (!bitmap) return;
  RasterView view(*bitmap);
  if (view.Empty() || !ClipRect(view, x, y, width, height)) return;
  ForEachPixel(view, x, y, width, height, [andMask, orValue](RasterPixel p) { return (p & andMask) | orValue; });
}

void RasterCompositeCoverage(RasterBitmap* bitmap, int x, int y, RasterPixel colour, const uint8_t* coverage,
                             int maskWidth, int maskHeight, float weight, int mode)
{
  if (!bitmap || !coverage) return;
  RasterView view(*bitmap);
  if (view.Empty()) return;
  int width = maskWidth, height = maskHeight;
  // The cut counts say where the visible part starts in the mask: x = -2 skips its first 2
  // columns.
  const long long skipColumns = ClipSpan(x, width, view.width), skipRows = ClipSpan(y, height, view.height);
  if (width < 1 || height < 1) return;

  const int w = RasterWeightToInt(weight);
  const int op = mode & RasterModeOpMask;
  if (w == 0 || (op == RasterOpCopy && w <= 0)) return;
  WithPlainOperator(op, [&](auto o) {
    using Op = decltype(o);
    for (int row = 0; row < height; ++row) {
      // Rows of the mask step by the unclipped maskWidth, because the mask itself is not clipped.
      const uint8_t* c = coverage + static_cast<ptrdiff_t>((skipRows + row) * maskWidth + skipColumns);
      RasterPixel* p = view.Row(y + row) + x;
      // Coverage scales the weight: w 256 with coverage 128 applies 128, and zero coverage leaves
      // the pixel untouched.
      for (int i = 0; i < width; ++i)
        if (c[i] != 0) p[i] = ApplyPixel<Op>(p[i], colour, w * c[i] / 256);
    }
  });
}
