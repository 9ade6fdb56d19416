// Small GDI, GDI+ and layered-window helpers that drawing code everywhere uses: off-screen
// 32-bit surfaces, rounded outlines, putting a layered window on screen, splitting message
// parameters. They keep no state.
//
// A memory DC comes with an owner that deletes the DIB together with the DC: the DIB selected
// into a DC is not freed by DeleteDC, and every buffer or shadow repaint makes one.
#pragma once

#include <windows.h>
#include <objidl.h>  // GDI+ needs it; WIN32_LEAN_AND_MEAN leaves it out
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace tovik {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

// A 32-bit bottom-up DIB section (the first row in memory is the bottom row); empty on failure.
BitmapHandle CreateDib32(int width, int height);

// A screen-compatible memory DC that owns the DIB selected into it.
//
// A window-sized DIB from CreateMemoryDc is kept for the next one of its size when the DC
// goes, instead of being freed: renders make and drop such surfaces every time, and the first
// touch of fresh memory costs about 7 ms for 900 x 600 on the machines the tests run on, where
// clearing a kept one costs 0.2 ms. At most two are kept.
class MemoryDc {
 public:
  MemoryDc() = default;
  ~MemoryDc() { Reset(); }
  MemoryDc(MemoryDc&& other) noexcept { *this = std::move(other); }
  MemoryDc& operator=(MemoryDc&& other) noexcept;
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  HDC Get() const { return dc_; }
  HBITMAP Dib() const { return dib_; }
  explicit operator bool() const { return dc_ != nullptr; }
  // Deletes the DC and its DIB now.
  void Reset();

 private:
  friend MemoryDc AdoptIntoMemoryDc(BitmapHandle bitmap);
  friend MemoryDc CreateMemoryDc(const RECT& rect);
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  bool keepDib_ = false;  // a window-sized DIB of CreateMemoryDc: kept for reuse
};

// A memory DC holding a new 32-bit DIB of the rectangle's size. When the DIB cannot be made
// the DC has none selected, so drawing into it shows nothing.
MemoryDc CreateMemoryDc(const RECT& rect);
// A screen-compatible memory DC that takes over the bitmap (selected into it, freed with it).
// Without a bitmap the DC has none selected.
MemoryDc AdoptIntoMemoryDc(BitmapHandle bitmap);

// Adds a rectangle with rounded corners of diameter d (clamped to 1..100) to a GDI+ path; d of
// 0 or -1 adds a plain rectangle. Returns the status of the last path call.
Gdiplus::GpStatus AddRoundedRectPath(Gdiplus::GpPath* path, float x, float y, float width,
                                     float height, float diameter);

// x, y, width, height as reals.
inline Gdiplus::RectF MakeRectRecord(float x, float y, float width, float height) {
  return Gdiplus::RectF(x, y, width, height);
}

struct LayeredPresentOptions {
  std::optional<BYTE> alpha = std::nullopt;   // 255
  std::optional<int> x = std::nullopt;        // the window's current position
  std::optional<int> y = std::nullopt;
  std::optional<int> width = std::nullopt;    // the window's current size
  std::optional<int> height = std::nullopt;
  int sourceX = 0, sourceY = 0;
};
// Puts the DC's pixels (premultiplied alpha) on a layered window with UpdateLayeredWindow.
void PresentLayeredWindow(HWND window, HDC source, const LayeredPresentOptions& options = {});

// The halves of a message parameter: the low one unsigned, the high one sign-extended.
inline std::int32_t LowWord(std::int32_t value) { return value & 0xFFFF; }
inline std::int32_t HighWord(std::int32_t value) { return value >> 16; }

}  // namespace tovik
