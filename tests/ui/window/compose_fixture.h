// Host windows with hand-made control images, and reading the premultiplied pixels of the
// images they compose: Xvfb has no compositor, so images are checked where they are made.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gdi_objects.h"
#include "tests/support/gui.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/render/window_compose.h"

namespace tovik::test {

// 0xAARRGGBB as stored in a 32-bit DIB (premultiplied); 0 outside the image.
inline std::uint32_t PixelOf(HDC dc, int x, int y) {
  DibView view(dc);
  return view.Contains(x, y) ? view.At(x, y) : 0;
}

inline SIZE DcImageSizeOf(HDC dc) { return DcImageSize(dc); }

inline std::vector<std::uint32_t> PixelsOf(HDC dc, SIZE size) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) pixels.push_back(PixelOf(dc, x, y));
  }
  return pixels;
}

// Fills a DC's DIB with one premultiplied pixel, or with `column(x)` per column.
template <typename Column>
void FillColumns(HDC dc, Column column) {
  DibView view(dc);
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) view.At(x, y) = column(x);
  }
}
inline void Fill(HDC dc, std::uint32_t pixel) {
  FillColumns(dc, [pixel](int) { return pixel; });
}

class ComposeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override {
    hosts_.clear();
    buffers_.clear();
    WindowRegistry::Instance().Clear();
  }

  // A hidden popup host; the options given replace the test defaults.
  HostWindow& MakeHost(HostWindowOptions options = {}) {
    hosts_.push_back(std::make_unique<HostWindow>());
    hosts_.back()->Create(options);
    return *hosts_.back();
  }
  static HostWindowOptions Plain(int width, int height, int layered) {
    return {.left = 10,
            .top = 10,
            .width = width,
            .height = height,
            .visible = 0,
            .look = {.backgroundColor = -1},
            .layered = layered,
            .showCaption = 0,
            .style = WS_POPUP};
  }

  // A shown control at `rect` whose image is one pixel value, drawn in order.
  int AddControl(HWND host, RECT rect, std::uint32_t pixel, int parent = 0,
                 NewControlOptions options = {}) {
    const int index = NewControlRecord(host, 1, rect, parent, options);
    ControlRecord* control = ControlRecordAt(host, index);
    buffers_.push_back(CreateMemoryDc(RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}));
    Fill(buffers_.back().Get(), pixel);
    control->bufferDc = buffers_.back().Get();
    control->shown = 1;
    WindowRecordOf(host)->drawOrder.Append(index);
    return index;
  }

 private:
  std::vector<std::unique_ptr<HostWindow>> hosts_;
  std::vector<MemoryDc> buffers_;
};

}  // namespace tovik::test
