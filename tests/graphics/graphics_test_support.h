// Off-screen surfaces, small images and a stand-in window registry for the graphics tests.
// Everything draws into memory (32-bit DIBs and ARGB bitmaps): Xvfb has no compositor, so the
// screen would not show what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <functional>
#include <map>
#include <vector>

#include "graphics/custom_draw_registry.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"
#include "graphics/win_holders.h"

namespace tovik::test {

class GraphicsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(EnsureGdiplus()); }
};

// A 32-bit ARGB GDI+ bitmap, fully transparent when made.
class ArgbBitmap {
 public:
  ArgbBitmap(int width, int height) : width_(width), height_(height) {
    GpBitmap* bitmap = nullptr;
    gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    image_.reset(bitmap);
  }
  GpImage* image() const { return image_.get(); }
  GpBitmap* bitmap() const { return static_cast<GpBitmap*>(image_.get()); }
  int width() const { return width_; }
  int height() const { return height_; }
  ARGB Pixel(int x, int y) const {
    ARGB colour = 0;
    gdip::GdipBitmapGetPixel(bitmap(), x, y, &colour);
    return colour;
  }
  void SetPixel(int x, int y, ARGB colour) { gdip::GdipBitmapSetPixel(bitmap(), x, y, colour); }
  void Fill(ARGB colour) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) SetPixel(x, y, colour);
  }
  Bytes Png() const { return SaveImageToBytes(image_.get()); }

 private:
  GdiplusPtr<GpImage> image_;
  int width_;
  int height_;
};

// PNG bytes of a width x height image in one colour.
inline Bytes SolidPng(int width, int height, ARGB colour) {
  ArgbBitmap bitmap(width, height);
  bitmap.Fill(colour);
  return bitmap.Png();
}

// A top-down 32-bit DIB section selected into its own memory DC; starts all zero.
class DibSurface {
 public:
  DibSurface(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    previous_ = SelectObject(dc_.get(), bitmap_);
  }
  ~DibSurface() {
    SelectObject(dc_.get(), previous_);
    DeleteObject(bitmap_);
  }
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;
  HDC dc() const { return dc_.get(); }
  // 0x00RRGGBB of the pixel (the alpha byte of a GDI surface is not meaningful).
  std::uint32_t Rgb(int x, int y) const {
    GdiFlush();
    return bits_[y * width_ + x] & 0xFFFFFF;
  }
  int CountRgb(std::uint32_t rgb) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += Rgb(x, y) == rgb;
    return n;
  }

 private:
  int width_;
  int height_;
  CompatibleDc dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// Smallest rectangle holding every pixel that passes; empty (width 0) when none does.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

template <typename Pixel>
PixelBox BoxOf(int width, int height, Pixel passes) {
  PixelBox box{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!passes(x, y)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (box.right < 0) box = PixelBox{};
  return box;
}

inline PixelBox OpaqueBox(const ArgbBitmap& bitmap) {
  return BoxOf(bitmap.width(), bitmap.height(),
               [&](int x, int y) { return (bitmap.Pixel(x, y) >> 24) != 0; });
}

struct FakeElement {
  DrawHandler routine = nullptr;
  std::int32_t timing = 0;
  DrawParameterBlock parameters;
  int visualState = 0;
  RECT rect = {};
};

struct FakeWindow {
  FakeElement self;
  std::vector<FakeElement> controls;  // control i is controls[i - 1]
  int brushMode = 0;
  HWND hwnd = nullptr;
};

// The window registry as the UI library will present it; tests fill it in directly.
class FakeRegistry : public CustomDrawRegistry {
 public:
  FakeRegistry() {
    SetCustomDrawRegistry(this);
    SetWindowIndexLookup(&IndexOf);
  }
  ~FakeRegistry() override {
    for (FakeWindow& w : windows)
      if (w.hwnd) RemovePropA(w.hwnd, "Fc_lbID");
    SetWindowIndexLookup(nullptr);
    SetCustomDrawRegistry(nullptr);
  }
  static int IndexOf(HWND window) {
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, "Fc_lbID")));
  }
  // Registers the window as the next record and marks it with its index.
  FakeWindow& Add(HWND hwnd, int controlCount) {
    windows.push_back(FakeWindow{});
    windows.back().hwnd = hwnd;
    windows.back().controls.resize(static_cast<std::size_t>(controlCount));
    if (hwnd) SetPropA(hwnd, "Fc_lbID", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(windows.size())));
    return windows.back();
  }

  int RecordCount() const override { return static_cast<int>(windows.size()); }
  int ControlCount(int r) const override { return static_cast<int>(At(r).controls.size()); }
  CustomDrawBinding WindowBinding(int r) const override { return Binding(At(r).self); }
  CustomDrawBinding ControlBinding(int r, int i) const override {
    return Binding(At(r).controls.at(static_cast<std::size_t>(i - 1)));
  }
  int VisualState(int r, int i) const override {
    return At(r).controls.at(static_cast<std::size_t>(i - 1)).visualState;
  }
  int BrushMode(int r) const override { return At(r).brushMode; }
  bool ControlRect(HWND host, int i, bool, RECT* rect) const override {
    for (const FakeWindow& w : windows) {
      if (w.hwnd == host && i >= 1 && i <= static_cast<int>(w.controls.size())) {
        *rect = w.controls[static_cast<std::size_t>(i - 1)].rect;
        return true;
      }
    }
    return false;
  }

  std::vector<FakeWindow> windows;

 private:
  const FakeWindow& At(int r) const { return windows.at(static_cast<std::size_t>(r - 1)); }
  static CustomDrawBinding Binding(const FakeElement& e) {
    return {e.routine, e.timing, e.parameters};
  }
};

// What a recording routine saw; routines are plain functions, so they report through globals.
struct DrawCall {
  DrawHandlerArgs args;
  std::string valueNames;
};
inline std::vector<DrawCall>& RecordedCalls() {
  static std::vector<DrawCall> calls;
  return calls;
}
// The ops the recording routine claims to have drawn itself.
inline std::vector<DrawOp>& HandledOps() {
  static std::vector<DrawOp> ops;
  return ops;
}
inline std::int32_t RecordingRoutine(const DrawHandlerArgs& args) {
  RecordedCalls().push_back({args, args.valueNames ? args.valueNames : ""});
  for (DrawOp op : HandledOps())
    if (op == args.op) return 1;
  return 0;
}
inline void ResetRecording(std::vector<DrawOp> handled = {}) {
  RecordedCalls().clear();
  HandledOps() = std::move(handled);
}
inline std::vector<DrawOp> RecordedOps() {
  std::vector<DrawOp> ops;
  for (const DrawCall& call : RecordedCalls()) ops.push_back(call.args.op);
  return ops;
}

}  // namespace tovik::test
