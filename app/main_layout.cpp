#include "app/main_layout.h"

namespace tovik {
namespace {

// Halves in floating point, truncated toward zero: (901 - 1000) / 2 is -49, not -50.
int Half(double value) { return static_cast<int>(value / 2.0); }

void PlaceDots(const Placement& box, int gap, int top, int size, int step, Placement* upper,
               Placement* lower) {
  const int left = box.left + box.width + gap;
  *upper = {left, top, size, size};
  *lower = {left, top + step, size, size};
}

}  // namespace

bool UsesLargeLayout(int width, int height) {
  return width != kNormalMainWidth && width >= kLargeLayoutMinWidth &&
         height >= kLargeLayoutMinHeight;
}

int DigitFontSizeFor(int width, int height) { return UsesLargeLayout(width, height) ? 200 : 100; }

void TitleFontSizesFor(int width, int height, int sizes[2]) {
  const bool large = UsesLargeLayout(width, height);
  sizes[0] = large ? 80 : 30;
  sizes[1] = large ? 60 : 30;
}

MainLayout ComputeMainLayout(int w, int h) {
  MainLayout l;
  l.large = UsesLargeLayout(w, h);
  l.captionPanelLeft = w - kCaptionPanelWidth;
  l.digitFontSize = DigitFontSizeFor(w, h);
  TitleFontSizesFor(w, h, l.titleFontSizes);

  const Placement& first = l.titles[0] = {50, 70, w - 100, l.large ? 100 : 60};
  l.titles[1] = {first.left, first.top + (l.large ? 110 : 55), first.width, first.height};

  const Placement& display = l.timeDisplay =
      l.large ? Placement{Half(w - 1000), Half(h - 230) + 30, 1000, 290}
              : Placement{Half(w - 560), Half(h - 160), 560, 160};
  const Placement& inner = l.digitContainer = {10, 10, display.width - 20, display.height - 20};

  // Boxes sit in the inner container, dots in the outer one (offset by 10), so each pair of
  // dots lands in the gap between two boxes.
  const int boxWidth = l.large ? 280 : 150;
  const int step = l.large ? 340 : 195;
  Placement& minutes = l.digits[1];
  minutes = l.large ? Placement{Half(inner.width - 280), -5, 280, inner.height - 16}
                    : Placement{Half(inner.width - 150), 10, 150, 120};
  l.digits[0] = {minutes.left - step, minutes.top, boxWidth, minutes.height};
  l.digits[2] = {minutes.left + step, minutes.top, boxWidth, minutes.height};
  const int dotGap = l.large ? 25 : 23;
  const int dotTop = l.large ? 90 : 50;
  const int dotSize = l.large ? 30 : 20;
  const int dotStep = l.large ? 80 : 40;
  PlaceDots(l.digits[1], dotGap, dotTop, dotSize, dotStep, &l.dots[0], &l.dots[1]);
  PlaceDots(l.digits[0], dotGap, dotTop, dotSize, dotStep, &l.dots[2], &l.dots[3]);

  const Placement& bar = l.controlBar = l.large ? Placement{Half(w - 400), h - 180, 400, 120}
                                                : Placement{Half(w - 300), h - 170, 300, 100};
  l.linkBar = {30, Half(bar.height - 60), bar.width - 60, 60};
  const int ringSize = l.large ? 94 : 74;
  const Placement& ring = l.ring = {Half(bar.width - ringSize), Half(bar.height - ringSize),
                                    ringSize, ringSize};
  const int inset = l.large ? 8 : 4;
  const Placement& circle = l.innerCircle = {inset, inset, ring.width - 2 * inset,
                                             ring.height - 2 * inset};
  l.linkLefts[0] = l.large ? 45 : 25;
  l.linkLefts[1] = l.large ? 253 : 171;
  l.changeTimeButton = l.large ? Placement{Half(w - 280), Half(h - 40) - 85, 280, 40}
                               : Placement{Half(w - 140), Half(h - 40) - 80, 140, 40};
  l.startButton = {Half(circle.width - 68), Half(circle.height - 68), 68, 68};
  return l;
}

}  // namespace tovik
