// libFuzzer target for one memory decoder: PNG, or JPEG when built with FUZZ_JPEG.
// Each input is decoded into a target reused from input to input. When the decoder got as far as
// sizing the target, the input is decoded again into a bitmap of the decoder's own, and the two
// results must agree: both null, or the same size and pixels. Every pixel is compared, so the
// address sanitizer sees whether a bitmap holds the size it claims; inputs that fail before the
// sizing take the same path either way and are decoded once.
// The target refuses images above kLargestFuzzedPixels, and those are not decoded again: one of
// them can take gigabytes and seconds to fill, which would stall the run and its memory limit.
// Their handling is covered by the decoder tests.
#include "raster/decode_target.h"
#include "raster/jpeg_decoder.h"
#include "raster/png_decoder.h"
#include "raster/raster_mem_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

#ifdef FUZZ_JPEG
constexpr auto Decode = RasterDecodeJpegMemory;
#else
constexpr auto Decode = RasterDecodePngMemory;
#endif

constexpr long long kLargestFuzzedPixels = 1 << 22;

class BoundedTarget : public RasterMemBitmap
{
public:
  enum class Request { None, Accepted, Refused };

  BoundedTarget() : RasterMemBitmap(0, 0, 4) {}

  bool Resize(int width, int height) override
  {
    if (static_cast<long long>(width) * height > kLargestFuzzedPixels) {
      mRequest = Request::Refused;
      return true;
    }
    mRequest = Request::Accepted;
    return RasterMemBitmap::Resize(width, height);
  }

  // What the last decode asked of the target, if anything.
  Request TakeRequest()
  {
    const Request request = mRequest;
    mRequest = Request::None;
    return request;
  }

private:
  Request mRequest = Request::None;
};

bool SamePixels(RasterBitmap* a, RasterBitmap* b)
{
  if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
  const std::size_t rowBytes = sizeof(RasterPixel) * static_cast<std::size_t>(a->Width());
  for (int y = 0; y < a->Height(); ++y) {
    if (std::memcmp(RasterDecodedRow(a, y), RasterDecodedRow(b, y), rowBytes) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static BoundedTarget target;
  RasterBitmap* intoTarget = Decode(data, size, &target);
  if (intoTarget != nullptr && intoTarget != &target) std::abort();
  if (target.TakeRequest() != BoundedTarget::Request::Accepted) return 0;

  std::unique_ptr<RasterBitmap> own(Decode(data, size, nullptr));
  if ((intoTarget == nullptr) != (own == nullptr)) std::abort();
  if (own != nullptr && !SamePixels(own.get(), &target)) std::abort();
  return 0;
}
