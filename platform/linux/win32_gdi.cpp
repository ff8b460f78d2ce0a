/*
 * Emulates a small part of Win32 GDI on Linux: memory device contexts, 32-bit DIB sections,
 * selecting a bitmap into a context, and deletion. Every context and bitmap created is recorded in
 * a process-wide registry guarded by a mutex. Each call checks its handles against that registry,
 * so an unknown or deleted handle gets the Win32 failure value. A bitmap remembers the context it
 * is selected into, which stops it being selected into a second context or deleted while selected.
 * Contexts start with a shared stock 1 x 1 bitmap, and GdiSurfaceOf exposes a context's 32-bit
 * pixels as a top row plus a signed stride.
 */
#include "platform/linux/win32_gdi.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <type_traits>
#include <unordered_set>

#include "platform/linux/gdi_objects.h"

// AsBitmap and LiveObject convert between GdiObject pointers and bitmap handles, which the
// assertion's message ties to the header being reachable at the handle's address.
static_assert(std::is_standard_layout_v<HBITMAP__>, "a bitmap handle must also point at its GdiObject header");

namespace {

// Live handles, so that a stale or foreign handle fails as it does on Windows instead of being used.
struct Registry {
  std::mutex lock;
  std::unordered_set<const void*> objects;
  std::unordered_set<const void*> contexts;
};

Registry& TheRegistry()
{
  static Registry* registry = new Registry;  // never destroyed: objects may be freed during exit
  return *registry;
}

// Every memory context starts with this 1 x 1 monochrome bitmap selected, as on Windows.
HBITMAP DefaultBitmap()
{
  // Built once by static initialisation and never registered, so LiveObject treats it as a special
  // case. Its stock flag keeps it from being freed or tracked as selected.
  static HBITMAP bitmap = [] {
    HBITMAP b = new HBITMAP__;
    b->header.stock = true;
    b->width = 1;
    b->height = 1;
    b->bitsPerPixel = 1;
    return b;
  }();
  return bitmap;
}

GdiObject* LiveObject(HGDIOBJ handle)
{
  if (handle == DefaultBitmap()) return &DefaultBitmap()->header;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  // Only a registered handle is returned, so a deleted or foreign pointer yields null instead of
  // being dereferenced.
  return r.objects.count(handle) ? static_cast<GdiObject*>(handle) : nullptr;
}

bool LiveContext(HDC dc)
{
  if (!dc) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.contexts.count(dc) != 0;
}

// Adds a live handle; false when the table cannot grow, which the caller reports as Win32 does, with
// a null handle, instead of letting an exception out through the plug-in.
bool Register(std::unordered_set<const void*>& table, const void* handle)
{
  // Taking the lock or inserting into the set may throw, and the catch turns any such exception
  // into false.
  try {
    std::lock_guard<std::mutex> guard(TheRegistry().lock);
    table.insert(handle);
    return true;
  } catch (...) {
    return false;
  }
}

HBITMAP AsBitmap(GdiObject* object) { return reinterpret_cast<HBITMAP>(object); }

void Free(GdiObject* object)
{
  // Bitmaps are freed pixels first, then the handle.
  switch (object->kind) {
    case GdiObjectBitmap: {
      HBITMAP bitmap = AsBitmap(object);
      std::free(bitmap->pixels);
      delete bitmap;
      break;
    }
  }
}

}  // namespace

HDC CreateCompatibleDC(HDC)
{
  // The nothrow allocation makes memory exhaustion return a null handle, as Win32 does.
  HDC dc = new (std::nothrow) HDC__;
  if (!dc) return nullptr;
  dc->bitmap = DefaultBitmap();
  if (!Register(TheRegistry().contexts, dc)) {
    delete dc;
    return nullptr;
  }
  return dc;
}

BOOL DeleteDC(HDC dc)
{
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The handle is erased under the lock before it is used, so a second DeleteDC of the same
    // handle returns FALSE instead of deleting twice.
    if (!dc || !r.contexts.erase(dc)) return FALSE;
  }
  // Releasing the selected bitmap lets it be deleted or selected into another context afterwards.
  if (dc->bitmap && !dc->bitmap->header.stock) dc->bitmap->selectedInto = nullptr;
  delete dc;
  return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
  // The out-pointer is cleared first, so every failing path leaves it null.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB)
    return nullptr;
  // INT32_MIN is refused because its negation does not fit in the height field.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
  // A negative height asks for top-down rows, and a positive height for bottom-up rows.
  const long long width = h.biWidth, height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  // At 4 bytes a pixel the cap is 1 GiB. An 800 x 478 canvas is 382,400 pixels, and every accepted
  // size fits in int.
  if (width * height > (1LL << 28)) return nullptr;  // 1 GiB of pixels: more than any context needs

  HBITMAP bitmap = new (std::nothrow) HBITMAP__;
  if (!bitmap) return nullptr;
  bitmap->width = static_cast<int>(width);
  bitmap->height = static_cast<int>(height);
  bitmap->bottomUp = h.biHeight > 0;
  // calloc zeroes the pixels, so a new section starts all black with zero alpha.
  bitmap->pixels = static_cast<std::uint32_t*>(std::calloc(static_cast<size_t>(width * height), 4));
  if (!bitmap->pixels) {
    delete bitmap;
    return nullptr;
  }
  // If registration fails, the allocation is undone and null is returned.
  if (!Register(TheRegistry().objects, bitmap)) {
    std::free(bitmap->pixels);
    delete bitmap;
    return nullptr;
  }
  if (bits) *bits = bitmap->pixels;
  return bitmap;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle)
{
  if (!LiveContext(dc)) return nullptr;
  GdiObject* object = LiveObject(handle);
  if (!object || object->kind != GdiObjectBitmap) return nullptr;
  HBITMAP bitmap = AsBitmap(object);
  // A bitmap owned by another context is refused. Selecting it again into its own context
  // succeeds.
  if (!bitmap->header.stock && bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
  HBITMAP previous = dc->bitmap;
  // The previous bitmap is released and returned, so the caller can select it back later.
  if (previous && !previous->header.stock) previous->selectedInto = nullptr;
  if (!bitmap->header.stock) bitmap->selectedInto = dc;
  dc->bitmap = bitmap;
  return previous;
}

BOOL DeleteObject(HGDIOBJ handle)
{
  GdiObject* object = LiveObject(handle);
  if (!object) return FALSE;
  if (object->stock) return TRUE;  // deleting a stock object is harmless and does nothing
  // A selected bitmap cannot be deleted until its context selects another bitmap or is deleted.
  if (object->kind == GdiObjectBitmap && AsBitmap(object)->selectedInto) return FALSE;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The handle is unregistered under the lock and freed after the lock is released.
    r.objects.erase(object);
  }
  Free(object);
  return TRUE;
}

bool GdiSurfaceOf(HDC dc, GdiSurface* surface)
{
  // A fresh context still holds the 1-bit default bitmap, so it reports no surface until a 32-bit
  // section is selected.
  if (!LiveContext(dc) || !dc->bitmap || dc->bitmap->bitsPerPixel != 32 || !dc->bitmap->pixels) return false;
  const HBITMAP b = dc->bitmap;
  surface->width = b->width;
  surface->height = b->height;
  if (b->bottomUp) {
    // Bottom-up rows are stored last row first. For 800 x 478, topRow is pixels + 477 * 800 and
    // the stride is -800.
    surface->topRow = b->pixels + static_cast<std::ptrdiff_t>(b->height - 1) * b->width;
    surface->stride = -b->width;
  } else {
    surface->topRow = b->pixels;
    surface->stride = b->width;
  }
  return true;
}
