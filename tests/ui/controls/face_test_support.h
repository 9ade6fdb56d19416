// Off-screen ARGB surfaces for the button painters: faces are drawn into images and read back
// pixel by pixel (Xvfb has no compositor, so the screen would not show them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/canvas.h"
#include "tests/graphics/graphics_test_support.h"
#include "ui/core/library_startup.h"

namespace tovik::test {

inline constexpr char kFace[] = "微软雅黑";

class FaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitUiLibrary(); }
};

inline std::uint32_t AlphaOf(ARGB pixel) { return pixel >> 24; }
inline std::uint32_t RedOf(ARGB pixel) { return (pixel >> 16) & 0xFF; }
inline std::uint32_t GreenOf(ARGB pixel) { return (pixel >> 8) & 0xFF; }
inline std::uint32_t BlueOf(ARGB pixel) { return pixel & 0xFF; }

// A surface with a canvas on it for one drawing pass.
struct Surface {
  Surface(int width, int height) : bitmap(width, height) { canvas.BeginOnImage(bitmap.image()); }
  ARGB Pixel(int x, int y) {
    End();
    return bitmap.Pixel(x, y);
  }
  PixelBox Opaque() {
    End();
    return OpaqueBox(bitmap);
  }
  void End() {
    if (canvas.Graphics()) canvas.EndDrawing();
  }
  ArgbBitmap bitmap;
  Canvas canvas;
};

}  // namespace tovik::test
