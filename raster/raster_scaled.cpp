/*
 * Composites a source bitmap into a destination rectangle, scaled, mirrored or rotated, by walking
 * one 16.16 fixed-point source position per destination pixel. RasterCompositeScaled hands
 * same-size requests to RasterComposite; otherwise it turns negative sizes into mirrored walks,
 * clips the rectangle to the destination, trims it to the source, and then runs either a direct
 * nearest copy or ScaledRows with a box, bilinear or nearest sampler inside the operator
 * WithBlitOperator picks. RasterCompositeRotated builds column and row step vectors from the angle
 * and scales and samples every clipped destination pixel. A destination pixel is written only when
 * the sampler's At returns true for its position.
 */
#include "raster/raster_scaled.h"

#include <cmath>
#include <cstdint>

#include "raster/raster_blit.h"
#include "raster/raster_mode.h"
#include "raster/raster_numeric.h"
#include "raster/raster_operators.h"
#include "raster/raster_sampling.h"
#include "raster/raster_view.h"

using namespace raster_ops;
using namespace raster_sampling;

namespace {

// Within 0.03 of the nearest integer: 2.98 gives floor(3.48) = 3, a difference of 0.02, so it
// counts.
bool NearInteger(float v) { return std::fabs(v - std::floor(v + 0.5f)) <= 0.03f; }

// The sampling choice sits in bits 8 to 15 of the mode.
bool WantsBilinear(int mode) { return (mode & 0xFF00) == RasterModeBilinear; }

// Positions advance with wrap-around arithmetic: a position far outside the source only fails its
// bounds test.
int32_t Advance(int32_t p, int32_t step, int count)
{
  return static_cast<int32_t>(static_cast<uint32_t>(p) + static_cast<uint32_t>(step) * static_cast<uint32_t>(count));
}

// One destination row and column walk of a scaled blit.
struct ScaledWalk {
  // Destination origin and the number of columns and rows to write.
  int dx, dy, width, height;
  // Source position of the first pixel and the source distance per destination pixel, in 1/65536
  // pixel.
  int32_t startX, startY, stepX, stepY;
};

template <class Op, class Sampler>
void ScaledRows(const RasterView& dst, const RasterView& src, const Bounds& bounds, const ScaledWalk& walk,
                const Sampler& sampler, int w)
{
  // Each row's position comes from its index, so rows carry no running state between them.
  for (int j = 0; j < walk.height; ++j) {
    const int32_t py = Advance(walk.startY, walk.stepY, j);
    RasterPixel* d = dst.Row(walk.dy + j) + walk.dx;
    int32_t px = walk.startX;
    for (int i = 0; i < walk.width; ++i, px = Advance(px, walk.stepX, 1)) {
      Sample s;
      if (sampler.At(src, bounds, px, py, s)) d[i] = Op::Apply(d[i], s.r, s.g, s.b, s.a, w);
    }
  }
}

// Nearest-neighbour copies at weight 1 and 1/2 on whole pixels.
template <bool kHalf>
void ScaledNearestCopy(const RasterView& dst, const RasterView& src, const Bounds& bounds, const ScaledWalk& walk)
{
  for (int j = 0; j < walk.height; ++j) {
    // Integer part of the row position; rows outside [0, bounds.bottom) are skipped rather than
    // read.
    const int r = Advance(walk.startY, walk.stepY, j) / 65536;
    if (r < 0 || r >= bounds.bottom) continue;
    const RasterPixel* s = src.Row(r);
    RasterPixel* d = dst.Row(walk.dy + j) + walk.dx;
    int32_t px = walk.startX;
    for (int i = 0; i < walk.width; ++i, px = Advance(px, walk.stepX, 1)) {
      const int c = px / 65536;
      if (c < 0 || c >= bounds.right) continue;
      // At half weight the source and destination pixels are mixed; otherwise the source is stored
      // as is.
      d[i] = kHalf ? MixHalf(s[c], d[i]) : s[c];
    }
  }
}

// Ceiling clamped to [0, cap]: 10.2 with cap 8 gives 8, and -3.5 gives 0.
int CeilToInt(float v, int cap)
{
  const float c = std::ceil(v);
  return c >= static_cast<float>(cap) ? cap : (c <= 0.0f ? 0 : static_cast<int>(c));
}

}  // namespace

void RasterCompositeScaled(RasterBitmap* dst, RasterBitmap* src, int dstx, int dsty, int dstw, int dsth, float srcx,
                           float srcy, float srcw, float srch, float weight, int mode)
{
  // A zero size or weight draws nothing.
  if (!dst || !src || dstw == 0 || dsth == 0 || weight == 0.0f) return;

  // A same-size request is an unscaled blit; with bilinear sampling only a near-integer origin
  // qualifies, since a fractional one would blend neighbours.
  if (std::fabs(srcw - static_cast<float>(dstw)) < 0.001f && std::fabs(srch - static_cast<float>(dsth)) < 0.001f &&
      (!WantsBilinear(mode) || (NearInteger(srcx) && NearInteger(srcy)))) {
    RasterRect r;
    // Adding 0.5 before truncating rounds a positive origin to nearest: 3.98 becomes 4.
    r.left = RasterTruncSaturated(srcx + 0.5f);
    r.top = RasterTruncSaturated(srcy + 0.5f);
    r.right = RasterAddSaturated(r.left, dstw);
    r.bottom = RasterAddSaturated(r.top, dsth);
    RasterComposite(dst, src, dstx, dsty, &r, weight, mode);
    return;
  }

  // A negative size is made positive and its origin moved to the other end: dstx 10 with dstw -4
  // becomes dstx 6, dstw 4, and the source origin moves to its far edge with a negative extent, so
  // the steps run backwards.
  const bool mirrorX = dstw < 0, mirrorY = dsth < 0;
  if (mirrorX) dstw = RasterNegateSaturated(dstw), dstx = RasterAddSaturated(dstx, -dstw), srcx += srcw, srcw = -srcw;
  if (mirrorY) dsth = RasterNegateSaturated(dsth), dsty = RasterAddSaturated(dsty, -dsth), srcy += srch, srch = -srch;

  // Source pixels per destination pixel on each axis.
  const double dsdx = srcw / static_cast<float>(dstw);
  const double dtdy = srch / static_cast<float>(dsth);

  const int dstWidth = dst->Width(), dstHeight = dst->Height();
  // Columns left of the destination are dropped and the source origin advanced past them: dstx -3
  // with dsdx 2 adds 6 to srcx and takes 3 from dstw.
  if (dstx < 0) srcx = static_cast<float>(srcx - dstx * dsdx), dstw += dstx, dstx = 0;
  if (dsty < 0) srcy = static_cast<float>(srcy - dsty * dtdy), dsth += dsty, dsty = 0;
  if (dstw > dstWidth - dstx) dstw = dstWidth - dstx;
  if (dsth > dstHeight - dsty) dsth = dstHeight - dsty;
  if (dstw < 1 || dsth < 1) return;

  ScaledWalk walk;
  // Steps in 1/65536 pixel.
  walk.stepX = RasterTruncSaturated(dsdx * 65536.0);
  walk.stepY = RasterTruncSaturated(dtdy * 65536.0);
  // A mirrored axis starts one step in from the rectangle's far edge, so the mirrored image is the
  // unmirrored one reversed rather than shifted by a pixel off the source.
  walk.startX = RasterTruncSaturated((mirrorX ? static_cast<float>(srcx + dsdx) : srcx) * 65536.0f);
  walk.startY = RasterTruncSaturated((mirrorY ? static_cast<float>(srcy + dtdy) : srcy) * 65536.0f);

  const int srcWidth = src->Width(), srcHeight = src->Height();
  // Trim to the source (positive steps only): skip columns that would sample left of it, and end
  // before samples at its last column or beyond.
  const auto trim = [](int& d, int& size, int32_t& start, int32_t step, int sourceSize) {
    // Negative steps come from mirroring and are left to the per-pixel bounds tests.
    if (step <= 0) return;
    if (start < 0) {
      // Columns to skip, ceil(-start / step): start -100000 with step 65536 gives 2, leaving start
      // 31072.
      const int64_t n = (static_cast<int64_t>(step) - start - 1) / step;
      if (n >= size) {
        size = 0;
        return;
      }
      d += static_cast<int>(n), size -= static_cast<int>(n), start = static_cast<int32_t>(start + n * step);
    }
    const int64_t last = start + static_cast<int64_t>(size - 1) * step;
    if (last / 65536 >= sourceSize) {
      // With sourceSize 4, start 0 and step 65536, fit is 3, keeping samples at columns 0, 1 and
      // 2.
      const int64_t fit = (static_cast<int64_t>(sourceSize) * 65536 - start - 65536) / step;
      if (fit < size) size = static_cast<int>(fit);
    }
  };
  trim(dstx, dstw, walk.startX, walk.stepX, srcWidth);
  trim(dsty, dsth, walk.startY, walk.stepY, srcHeight);
  if (dstw < 1 || dsth < 1) return;
  const RasterView d(*dst), s(*src);
  if (d.Empty() || s.Empty()) return;
  walk.dx = dstx, walk.dy = dsty, walk.width = dstw, walk.height = dsth;

  // Sampling stops at the ceiling of the source rectangle's far edge, capped at the bitmap; on a
  // mirrored axis srcx already holds that edge and the negative extent adds nothing.
  const Bounds bounds = {0, 0, CeilToInt(srcx + (srcw > 0.0f ? srcw : 0.0f), s.width),
                         CeilToInt(srcy + (srch > 0.0f ? srch : 0.0f), s.height)};
  if (bounds.right < 1 || bounds.bottom < 1) return;

  const int w = RasterWeightToInt(weight);
  // With no operator, sampling or other low mode bit set, weights 1 and 1/2 take the direct copy
  // loop.
  if ((mode & 0x1FFFF) == 0 && (w == 256 || w == 128)) {
    if (w == 256)
      ScaledNearestCopy<false>(d, s, bounds, walk);
    else
      ScaledNearestCopy<true>(d, s, bounds, walk);
    return;
  }

  const bool bilinear = WantsBilinear(mode);
  WithBlitOperator(mode, w, [&](auto o) {
    using Op = decltype(o);
    // Shrinking by 1.7 or more on both axes averages a box, of size 1 while the larger step is at
    // most three source pixels (0x30000) and 2 beyond that.
    if (bilinear && dsdx >= 1.7 && dtdy >= 1.7) {
      const Box box = {(walk.stepX > walk.stepY ? walk.stepX : walk.stepY) <= 0x30000 ? 1 : 2};
      ScaledRows<Op>(d, s, bounds, walk, box, w);
    } else if (bilinear) {
      ScaledRows<Op>(d, s, bounds, walk, Bilinear{}, w);
    } else {
      ScaledRows<Op>(d, s, bounds, walk, Nearest{}, w);
    }
  });
}

void RasterCompositeRotated(RasterBitmap* dst, RasterBitmap* src, int dstx, int dsty, int dstw, int dsth, float srcx,
                            float srcy, float srcw, float srch, float angle, bool clipToSource, float weight,
                            int mode, float centreOffsetX, float centreOffsetY)
{
  if (!dst || !src || dstw == 0 || dsth == 0) return;

  const int srcWidth = src->Width(), srcHeight = src->Height();
  float left = 0.0f, top = 0.0f, right = static_cast<float>(srcWidth), bottom = static_cast<float>(srcHeight);
  // Sampling is limited to the requested source rectangle within the bitmap; without the switch
  // the whole bitmap can be read.
  if (clipToSource) {
    left = srcx > 0.0f ? srcx : 0.0f;
    top = srcy > 0.0f ? srcy : 0.0f;
    right = srcx + srcw < right ? srcx + srcw : right;
    bottom = srcy + srch < bottom ? srcy + srch : bottom;
  }

  const bool mirrorX = dstw < 0, mirrorY = dsth < 0;
  if (mirrorX) dstw = RasterNegateSaturated(dstw), dstx = RasterAddSaturated(dstx, -dstw), srcx += srcw, srcw = -srcw;
  if (mirrorY) dsth = RasterNegateSaturated(dsth), dsty = RasterAddSaturated(dsty, -dsth), srcy += srch, srch = -srch;

  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float sn = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float dsdx = srcw / static_cast<float>(dstw);
  const float dtdy = srch / static_cast<float>(dsth);
  const float fw = static_cast<float>(dstw), fh = static_cast<float>(dsth);
  // Chosen so the destination rectangle's centre lands on the source rectangle's centre plus the
  // offset: at i = fw/2, j = fh/2 the walk gives srcx + srcw/2 + centreOffsetX.
  float sx0 = srcx - (0.5f * (fw * dsdx * c + fh * dsdx * sn - srcw) - centreOffsetX);
  float sy0 = srcy - (0.5f * (fh * dtdy * c - fw * dtdy * sn - srch) - centreOffsetY);
  // As in the scaled blit: a mirrored axis starts one step in, so what is turned is the source exactly
  // mirrored, not mirrored and shifted by a pixel off its edge.
  if (mirrorX) sx0 += dsdx;
  if (mirrorY) sy0 += dtdy;

  // Source movement for one destination column and for one destination row; the angle turns both.
  const float colX = dsdx * c, colY = -dtdy * sn, rowX = dsdx * sn, rowY = dtdy * c;
  // Clipping the left or top edge moves the start along the turned step vectors, not along a
  // source axis.
  if (dstx < 0) sx0 -= static_cast<float>(dstx) * colX, sy0 -= static_cast<float>(dstx) * colY, dstw += dstx, dstx = 0;
  if (dsty < 0) sx0 -= static_cast<float>(dsty) * rowX, sy0 -= static_cast<float>(dsty) * rowY, dsth += dsty, dsty = 0;
  const int dstWidth = dst->Width(), dstHeight = dst->Height();
  if (dstw > dstWidth - dstx) dstw = dstWidth - dstx;
  if (dsth > dstHeight - dsty) dsth = dstHeight - dsty;
  if (dstw < 1 || dsth < 1) return;
  const RasterView d(*dst), s(*src);
  if (d.Empty() || s.Empty()) return;

  const auto fixed = [](double v) { return RasterTruncSaturated(v * 65536.0); };
  const int32_t startX = RasterTruncSaturated(sx0 * 65536.0f), startY = RasterTruncSaturated(sy0 * 65536.0f);
  const int32_t colStepX = fixed(colX), colStepY = fixed(colY), rowStepX = fixed(rowX), rowStepY = fixed(rowY);
  // Bounds are truncated and clamped to [0, size].
  const auto bound = [](float v, int size) { return v <= 0.0f ? 0 : (v >= static_cast<float>(size) ? size : static_cast<int>(v)); };
  const Bounds bounds = {bound(left, s.width), bound(top, s.height), bound(right, s.width), bound(bottom, s.height)};

  const int w = RasterWeightToInt(weight);
  const bool bilinear = WantsBilinear(mode);
  WithBlitOperator(mode, w, [&](auto o) {
    using Op = decltype(o);
    const auto rows = [&](const auto& sampler) {
      for (int j = 0; j < dsth; ++j) {
        // Each row starts from its index times the row step, then steps column by column along
        // both source axes.
        int32_t px = Advance(startX, rowStepX, j), py = Advance(startY, rowStepY, j);
        RasterPixel* out = d.Row(dsty + j) + dstx;
        for (int i = 0; i < dstw; ++i, px = Advance(px, colStepX, 1), py = Advance(py, colStepY, 1)) {
          Sample sample;
          if (sampler.At(s, bounds, px, py, sample))
            out[i] = Op::Apply(out[i], sample.r, sample.g, sample.b, sample.a, w);
        }
      }
    };
    // Box sampling is not used here; shrinking still samples bilinear or nearest.
    if (bilinear)
      rows(Bilinear{});
    else
      rows(Nearest{});
  });
}
