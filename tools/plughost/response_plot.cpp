/*
 * Draws a frequency response curve into a fixed 1000 by 560 bitmap and writes it as a PNG.
 * WriteResponsePlot sizes the dB range from the curve, then draws in layers: background, plot
 * area, grid, one or two gain curves, frame, titles and, for two channels, a legend. Axes maps
 * hertz to a log-scaled x and decibels to a clamped linear y inside fixed margins. Plot wraps a
 * memory bitmap and a font so every fill, line and text uses copy mode. Later draws cover earlier
 * ones, so the grid lies under the curves and the frame over them.
 */
#include "response_plot.h"

#include "plot_text.h"
#include "png_writer.h"
#include "response_measure.h"

#include "raster/raster_area.h"
#include "raster/raster_mem_bitmap.h"
#include "raster/raster_mode.h"
#include "raster/raster_stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Canvas size and margins in pixels. The plot area is what the margins leave: x from 72 to 976 and
// y from 62 to 502.
constexpr int kWidth = 1000, kHeight = 560;
constexpr int kLeft = 72, kRight = 24, kTop = 62, kBottom = 58;
constexpr int kRasterCopy = RasterOpCopy;

constexpr RasterPixel kBackground = 0xFFFFFFFF;
constexpr RasterPixel kPlotArea = 0xFFFAFAFA;
constexpr RasterPixel kMinorGrid = 0xFFE6E6E6;
constexpr RasterPixel kMajorGrid = 0xFFC4C4C4;
constexpr RasterPixel kZeroLine = 0xFF8A8A8A;
constexpr RasterPixel kFrame = 0xFF606060;
constexpr RasterPixel kText = 0xFF303030;
constexpr RasterPixel kCurves[] = {0xFF1F5FBF, 0xFFD9731A};

// Maps a frequency range and a dB range symmetric about 0 onto the plot area. X needs lowHz above
// 0 and highHz different from lowHz, since both go into log10 ratios.
struct Axes {
  double lowHz, highHz, topDb;
  int x0() const { return kLeft; }
  int x1() const { return kWidth - kRight; }
  int y0() const { return kTop; }
  int y1() const { return kHeight - kBottom; }
  int X(double hz) const
  {
    // Example: with lowHz 10 and highHz 24000, 1 kHz gives t = 2 / 3.380 = 0.592, so x = 72 +
    // round(0.592 * 904) = 607. Frequencies below lowHz are not clamped and land left of x0.
    double t = std::log10(hz / lowHz) / std::log10(highHz / lowHz);
    return x0() + static_cast<int>(std::lround(t * (x1() - x0())));
  }
  int Y(double db) const
  {
    // Gains beyond ±topDb stick to the top or bottom edge. Example: with topDb 12, -3 dB gives t =
    // 15 / 24 = 0.625, so y = 62 + round(0.625 * 440) = 337.
    double t = (topDb - std::clamp(db, -topDb, topDb)) / (2.0 * topDb);
    return y0() + static_cast<int>(std::lround(t * (y1() - y0())));
  }
};

// Grid spacing for a half-range: ±6 or ±12 use 3 dB steps, ±18 to ±30 use 6 dB, and larger ranges
// use 12 dB, which keeps the count at 5 to 11 lines.
double DbStep(double topDb) { return topDb <= 12.0 ? 3.0 : topDb <= 30.0 ? 6.0 : 12.0; }

// Half-range of the dB axis: the largest absolute gain across all channels, capped at 60, plus 1
// dB of room, rounded up to a multiple of the step for that size and clamped to 6..60. The result
// is always a multiple of DbStep of itself, so DrawGrid's lines land exactly on ±topDb.
double TopDb(const ResponseCurve& curve)
{
  double largest = 0.0;
  for (const auto& channel : curve.gainDb)
    for (double db : channel)
      largest = std::max(largest, std::fabs(db));
  largest = std::min(largest, 60.0);
  double step = DbStep(largest + 1.0);
  // Example: a peak of 10.2 dB gives 11.2, step 3, and ceil(3.73) * 3 = 12. A flat or empty curve
  // gives 1, which rounds to 3 and is clamped up to 6.
  return std::clamp(std::ceil((largest + 1.0) / step) * step, 6.0, 60.0);
}

// %g drops trailing zeros, so 2000 becomes "2k", 20000 becomes "20k" and 500 stays "500".
std::string FrequencyLabel(double hz)
{
  char text[16];
  if (hz >= 1000.0)
    std::snprintf(text, sizeof text, "%gk", hz / 1000.0);
  else
    std::snprintf(text, sizeof text, "%g", hz);
  return text;
}

// Positive values get an explicit plus sign; 0 prints as "0" and -6 as "-6".
std::string DbLabel(double db)
{
  char text[16];
  std::snprintf(text, sizeof text, db > 0 ? "+%g" : "%g", db);
  return text;
}

// Owns the bitmap the plot is drawn into and the font used for all labels. When the font could not
// be opened, Text draws nothing and the rest of the plot is still drawn.
class Plot {
public:
  Plot() : mBitmap(kWidth, kHeight, 4), mFont(PlotFont::Open()) {}

  RasterBitmap& Bitmap() { return mBitmap; }

  void Fill(int x, int y, int w, int h, RasterPixel colour)
  {
    RasterFillArea(&mBitmap, x, y, w, h, colour, 1.0f, kRasterCopy);
  }
  void Line(int x1, int y1, int x2, int y2, RasterPixel colour, bool antialias = false)
  {
    RasterStrokeLine(&mBitmap, x1, y1, x2, y2, colour, 1.0f, kRasterCopy, antialias);
  }

  // Text placed by an anchor: align -1 left, 0 centred, 1 right of x; y is the vertical centre.
  // Text wider than maxWidth is set smaller until it fits (down to a legible minimum).
  void Text(const std::string& text, int x, int y, int align, int size, bool upward = false, int maxWidth = kWidth)
  {
    if (!mFont)
      return;
    constexpr int kSmallest = 9;
    TextMask mask = mFont->Render(text, size);
    // Each retry renders again one size smaller. Shrinking stops at 9 points even if the text is
    // still too wide.
    while (mask.width > maxWidth && size > kSmallest)
      mask = mFont->Render(text, --size);
    // Rotation happens after sizing, so maxWidth limits the unrotated text length.
    if (upward)
      mask = RotateQuarterTurn(mask);
    if (mask.width < 1 || mask.height < 1)
      return;
    // Example: centred text 40 pixels wide at x = 500 starts at left = 480.
    int left = align < 0 ? x : align == 0 ? x - mask.width / 2 : x - mask.width;
    int top = y - mask.height / 2;
    RasterCompositeCoverage(&mBitmap, left, top, kText, mask.coverage.data(), mask.width, mask.height, 1.0f,
                            kRasterCopy);
  }

private:
  RasterMemBitmap mBitmap;
  std::unique_ptr<PlotFont> mFont;
};

void DrawGrid(Plot& plot, const Axes& axes)
{
  // Frequency lines at 1..9 times each power of ten, the decades darker; 1, 2 and 5 labelled.
  for (double decade = 10.0; decade < axes.highHz; decade *= 10.0)
    for (int m = 1; m <= 9; ++m) {
      const double hz = decade * m;
      // Multiples that fall outside the range are skipped. With highHz 24000, the last decade is
      // 10000, and of its multiples only 10k and 20k are drawn.
      if (hz < axes.lowHz || hz > axes.highHz)
        continue;
      const int x = axes.X(hz);
      const bool labelled = m == 1 || m == 2 || m == 5;
      plot.Line(x, axes.y0(), x, axes.y1(), m == 1 ? kMajorGrid : kMinorGrid);
      if (labelled)
        plot.Text(FrequencyLabel(hz), x, axes.y1() + 14, 0, 13);
    }
  const double step = DbStep(axes.topDb);
  // The 1e-9 allowance keeps the +topDb line despite floating accumulation. Because -topDb and the
  // step are whole numbers, 0 is reached exactly and the exact comparison below finds it.
  for (double db = -axes.topDb; db <= axes.topDb + 1e-9; db += step) {
    const int y = axes.Y(db);
    plot.Line(axes.x0(), y, axes.x1(), y, db == 0.0 ? kZeroLine : kMajorGrid);
    plot.Text(DbLabel(db), axes.x0() - 8, y, 1, 13);
  }
}

// Joins consecutive points with two-pixel antialiased segments. A curve with fewer than two
// frequencies draws nothing, and gains must have an entry for every frequency.
void DrawCurve(Plot& plot, const Axes& axes, const ResponseCurve& curve, const std::vector<double>& gains,
               RasterPixel colour)
{
  for (std::size_t k = 1; k < curve.frequencies.size(); ++k) {
    const int xa = axes.X(curve.frequencies[k - 1]), xb = axes.X(curve.frequencies[k]);
    const int ya = axes.Y(gains[k - 1]), yb = axes.Y(gains[k]);
    // Two pixels thick: the segment and its copy one row up.
    plot.Line(xa, ya, xb, yb, colour, true);
    plot.Line(xa, ya - 1, xb, yb - 1, colour, true);
  }
}

// Compares only the first two channels, point by point, with a 0.01 dB tolerance. A single-channel
// curve counts as not differing.
bool ChannelsDiffer(const ResponseCurve& curve)
{
  if (curve.gainDb.size() < 2)
    return false;
  for (std::size_t k = 0; k < curve.frequencies.size(); ++k)
    if (std::fabs(curve.gainDb[0][k] - curve.gainDb[1][k]) > 0.01)
      return true;
  return false;
}

}  // namespace

void WriteResponsePlot(const PendingFile& file, const ResponseCurve& curve, const std::string& title,
                       const std::string& subtitle)
{
  Plot plot;
  // The x axis runs from kResponseLowestHz to half the sample rate.
  const Axes axes{kResponseLowestHz, curve.sampleRate / 2.0, TopDb(curve)};
  plot.Fill(0, 0, kWidth, kHeight, kBackground);
  plot.Fill(axes.x0(), axes.y0(), axes.x1() - axes.x0(), axes.y1() - axes.y0(), kPlotArea);
  DrawGrid(plot, axes);

  const bool both = ChannelsDiffer(curve);
  if (!curve.gainDb.empty()) {
    // The second channel is drawn first so the first channel lies on top where the two meet.
    if (both)
      DrawCurve(plot, axes, curve, curve.gainDb[1], kCurves[1]);
    DrawCurve(plot, axes, curve, curve.gainDb[0], kCurves[0]);
  }

  // The frame last, so that curves at the limits do not cover it.
  plot.Line(axes.x0(), axes.y0(), axes.x1(), axes.y0(), kFrame);
  plot.Line(axes.x0(), axes.y1(), axes.x1(), axes.y1(), kFrame);
  plot.Line(axes.x0(), axes.y0(), axes.x0(), axes.y1(), kFrame);
  plot.Line(axes.x1(), axes.y0(), axes.x1(), axes.y1(), kFrame);

  plot.Text(title, kWidth / 2, 18, 0, 16);
  plot.Text(subtitle, kWidth / 2, 40, 0, 13, false, kWidth - 20);
  plot.Text("Frequency (Hz)", (axes.x0() + axes.x1()) / 2, kHeight - 16, 0, 14);
  plot.Text("Gain (dB)", 18, (axes.y0() + axes.y1()) / 2, 0, 14, true);
  if (both) {
    // Legend in the top right of the plot area: a 14 by 2 colour swatch sits 20 pixels left of
    // each label.
    plot.Text("out 1", axes.x1() - 80, axes.y0() + 14, -1, 13);
    plot.Fill(axes.x1() - 100, axes.y0() + 13, 14, 2, kCurves[0]);
    plot.Text("out 2", axes.x1() - 80, axes.y0() + 32, -1, 13);
    plot.Fill(axes.x1() - 100, axes.y0() + 31, 14, 2, kCurves[1]);
  }
  WritePng(file, plot.Bitmap());
}
