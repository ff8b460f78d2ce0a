/*
 * Copies or composites one bitmap onto another. RasterComposite clips the source rectangle and
 * destination position together, packs them into a BlitArea, then picks a row routine. Channel
 * modes copy one byte; plain full-weight copies use memmove; weight 0.5 mixes halves. Otherwise
 * WithBlitOperator chooses, and CopyFullAlpha rows go to the vector row code. RasterCompositeArea
 * and RasterCopyImage both end in RasterComposite.
 */
#include "raster/raster_blit.h"

#include <cstring>
#include <type_traits>

#include "raster/raster_alpha_row.h"
#include "raster/raster_mode.h"
#include "raster/raster_numeric.h"
#include "raster/raster_operators.h"
#include "raster/raster_view.h"

using namespace raster_ops;

namespace {

// The clipped copy of a blit: width x height pixels from (sx, sy) of the source to (dx, dy).
struct BlitArea {
  int dx, dy, sx, sy, width, height;
};

template <class F>
void ForEachRow(const RasterView& dst, const RasterView& src, const BlitArea& a, F f)
{
  for (int row = 0; row < a.height; ++row) f(dst.Row(a.dy + row) + a.dx, src.Row(a.sy + row) + a.sx);
}

void CopyRows(const RasterView& dst, const RasterView& src, const BlitArea& a)
{
  const size_t bytes = static_cast<size_t>(a.width) * sizeof(RasterPixel);
  ForEachRow(dst, src, a, [bytes](RasterPixel* d, const RasterPixel* s) { std::memmove(d, s, bytes); });
}

template <class Op>
void CompositeRows(const RasterView& dst, const RasterView& src, const BlitArea& a, int w)
{
  const int width = a.width;
  // CopyFullAlpha gives the same result as ApplyPixel, four pixels at a time where SSE2 is
  // available; other operators go pixel by pixel.
  if constexpr (std::is_same_v<Op, CopyFullAlpha>) {
    ForEachRow(dst, src, a, [width](RasterPixel* d, const RasterPixel* s) { CopyFullAlphaRow(d, s, width); });
  } else {
    ForEachRow(dst, src, a, [width, w](RasterPixel* d, const RasterPixel* s) {
      for (int i = 0; i < width; ++i) d[i] = ApplyPixel<Op>(d[i], s[i], w);
    });
  }
}

void CopyChannel(const RasterView& dst, const RasterView& src, const BlitArea& a, int mode)
{
  // Bits 0-1 pick the source byte and bits 2-3 the destination byte: low bits 0b0111 copy bits
  // 24-31 into bits 8-15.
  const int from = (mode & 3) * 8, to = ((mode >> 2) & 3) * 8;
  // Only the destination byte is cleared; the other three are kept.
  const RasterPixel keep = ~(0xFFu << to);
  const int width = a.width;
  ForEachRow(dst, src, a, [=](RasterPixel* d, const RasterPixel* s) {
    for (int i = 0; i < width; ++i) d[i] = (d[i] & keep) | (((s[i] >> from) & 0xFFu) << to);
  });
}

}  // namespace

void RasterComposite(RasterBitmap* dst, RasterBitmap* src, int dstx, int dsty, const RasterRect* sourceRect,
                     float weight, int mode)
{
  if (!dst || !src || weight == 0.0f) return;
  // Clipped in wide arithmetic so that far-off positions or rectangles cannot wrap around.
  const long long srcWidth = src->Width(), srcHeight = src->Height();
  long long x = dstx, y = dsty, left = 0, top = 0, right = srcWidth, bottom = srcHeight;
  if (sourceRect) {
    left = sourceRect->left, top = sourceRect->top, right = sourceRect->right, bottom = sourceRect->bottom;
    // A negative rectangle edge moves the destination by the amount cut: left -3 at dstx 2 becomes
    // left 0 at x 5.
    if (left < 0) x -= left, left = 0;
    if (top < 0) y -= top, top = 0;
    if (right > srcWidth) right = srcWidth;
    if (bottom > srcHeight) bottom = srcHeight;
  }
  const long long dstWidth = dst->Width(), dstHeight = dst->Height();
  // Example: dstx -5, a 20-wide source, a 10-wide destination: left 5, x 0, then right is cut from
  // 20 to 15, copying columns 5 to 14.
  if (x < 0) left -= x, x = 0;
  if (y < 0) top -= y, y = 0;
  if (right - left + x > dstWidth) right = dstWidth - x + left;
  if (bottom - top + y > dstHeight) bottom = dstHeight - y + top;
  if (right <= left || bottom <= top) return;

  const RasterView d(*dst), s(*src);
  // Views are checked only after clipping; a bitmap without pixels draws nothing.
  if (d.Empty() || s.Empty()) return;
  const BlitArea area = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(left), static_cast<int>(top),
                         static_cast<int>(right - left), static_cast<int>(bottom - top)};

  const int op = mode & RasterModeOpMask;
  // Channel copies ignore the weight.
  if (op >= RasterModeChannel) {
    CopyChannel(d, s, area, mode);
    return;
  }
  // With these bits clear, weight 1 is a straight row copy and 0.5 an even mix; any other weight
  // falls through to the operator.
  if ((mode & 0x100FF) == 0) {
    if (weight == 1.0f) {
      CopyRows(d, s, area);
      return;
    }
    if (weight == 0.5f) {
      const int width = area.width;
      ForEachRow(d, s, area, [width](RasterPixel* dp, const RasterPixel* sp) {
        for (int i = 0; i < width; ++i) dp[i] = MixHalf(sp[i], dp[i]);
      });
      return;
    }
  }
  const int w = RasterWeightToInt(weight);
  WithBlitOperator(mode, w, [&](auto o) {
    using Op = decltype(o);
    // A Store operator copies rows whole, like the weight 1 shortcut.
    if constexpr (std::is_same_v<Op, Store>)
      CopyRows(d, s, area);
    else
      CompositeRows<Op>(d, s, area, w);
  });
}

void RasterCompositeArea(RasterBitmap* dst, RasterBitmap* src, int dstx, int dsty, int srcx, int srcy, int width,
                         int height, float weight, int mode)
{
  // The far edges saturate rather than wrap, so a huge width still means "to the source's edge".
  const RasterRect r = {srcx, srcy, RasterAddSaturated(srcx, width), RasterAddSaturated(srcy, height)};
  RasterComposite(dst, src, dstx, dsty, &r, weight, mode);
}

void RasterCopyImage(RasterBitmap* dst, RasterBitmap* src)
{
  if (!dst || !src) return;
  // The destination is resized first, so the copy is not clipped to its old size.
  dst->Resize(src->Width(), src->Height());
  RasterComposite(dst, src, 0, 0, nullptr, 1.0f, 0);
}
