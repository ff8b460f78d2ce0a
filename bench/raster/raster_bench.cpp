// Editor-sized drawing against memcpy of the same bytes in the same run. After the usual table the
// program prints each drawing benchmark's time as a multiple of its memcpy baseline (CPU time, the
// median when repetitions are asked for), which stays comparable on a shared, noisy machine.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "raster/raster_area.h"
#include "raster/raster_blit.h"
#include "raster/raster_mem_bitmap.h"
#include "raster/raster_mode.h"
#include "raster/raster_scaled.h"

namespace {

// One canvas copy moves 800 * 478 * 4 = 1,529,440 bytes, the size the full-canvas memcpy baseline
// uses.
constexpr int kCanvasWidth = 800, kCanvasHeight = 478;
// At (i % 24) * 33 and (i / 24) * 50, frame 215 lands at x 759, y 400, so all 216 frames of 30 x
// 30 lie inside the 800 x 478 canvas.
constexpr int kFrame = 30, kFrameCount = 216;

void Pattern(RasterMemBitmap& bitmap)
{
  // A linear congruential sequence from a fixed seed, so every run draws the same pixels. Only the
  // first Width() pixels of each row are written.
  unsigned v = 12345;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Bits()[y * bitmap.RowSpan() + x] = (v = v * 1664525u + 1013904223u);
}

// A knob-like frame: opaque disk, transparent corners, a soft edge.
void Disk(RasterMemBitmap& frame)
{
  // For a 30-pixel frame, c is 14.5 and r is 14.
  const float c = (frame.Width() - 1) / 2.0f, r = frame.Width() / 2.0f - 1.0f;
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const float d = std::hypot(x - c, y - c);
      // Alpha is 1 inside r - 1, 0 beyond r, and a linear ramp between. For example, d = 13.5 with
      // r = 14 gives 0.5, stored as 127.
      const float a = d < r - 1.0f ? 1.0f : (d > r ? 0.0f : r - d);
      // Alpha goes in the top byte. The colour bytes are x * 8 and y * 8, at most 232 for a
      // 30-pixel frame, plus 0x40.
      frame.Bits()[y * frame.RowSpan() + x] =
          (static_cast<RasterPixel>(a * 255.0f) << 24) | static_cast<RasterPixel>((x * 8) << 16 | (y * 8) << 8 | 0x40);
    }
}

void Memcpy(benchmark::State& state, size_t bytes)
{
  // Two distinct buffers, so every iteration really reads one and writes the other.
  std::vector<char> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    // DoNotOptimize and ClobberMemory keep the compiler from dropping or merging the copies.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_OpaqueCopy800x478(benchmark::State& state)
{
  RasterMemBitmap src(kCanvasWidth, kCanvasHeight, 4), dst(kCanvasWidth, kCanvasHeight, 4);
  Pattern(src);
  for (auto _ : state) {
    RasterComposite(&dst, &src, 0, 0, nullptr, 1.0f, 0);
    benchmark::ClobberMemory();
  }
  // Setting bytes processed gives this row a throughput figure comparable with its memcpy
  // baseline.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kCanvasWidth * kCanvasHeight * 4);
}
void BM_Memcpy800x478(benchmark::State& state) { Memcpy(state, kCanvasWidth * kCanvasHeight * 4); }

void BM_AlphaBlits216x30x30(benchmark::State& state)
{
  RasterMemBitmap canvas(kCanvasWidth, kCanvasHeight, 4), frame(kFrame, kFrame, 4);
  Pattern(canvas);
  Disk(frame);
  for (auto _ : state) {
    for (int i = 0; i < kFrameCount; ++i)
      RasterComposite(&canvas, &frame, (i % 24) * 33, (i / 24) * 50, nullptr, 1.0f, RasterModeUseAlpha);
    benchmark::ClobberMemory();
  }
}
// 216 * 30 * 30 * 4 = 777,600 bytes, the frame pixels drawn per iteration rather than the whole
// canvas.
void BM_Memcpy216x30x30(benchmark::State& state) { Memcpy(state, kFrameCount * kFrame * kFrame * 4); }

void BM_BilinearRotation60x60(benchmark::State& state)
{
  RasterMemBitmap src(60, 60, 4), dst(60, 60, 4);
  Pattern(src);
  for (auto _ : state) {
    RasterCompositeRotated(&dst, &src, 0, 0, 60, 60, 0.0f, 0.0f, 60.0f, 60.0f, 0.7f, false, 1.0f, RasterModeBilinear,
                           0.0f, 0.0f);
    benchmark::ClobberMemory();
  }
}
// 14,400 bytes, one 60 x 60 image.
void BM_Memcpy60x60(benchmark::State& state) { Memcpy(state, 60 * 60 * 4); }

void BM_HalfFill800x478(benchmark::State& state)
{
  RasterMemBitmap canvas(kCanvasWidth, kCanvasHeight, 4);
  Pattern(canvas);
  for (auto _ : state) {
    // kBaselines compares this fill of the whole canvas with the full-canvas memcpy.
    RasterFillArea(&canvas, 0, 0, kCanvasWidth, kCanvasHeight, 0xFF336699, 0.5f, 0);
    benchmark::ClobberMemory();
  }
}

}  // namespace

// Registration order sets the table's order. The ratio lines follow kBaselines instead.
BENCHMARK(BM_OpaqueCopy800x478);
BENCHMARK(BM_Memcpy800x478);
BENCHMARK(BM_AlphaBlits216x30x30);
BENCHMARK(BM_Memcpy216x30x30);
BENCHMARK(BM_BilinearRotation60x60);
BENCHMARK(BM_Memcpy60x60);
BENCHMARK(BM_HalfFill800x478);

namespace {

// Each drawing benchmark and the memcpy of the same bytes.
const std::pair<const char*, const char*> kBaselines[] = {
    {"BM_OpaqueCopy800x478", "BM_Memcpy800x478"},
    {"BM_AlphaBlits216x30x30", "BM_Memcpy216x30x30"},
    {"BM_BilinearRotation60x60", "BM_Memcpy60x60"},
    {"BM_HalfFill800x478", "BM_Memcpy800x478"},
};

// Collects CPU times per benchmark while the console reporter prints the usual table, then prints
// the ratios after it.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs) {
      // Failed runs are left out, so a ratio never uses an errored measurement.
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Of the aggregates, only the median is kept. With repetitions it is appended after the
      // single runs, so it ends up last.
      if (run.run_type == Run::RT_Iteration || median)
        mCpuNanoseconds[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
    }
    // The base class still prints every run, aggregates included.
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override
  {
    // The base class finishes first, so the ratios follow the table.
    ConsoleReporter::Finalize();
    for (const auto& [name, baseline] : kBaselines) {
      const double drawing = Last(name), copy = Last(baseline);
      // A benchmark excluded by a filter has no entry, so Last returns 0 and its line is skipped.
      if (drawing <= 0.0 || copy <= 0.0) continue;
      // Nanoseconds divided by 1000 give microseconds. A drawing time of 300000 ns against a copy
      // of 100000 ns prints 3.00 x.
      std::printf("%-26s %10.1f us CPU = %7.2f x %s\n", name, drawing / 1000.0, drawing / copy, baseline);
    }
  }

private:
  // The median if repetitions were run (it is reported after the single runs), else the only run.
  double Last(const std::string& name) const
  {
    const auto it = mCpuNanoseconds.find(name);
    return it == mCpuNanoseconds.end() ? 0.0 : it->second.back();
  }

  // Keyed by function name, so every run of one benchmark collects into one vector.
  std::map<std::string, std::vector<double>> mCpuNanoseconds;
};

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  // Unknown flags end the program with status 1 before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
