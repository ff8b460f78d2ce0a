/*
 * Copies a raster bitmap into a packed, top-down buffer of blue, green, red, alpha pixels. It
 * hands that buffer to libpng's simplified write interface, writing to the pending file's
 * temporary name. libpng errors come back in the image's message, which is reported against the
 * final path.
 */
#include "png_writer.h"

#include "host_error.h"
#include "pending_file.h"
#include "raster/raster_bitmap.h"

#include <png.h>

#include <cstring>
#include <vector>

void WritePng(const PendingFile& file, RasterBitmap& bitmap)
{
  const std::string& path = file.FinalPath();
  const int width = bitmap.Width(), height = bitmap.Height();
  if (!bitmap.Bits() || width < 1 || height < 1)
    throw HostError("cannot write " + path + ": the image is empty");

  // Our pixels are blue, green, red, alpha in memory; top-down rows, whatever the bitmap's order.
  std::vector<RasterPixel> rows(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // For a bottom-up bitmap, output row 0 reads stored row height - 1.
    const int stored = bitmap.IsBottomUp() ? height - 1 - y : y;
    // RowSpan can be wider than the pixels, so each row copies just width pixels, leaving the
    // buffer packed.
    std::memcpy(&rows[static_cast<std::size_t>(y) * width], bitmap.Bits() + static_cast<std::size_t>(stored) * bitmap.RowSpan(),
                sizeof(RasterPixel) * width);
  }

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;

  // A row stride of 0 tells libpng that rows are packed at width pixels, which the copy above
  // guarantees.
  if (!png_image_write_to_file(&image, file.TemporaryPath().c_str(), 0, rows.data(), 0, nullptr)) {
    // The message is copied before png_image_free releases the image.
    std::string reason = image.message;
    png_image_free(&image);
    throw HostError("cannot write " + path + ": " + reason);
  }
}
