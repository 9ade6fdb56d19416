/*
 * Computes the placement of every main-window control from the client size. The exact normal width
 * gets fixed numbers centred in the window; any other width gets the large layout, whose sizes
 * scale by a factor from 0.5 to 1 that LargeLayoutScale picks so the titles, display and control
 * bar fit. ComputeMainLayout places the outer pieces first: PlaceDigits reads the digit container,
 * and the start button reads the inner circle that PlaceControlBar filled.
 */
#include "app/main_layout.h"

#include <algorithm>

namespace tovik {
namespace {

// Halves in floating point, truncated toward zero: (901 - 1000) / 2 is -49, not -50.
int Half(double value) { return static_cast<int>(value / 2.0); }

void PlaceDots(const Placement& box, int gap, int top, int size, int step, Placement* upper,
               Placement* lower) {
  // Both dots sit one gap to the right of the box's right edge, and the lower dot is one step
  // below the upper.
  const int left = box.left + box.width + gap;
  *upper = {left, top, size, size};
  *lower = {left, top + step, size, size};
}

constexpr int kFitMargin = 20;
constexpr double kSmallestScale = 0.5;  // 200-pixel digits at half size are the normal 100

int Scaled(double value, double scale) { return static_cast<int>(value * scale); }

void PlaceDigits(bool large, double s, MainLayout& l) {
  const Placement& inner = l.digitContainer;
  // Boxes sit in the inner container, dots in the outer one (offset by 10), so each pair of
  // dots lands in the gap between two boxes.
  const int boxWidth = large ? Scaled(280, s) : 150;
  const int step = large ? Scaled(340, s) : 195;
  // In the normal layout the container is 540 wide, so the minutes box sits at 195, the hours box
  // at 0 and the seconds box at 390.
  Placement& minutes = l.digits[1];
  minutes = large ? Placement{Half(inner.width - boxWidth), Scaled(-5, s), boxWidth,
                              inner.height - Scaled(16, s)}
                  : Placement{Half(inner.width - 150), 10, 150, 120};
  l.digits[0] = {minutes.left - step, minutes.top, boxWidth, minutes.height};
  l.digits[2] = {minutes.left + step, minutes.top, boxWidth, minutes.height};
  const int dotGap = large ? Scaled(25, s) : 23;
  const int dotTop = large ? Scaled(90, s) : 50;
  const int dotSize = large ? Scaled(30, s) : 20;
  const int dotStep = large ? Scaled(80, s) : 40;
  // Dots 0 and 1 follow the minutes box, and dots 2 and 3 follow the hours box.
  PlaceDots(l.digits[1], dotGap, dotTop, dotSize, dotStep, &l.dots[0], &l.dots[1]);
  PlaceDots(l.digits[0], dotGap, dotTop, dotSize, dotStep, &l.dots[2], &l.dots[3]);
}

// The control bar from the normal one (t = 0) to the large one (t = 1).
void PlaceControlBar(int w, int h, double t, MainLayout& l) {
  // Scaled(x, 1) only truncates the blended value: at t = 0.5 the bar is 350 wide and 110 high,
  // with its top 175 above the bottom.
  const Placement& bar = l.controlBar = {Half(w - (300 + 100 * t)), h - Scaled(170 + 10 * t, 1),
                                         Scaled(300 + 100 * t, 1), Scaled(100 + 20 * t, 1)};
  l.linkBar = {30, Half(bar.height - 60), bar.width - 60, 60};
  const int ringSize = Scaled(74 + 20 * t, 1);
  const Placement& ring = l.ring = {Half(bar.width - ringSize), Half(bar.height - ringSize),
                                    ringSize, ringSize};
  const int inset = Scaled(4 + 4 * t, 1);
  l.innerCircle = {inset, inset, ring.width - 2 * inset, ring.height - 2 * inset};
  l.linkLefts[0] = Scaled(25 + 20 * t, 1);
  l.linkLefts[1] = Scaled(171 + 82 * t, 1);
}

void PlaceNormal(int w, int h, MainLayout& l) {
  l.titles[0] = {50, 70, w - 100, 60};
  l.titles[1] = {50, 70 + 55, w - 100, 60};
  const Placement& display = l.timeDisplay = {Half(w - 560), Half(h - 160), 560, 160};
  l.digitContainer = {10, 10, display.width - 20, display.height - 20};
  PlaceDigits(false, 1.0, l);
  PlaceControlBar(w, h, 0.0, l);
  // The button is centred across the window, 80 pixels above the window's middle.
  l.changeTimeButton = {Half(w - 140), Half(h - 40) - 80, 140, 40};
}

void PlaceLarge(int w, int h, double s, MainLayout& l) {
  const Placement& first = l.titles[0] = {50, 70, w - 100, Scaled(100, s)};
  l.titles[1] = {first.left, first.top + Scaled(110, s), first.width, first.height};
  // Maps the scale range 0.5 to 1 onto 0 to 1: s = 0.75 gives t = 0.5.
  const double t = (s - kSmallestScale) / (1.0 - kSmallestScale);
  PlaceControlBar(w, h, t, l);
  const int width = Scaled(1000, s), height = Scaled(290, s);
  // At full size the top depends on the height alone: h = 1030 gives 400 + 30 = 430.
  int top = Half(h - 230) + 30;
  if (s < 1.0 || w < kLargeLayoutMinWidth || h < kLargeLayoutMinHeight) {
    // Fitted: in the middle of the band between the second title and the control bar.
    const int titlesBottom = l.titles[1].top + l.titles[1].height;
    top = titlesBottom + Half(l.controlBar.top - titlesBottom - height);
  }
  const Placement& display = l.timeDisplay = {Half(w - width), top, width, height};
  l.digitContainer = {10, 10, display.width - 20, display.height - 20};
  PlaceDigits(true, s, l);
  // The button's top is 20 pixels above the display's top. Its width scales with s, while its
  // height stays 40.
  l.changeTimeButton = {Half(w - Scaled(280, s)), display.top - 20, Scaled(280, s), 40};
}

}  // namespace

// Only the exact normal width counts as normal, and the height is ignored, so a narrower width
// also takes the large layout.
bool UsesLargeLayout(int width, int) { return width != kNormalMainWidth; }

double LargeLayoutScale(int width, int height) {
  if (width >= kLargeLayoutMinWidth && height >= kLargeLayoutMinHeight) return 1.0;
  // Across: the display with a margin each side. Down: titles (70 + 210 s), display (290 s) and
  // control bar (170 + 10 t from the bottom, t = 2 s - 1) add up to 230 + 520 s.
  const double across = (width - 2.0 * kFitMargin) / 1000.0;
  const double down = (height - 230.0) / 520.0;
  // For 840 by 750: across is 0.8 and down is 1.0, so the scale is 0.8. A width of 500 gives 0.46,
  // which is raised to 0.5.
  return std::clamp(std::min(across, down), kSmallestScale, 1.0);
}

int DigitFontSizeFor(int width, int height) {
  if (!UsesLargeLayout(width, height)) return 100;
  // At scale 0.8 the digits are 160.
  return std::max(100, Scaled(200, LargeLayoutScale(width, height)));
}

void TitleFontSizesFor(int width, int height, int sizes[2]) {
  if (!UsesLargeLayout(width, height)) {
    sizes[0] = sizes[1] = 30;
    return;
  }
  const double s = LargeLayoutScale(width, height);
  // At scale 0.5 the titles are 40 and 30.
  sizes[0] = std::max(30, Scaled(80, s));
  sizes[1] = std::max(30, Scaled(60, s));
}

Placement KeptInside(const Placement& child, int parentWidth, int parentHeight) {
  Placement kept = child;
  kept.width = std::min(child.width, parentWidth);
  kept.height = std::min(child.height, parentHeight);
  // The size is cut to the parent first, so for a parent of non-negative size the clamp's upper
  // bound is not below zero. A 300-wide child at left 900 in a 1000-wide parent moves to 700.
  kept.left = std::clamp(child.left, 0, parentWidth - kept.width);
  kept.top = std::clamp(child.top, 0, parentHeight - kept.height);
  return kept;
}

MainLayout ComputeMainLayout(int w, int h) {
  MainLayout l;
  l.large = UsesLargeLayout(w, h);
  l.captionPanelLeft = w - kCaptionPanelWidth;
  l.digitFontSize = DigitFontSizeFor(w, h);
  TitleFontSizesFor(w, h, l.titleFontSizes);
  if (!l.large) {
    PlaceNormal(w, h, l);
  } else {
    PlaceLarge(w, h, LargeLayoutScale(w, h), l);
  }
  // The 68-pixel button is centred in the inner circle. In the normal layout that circle is 66
  // wide, so the button's left is Half(-2) = -1.
  l.startButton = {Half(l.innerCircle.width - 68), Half(l.innerCircle.height - 68), 68, 68};
  return l;
}

}  // namespace tovik
