// Writes a raster bitmap as an 8-bit RGBA PNG to a pending file's temporary name (the caller
// commits it); a HostError naming the final path on failure.
#pragma once

class PendingFile;
class RasterBitmap;

void WritePng(const PendingFile& file, RasterBitmap& bitmap);
