// How long a layered host window takes to draw: a full render and present against the update
// of one 150 x 120 control (its buffer redrawn, its area composed and pushed). Prints the
// median of repeated runs per window size as a table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/geometry.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_present.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

constexpr int kRuns = 41;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

template <typename Work>
double MedianMs(Work work) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    work(i);
    QueryPerformanceCounter(&end);
    times.push_back(Milliseconds(start, end));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A control's picture as a control class would paint it: a translucent face and two digits.
void PaintControl(HDC dc, int width, int height, int tick) {
  PatBlt(dc, 0, 0, width, height, BLACKNESS);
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
  const char digits[3] = {static_cast<char>('0' + tick / 10 % 10), static_cast<char>('0' + tick % 10), 0};
  canvas.DrawString(digits, font.get(), ink.get(),
                    RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)));
  canvas.EndDrawing();
}

struct Row {
  int width, height;
  double full, oneControl;
};

Row Measure(int width, int height) {
  HostWindow host;
  const HWND window = host.Create({.left = 0, .top = 0, .width = width, .height = height,
                                   .caption = "Tovik", .backgroundColor = RGB(30, 60, 90),
                                   .backgroundAlpha = 230, .layered = 1, .outlined = 1,
                                   .roundCorners = 1, .cornerSize = 10, .style = WS_POPUP});
  ShowWindow(window, SW_SHOWNA);
  SetPropA(window, "Fc_Ckscxswc", reinterpret_cast<HANDLE>(1));
  // The main window's set: three digit boxes, two title lines, six buttons.
  std::vector<MemoryDc> buffers;
  std::vector<RECT> rects;
  for (int i = 0; i < 3; ++i) rects.push_back({60 + i * 200, 200, 210 + i * 200, 320});
  rects.push_back({40, 60, 860, 110});
  rects.push_back({40, 120, 860, 170});
  for (int i = 0; i < 6; ++i) rects.push_back({60 + i * 130, 420, 170 + i * 130, 460});
  for (const RECT& rect : rects) {
    const int index = NewControlRecord(window, 1, rect, 0);
    buffers.push_back(CreateMemoryDc(RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}));
    PaintControl(buffers.back().Get(), rect.right - rect.left, rect.bottom - rect.top, index);
    ControlRecord* control = ControlRecordAt(window, index);
    control->bufferDc = buffers.back().Get();
    control->shown = 1;
    WindowRecordOf(window)->drawOrder.Append(index);
  }
  host.Refresh();
  Row row{width, height, 0, 0};
  row.full = MedianMs([&](int) {
    host.Render(0, 1);
    PresentComposition(window);
  });
  row.oneControl = MedianMs([&](int tick) {
    PaintControl(buffers[0].Get(), 150, 120, tick);
    PresentComposition(window, {.control = 1});
  });
  DestroyWindow(window);
  return row;
}

}  // namespace
}  // namespace tovik

int main() {
  using namespace tovik;
  InitUiLibrary();
  std::printf("median of %d runs, milliseconds\n", kRuns);
  std::printf("%-12s %14s %18s %8s\n", "window", "full render", "one 150x120 ctl", "share");
  for (SIZE size : {SIZE{900, 600}, SIZE{1920, 1080}}) {
    const Row row = Measure(size.cx, size.cy);
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", row.width, row.height);
    std::printf("%-12s %14.3f %18.3f %7.1f%%\n", name, row.full, row.oneControl,
                100.0 * row.oneControl / row.full);
  }
  return 0;
}
