// The caption buttons: one ButtonBar at the window's top right corner, cut from one of the two
// built-in strips. Each button's tip text is also its command name (OnCaptionCommand).
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Colour key passed only when the style 0 strip is loaded; the style 1 strip is loaded without
// one.
constexpr COLORREF kStyle0ColorKey = 0x7F007F;
constexpr std::int32_t kBarHeight = 21;
// Width of every button except close, whose width depends on the style (see BarWidth).
constexpr std::int32_t kButtonWidth = 28;
// Minimum window height that BuildCaptionButtons sets alongside the minimum width.
constexpr std::int32_t kMinimumHeight = 30;

// First frames of the maximise and restore looks in each strip; UpdateMaximizeButton swaps between
// them, so style 0 uses frames 19 to 22 or 23 to 26.
constexpr std::int32_t kMaximizeStyle0First = 19;
constexpr std::int32_t kMaximizeStyle1First = 4;
constexpr std::int32_t kRestoreStyle0First = 23;
constexpr std::int32_t kRestoreStyle1First = 7;

struct CaptionButton {
  CaptionButtonMask bit;
  const char* tip;
  std::int32_t style0First;  // normal, hover, pressed and disabled follow in the strip
  std::int32_t style1First;  // normal, hover and pressed follow; no disabled frame
};
// Left to right.
constexpr CaptionButton kButtons[] = {
    {CaptionButtonMask::Skin, "换肤", 6, 16},
    {CaptionButtonMask::Menu, "菜单", 11, 13},
    {CaptionButtonMask::Minimize, "最小化", 15, 10},
    {CaptionButtonMask::Maximize, "最大化", kMaximizeStyle0First, kMaximizeStyle1First},
    {CaptionButtonMask::Close, "关闭", 27, 1},
};

// True when any bit of `bit` is set in `mask`.
bool Has(std::int32_t mask, CaptionButtonMask bit) {
  return (mask & static_cast<std::int32_t>(bit)) != 0;
}

// Close adds 42 in style 0, 39 in style 1 and nothing in any other style; each other chosen button
// adds 28. Minimise, maximise and close in style 0 give 28 + 28 + 42 = 98.
std::int32_t BarWidth(std::int32_t mask, std::int32_t style) {
  std::int32_t width = 0;
  if (Has(mask, CaptionButtonMask::Close)) width += style == 0 ? 42 : style == 1 ? 39 : 0;
  for (const CaptionButton& button : kButtons) {
    if (button.bit != CaptionButtonMask::Close && Has(mask, button.bit)) width += kButtonWidth;
  }
  return width;
}

// The frames of a button whose first frame is `first`.
ButtonBarItemSpec ItemFrames(std::int32_t style, std::int32_t first) {
  ButtonBarItemSpec spec{.imageIndex = first, .hoverImageIndex = first + 1,
                         .pressedImageIndex = first + 2};
  // Only the style 0 strip has a disabled frame, so style 1 leaves that index unset.
  if (style == 0) spec.disabledImageIndex = first + 3;
  return spec;
}

}  // namespace

// The first argument is not used. Any earlier bar is destroyed before the width is known, so a
// mask with no buttons leaves no bar at all.
void HostWindow::BuildCaptionButtons(std::int32_t, std::int32_t buttons) {
  if (captionBar_.HasWindow()) captionBar_.Destroy();
  const std::int32_t style = fields_.caption.captionButtonStyle;
  const std::int32_t W = BarWidth(buttons, style);
  // With no width, the size limits and click handler are left as they were.
  if (W == 0) return;
  const HWND window = fields_.binding.hwnd;
  const std::int32_t b = fields_.frame.borderWidth;
  RECT client = {};
  GetClientRect(window, &client);
  // Only styles 0 and 1 have a strip; any other style loads no images and creates no bar.
  if (style == 0 || style == 1) {
    const BuiltInImages& images = LibraryGlobals().images;
    if (style == 0) {
      captionImages_.LoadStrip(images.captionStripStyle0, kStyle0ColorKey);
    } else {
      captionImages_.LoadStrip(images.captionStripStyle1);
    }
    // Pinned to the top right corner: a 400-wide client with W = 98 and border 4 gives left 400 -
    // 98 - 4 + 2 = 300, and top 2 in style 0 or 1 in style 1.
    captionBar_.Create(window, captionImages_,
                       {.left = client.right - W - b + 2, .top = b - (style == 0 ? 2 : 3),
                        .width = W, .height = kBarHeight});
    for (const CaptionButton& button : kButtons) {
      if (!Has(buttons, button.bit)) continue;
      ButtonBarItemSpec spec =
          ItemFrames(style, style == 0 ? button.style0First : button.style1First);
      spec.tipText = button.tip;
      // Items go in left to right, so the returned position follows the order of kButtons among
      // the chosen buttons.
      const std::int32_t position = captionBar_.InsertItem(spec);
      // Remembered so UpdateMaximizeButton can find the button later.
      if (button.bit == CaptionButtonMask::Maximize) fields_.caption.maximizeItem = position;
    }
  }
  captionImages_.Clear();  // the bar keeps its own copy
  captionBar_.SetItemClickHandler(reinterpret_cast<ItemClickHandler>(OwnMethodThunk(1, 3)));
  captionBar_.Topmost(1);  // found by the hit test before any other control
  // Minimum width is the bar plus both borders, such as 98 + 2 * 4 = 106. Maxima left out become
  // the work area's size.
  SetSizeLimits({.minWidth = W + 2 * b, .minHeight = kMinimumHeight});
}

// A style alone is stored without rebuilding; only a given mask rebuilds the bar. Refresh runs in
// every case.
void HostWindow::SetCaptionButtons(std::optional<std::int32_t> buttons,
                                   std::optional<std::int32_t> style) {
  if (style) fields_.caption.captionButtonStyle = *style;
  if (buttons) BuildCaptionButtons(fields_.binding.registryIndex, *buttons);
  Refresh();
}

// Unlike SetCaptionButtons, this always rebuilds and does not refresh.
void HostWindow::RecreateCaptionButtons(std::int32_t buttons, std::optional<std::int32_t> style) {
  captionImages_.Clear();
  if (style) fields_.caption.captionButtonStyle = *style;
  if (captionBar_.HasWindow()) captionBar_.Destroy();
  BuildCaptionButtons(fields_.binding.registryIndex, buttons);
}

RECT HostWindow::CaptionBarRect() {
  const ControlRecord* record =
      captionBar_.HasWindow() ? ControlRecordAt(fields_.binding.hwnd, captionBar_.ControlIndex())
                              : nullptr;
  // An empty rectangle when there is no bar or its control record is not found.
  return record ? record->rect : RECT{};
}

// Same placement as BuildCaptionButtons, but the bar's own width is used and a zero border drops
// the inset. Style 0 with border 4 gives top 2; style 1 gives top 1.
void HostWindow::PlaceCaptionBar(std::int32_t windowWidth) {
  if (!captionBar_.HasWindow()) return;
  const std::int32_t style = fields_.caption.captionButtonStyle;
  if (style != 0 && style != 1) return;
  const std::int32_t b = fields_.frame.borderWidth;
  const std::int32_t inset = b > 0 ? 2 : 0;
  const std::int32_t lift = style == 0 ? inset : (b > 0 ? 3 : 1);
  captionBar_.Move({.left = windowWidth - captionBar_.Width(std::nullopt) - b + inset,
                    .top = b - lift});
}

void HostWindow::UpdateMaximizeButton(bool maximized) {
  if (!captionBar_.HasWindow()) return;
  const std::int32_t style = fields_.caption.captionButtonStyle;
  const std::int32_t item = fields_.caption.maximizeItem;
  // The position is kept from the last bar that had the button: it must still be that button.
  const Text tip = captionBar_.ItemTip(item);
  // The tip is checked for either look, since a press may already have switched it to restore.
  if (tip != "最大化" && tip != "还原") return;
  std::int32_t first = 0;
  if (style == 0) first = maximized ? kRestoreStyle0First : kMaximizeStyle0First;
  if (style == 1) first = maximized ? kRestoreStyle1First : kMaximizeStyle1First;
  // Styles other than 0 and 1 have no frames to swap.
  if (first == 0) return;
  ButtonBarItemChange change{.imageIndex = first, .hoverImageIndex = first + 1,
                             .pressedImageIndex = first + 2};
  if (style == 0) change.disabledImageIndex = first + 3;
  // The tip becomes the command name of the next click, so RunCaptionCommand then runs the
  // opposite action.
  change.tipText = Text(maximized ? "还原" : "最大化");
  // A plain window shows the new look with the refresh that follows its resize.
  change.redraw = fields_.frame.layered ? 1 : 0;
  captionBar_.ModifyItem(item, change);
}

LRESULT HostWindow::OnCaptionCommand(HWND, INT_PTR, INT_PTR item) {
  // Windows whose registry index is below 1 get 0 and run nothing.
  if (RegistryIndexOf(fields_.binding.hwnd) < 1) return 0;
  const auto position = static_cast<std::int32_t>(item);
  // The clicked item's tip text is passed as the command name.
  return RunCaptionCommand(captionBar_.ItemTip(position), position);
}

}  // namespace tovik
