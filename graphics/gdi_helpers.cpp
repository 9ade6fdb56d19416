/*
 * Makes 32-bit DIB sections, memory DCs that own them, rounded-rectangle paths and layered-window
 * presentation. CreateMemoryDc takes a spare DIB of the exact size when the size is large, or
 * makes a new one, and marks large ones for keeping. MemoryDc::Reset deselects the DIB and then
 * either hands it to a process-wide spare list of at most two or deletes it. The spare list is
 * guarded by its own mutex.
 */
#include "graphics/gdi_helpers.h"

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace tovik {

BitmapHandle CreateDib32(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The pixel pointer is not kept here; SpareDibs reads it back with GetObjectA when the DIB is
  // given.
  return BitmapHandle(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

namespace {

// Smaller surfaces (controls, glyphs) are cheap to make and would only hold memory.
constexpr long long kKeptDibMinPixels = 512 * 384;

// Process-wide list of released large DIBs with the oldest at the front; it never holds more than
// kMaxSpares entries.
class SpareDibs {
 public:
  ~SpareDibs() {
    for (const Spare& spare : spares_) DeleteObject(spare.dib);
  }
  // A kept DIB of the size, cleared as a new one is; null when none is kept.
  HBITMAP Take(int width, int height) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
      if (it->width != width || it->height != height) continue;
      const Spare spare = *it;
      spares_.erase(it);
      // Zeroes width*height*4 bytes, e.g. 900 x 600 gives 2,160,000 bytes, so a reused DIB starts
      // out like a fresh one.
      std::memset(spare.bits, 0, static_cast<std::size_t>(width) * height * 4);
      return spare.dib;
    }
    return nullptr;
  }
  // Keeps the DIB, which no DC may still hold, in place of the one kept longest: a size no
  // longer in use (a window since resized) goes first.
  void Give(HBITMAP dib) {
    DIBSECTION section = {};
    // Anything that is not a DIB section with its own pixel memory cannot be reused and is deleted
    // at once.
    if (GetObjectA(dib, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) {
      DeleteObject(dib);
      return;
    }
    HBITMAP dropped = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (spares_.size() == kMaxSpares) {
        dropped = spares_.front().dib;
        spares_.erase(spares_.begin());
      }
      spares_.push_back({dib, static_cast<int>(section.dsBm.bmWidth),
                         static_cast<int>(section.dsBm.bmHeight), section.dsBm.bmBits});
    }
    // Deleted after the lock is released, so no GDI call runs under the mutex.
    if (dropped) DeleteObject(dropped);
  }

 private:
  static constexpr std::size_t kMaxSpares = 2;
  struct Spare {
    HBITMAP dib;
    int width, height;
    void* bits;
  };
  std::mutex mutex_;
  std::vector<Spare> spares_;
};

SpareDibs& Spares() {
  static SpareDibs spares;
  return spares;
}

// For example, 900 x 600 = 540,000 pixels is kept and 512 x 383 = 196,096 is not. The product is
// taken in 64 bits so it cannot overflow.
bool Kept(int width, int height) {
  return static_cast<long long>(width) * height >= kKeptDibMinPixels;
}

}  // namespace

MemoryDc& MemoryDc::operator=(MemoryDc&& other) noexcept {
  if (this != &other) {
    // Frees this object's own DC and DIB first, then takes the other's fields and empties it, so
    // its destructor does nothing.
    Reset();
    dc_ = std::exchange(other.dc_, nullptr);
    dib_ = std::exchange(other.dib_, nullptr);
    previous_ = std::exchange(other.previous_, nullptr);
    keepDib_ = std::exchange(other.keepDib_, false);
  }
  return *this;
}

void MemoryDc::Reset() {
  if (dc_) {
    // Restores the DC's original bitmap first, so the DIB is held by no DC when it is given back
    // or deleted.
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (dib_) {
    if (keepDib_) {
      Spares().Give(dib_);
    } else {
      DeleteObject(dib_);
    }
  }
  dc_ = nullptr;
  dib_ = nullptr;
  previous_ = nullptr;
  keepDib_ = false;
}

MemoryDc CreateMemoryDc(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Small surfaces skip the spare list and keepDib_ stays false, so Reset deletes them.
  if (!Kept(width, height)) return AdoptIntoMemoryDc(CreateDib32(width, height));
  BitmapHandle dib(Spares().Take(width, height));
  if (!dib) dib = CreateDib32(width, height);
  MemoryDc result = AdoptIntoMemoryDc(std::move(dib));
  // Marked for keeping only when a DIB was actually selected.
  result.keepDib_ = result.dib_ != nullptr;
  return result;
}

MemoryDc AdoptIntoMemoryDc(BitmapHandle bitmap) {
  MemoryDc result;
  result.dc_ = CreateCompatibleDC(nullptr);
  // When either the DC or the bitmap is missing, nothing is selected, and an unadopted bitmap is
  // freed with its handle.
  if (result.dc_ && bitmap) {
    result.previous_ = SelectObject(result.dc_, bitmap.get());
    result.dib_ = bitmap.release();
  }
  return result;
}

Gdiplus::GpStatus AddRoundedRectPath(Gdiplus::GpPath* path, float x, float y, float w, float h,
                                     float d) {
  using namespace Gdiplus::DllExports;
  constexpr float kTolerance = 1e-7f;
  auto equals = [](float a, float b) { return a - b < kTolerance && b - a < kTolerance; };
  if (equals(d, 0) || equals(d, -1)) return GdipAddPathRectangle(path, x, y, w, h);
  // For example, d of 0.5 becomes 1 and d of 150 becomes 100.
  if (d < 1) d = 1;
  if (d > 100) d = 100;
  GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
  // One pixel larger, so the arc still ends at x + w and y + h.
  GdipAddPathArc(path, x + w - d - 1, y + h - d - 1, d + 1, d + 1, 0, 90);
  GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
  GdipAddPathArc(path, x, y, d, d, 180, 90);
  return GdipClosePathFigure(path);
}

void PresentLayeredWindow(HWND window, HDC source, const LayeredPresentOptions& options) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  POINT destination = {options.x.value_or(rect.left), options.y.value_or(rect.top)};
  SIZE size = {options.width.value_or(rect.right - rect.left),
               options.height.value_or(rect.bottom - rect.top)};
  POINT from = {options.sourceX, options.sourceY};
  // AC_SRC_ALPHA makes per-pixel alpha count, so the source must be premultiplied; the constant
  // alpha scales the whole window.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, options.alpha.value_or(255), AC_SRC_ALPHA};
  UpdateLayeredWindow(window, nullptr, &destination, &size, source, &from, 0, &blend, ULW_ALPHA);
}

}  // namespace tovik
