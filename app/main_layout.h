// Where the main window's controls go for a window size, worked out without touching a control.
//
// Design
// - Two layouts: the normal one for a window exactly 900 pixels wide (its built and restored
//   size) and a large one for every other size, which in practice is the maximised window.
// - The large one at full scale needs some 1000 x 770 pixels. On a smaller work area (down to
//   800 x 600) it is scaled down to the largest scale that fits: the time display sits between
//   the titles and the control bar, and its digits are never smaller than the normal layout's.
//   The control bar goes from the normal bar (half scale) to the large one (full scale).
// - Each position is computed in floating point and truncated toward zero, so odd differences
//   land on the same pixel whichever way the window grew; negative results stay negative.
// - Rectangles are relative to the control's parent, as the controls take them.
#pragma once

#include <windows.h>

namespace tovik {

inline constexpr int kNormalMainWidth = 900;
inline constexpr int kCaptionPanelWidth = 185;
inline constexpr int kCaptionPanelHeight = 53;
inline constexpr int kLargeLayoutMinWidth = 1000;
inline constexpr int kLargeLayoutMinHeight = 770;

struct Placement {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};

struct MainLayout {
  bool large = false;
  int captionPanelLeft = 0;       // its top is 0 and its size never changes
  Placement titles[2];            // first and second title line
  Placement timeDisplay;          // the outer container, in the window
  Placement digitContainer;       // in the time display
  Placement digits[3];            // hours, minutes, seconds, in the digit container
  Placement dots[4];              // minutes-seconds upper, lower; hours-minutes upper, lower
  Placement controlBar;           // in the window
  Placement linkBar;              // in the control bar
  Placement ring;                 // in the control bar
  Placement innerCircle;          // in the ring
  int linkLefts[2] = {};          // reset and remind, in the link bar; the rest is kept
  Placement changeTimeButton;     // in the window
  Placement startButton;          // in the inner circle
  int digitFontSize = 0;
  int titleFontSizes[2] = {};
};

MainLayout ComputeMainLayout(int width, int height);

// The child moved (and, only when larger, shrunk) into its parent's rectangle. A control is cut
// at its parent's edges: a digit box the large layout puts 5 pixels above its container would
// lose its top outline and rounded corners there, its fill running to the cut.
Placement KeptInside(const Placement& child, int parentWidth, int parentHeight);

bool UsesLargeLayout(int width, int height);
// The large layout's scale for a window size: 1 where it fits whole, down to 0.5.
double LargeLayoutScale(int width, int height);
// The main window's digit and title font sizes for a window size.
int DigitFontSizeFor(int width, int height);
void TitleFontSizesFor(int width, int height, int sizes[2]);

}  // namespace tovik
