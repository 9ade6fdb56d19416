// How long a layered host window takes to draw: a full render and present against the update
// of one 150 x 120 control, as a control class does it (buffer rebuilt and painted, then put on
// screen), its screen step alone and, of that, the composition alone (the rest is the
// platform's layered push). Prints the median of repeated runs per window size.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "graphics/canvas.h"
#include "graphics/geometry.h"
#include "ui/controls/control_base.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/render/host_present.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

constexpr int kRuns = 41;

// A control painted the way a control class paints: a translucent face and two digits.
class DigitBox : public ControlBase {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    return CallDefaultHandler(window, message, wParam, lParam);
  }
  void Redraw(int state, INT_PTR, INT_PTR) override {
    HDC dc = RebuildBuffer(state);
    if (dc) Paint(dc);
    if (state == 9) UpdateOnScreen();
  }
  int tick = 0;

 private:
  void Paint(HDC dc) {
    const int width = Width(std::nullopt), height = Height(std::nullopt);
    Canvas canvas;
    canvas.BeginOnDc(dc);
    GdiplusPtr<GpBrush> face;
    gdip::GdipCreateSolidFill(ToArgb(RGB(40, 40, 40), 200),
                              reinterpret_cast<GpSolidFill**>(face.Receive()));
    canvas.FillRectangleI(face.get(), 0, 0, width, height);
    GdiplusPtr<Gdiplus::GpFontFamily> family;
    gdip::GdipGetGenericFontFamilySansSerif(family.Receive());
    GdiplusPtr<GpFont> font;
    gdip::GdipCreateFont(family.get(), static_cast<REAL>(height) * 0.6f, 0, Gdiplus::UnitPixel,
                         font.Receive());
    GdiplusPtr<GpBrush> ink;
    gdip::GdipCreateSolidFill(0xFFFFFFFF, reinterpret_cast<GpSolidFill**>(ink.Receive()));
    const char digits[3] = {static_cast<char>('0' + tick / 10 % 10),
                            static_cast<char>('0' + tick % 10), 0};
    canvas.DrawString(digits, font.get(), ink.get(),
                      RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)));
    canvas.EndDrawing();
  }
};

struct Row {
  int width, height;
  double full, redraw, screen, compose;
};

Row Measure(int width, int height) {
  HostWindow host;
  const HWND window = host.Create({.left = 0,
                                   .top = 0,
                                   .width = width,
                                   .height = height,
                                   .caption = "Tovik",
                                   .look = {.backgroundColor = RGB(30, 60, 90),
                                            .backgroundAlpha = 230,
                                            .outlined = 1,
                                            .roundCorners = 1,
                                            .cornerSize = 10},
                                   .layered = 1,
                                   .style = WS_POPUP});
  ShowWindow(window, SW_SHOWNA);
  host.OnPaint(window, nullptr);  // the first paint: from here on updates reach the screen
  // The main window's set: three digit boxes, two title lines, six buttons.
  std::vector<std::unique_ptr<DigitBox>> controls;
  auto add = [&](int left, int top, int w, int h) {
    controls.push_back(std::make_unique<DigitBox>());
    controls.back()->tick = static_cast<int>(controls.size());
    controls.back()->Create(window, {.left = left, .top = top, .width = w, .height = h});
  };
  for (int i = 0; i < 3; ++i) add(60 + i * 200, 200, 150, 120);
  add(40, 60, 820, 50);
  add(40, 120, 820, 50);
  for (int i = 0; i < 6; ++i) add(60 + i * 130, 420, 110, 40);
  host.Refresh();
  Row row{width, height, 0, 0, 0, 0};
  row.full = MedianMs(kRuns, [&](int) {
    host.Render(0, 1);
    PresentComposition(window);
  });
  DigitBox& first = *controls.front();
  row.redraw = MedianMs(kRuns, [&](int tick) {
    first.tick = tick;
    first.Redraw(9, 0, 0);
  });
  row.screen = MedianMs(kRuns, [&](int) { first.UpdateOnScreen(); });
  row.compose = MedianMs(kRuns, [&](int) { ComposeInPlace(window, {.control = first.ControlIndex()}); });
  controls.clear();
  DestroyWindow(window);
  return row;
}

}  // namespace
}  // namespace tovik

int main() {
  using namespace tovik;
  InitUiLibrary();
  std::printf("median of %d runs, milliseconds; one control = a 150x120 control redrawn and\n"
              "put on screen, screen step = its UpdateOnScreen alone, compose = the\n"
              "composition of its area alone\n", kRuns);
  std::printf("%-12s %12s %12s %7s %12s %7s %9s\n", "window", "full render", "one control",
              "share", "screen step", "share", "compose");
  for (SIZE size : {SIZE{900, 600}, SIZE{1920, 1080}}) {
    const Row row = Measure(size.cx, size.cy);
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", row.width, row.height);
    std::printf("%-12s %12.3f %12.3f %6.1f%% %12.3f %6.1f%% %9.3f\n", name, row.full,
                row.redraw, 100.0 * row.redraw / row.full, row.screen,
                100.0 * row.screen / row.full, row.compose);
  }
  return 0;
}
