// ColorPicker: creation, layout, properties, messages and the colour dialog.
#include "ui/controls/color_picker.h"

#include <random>

#include "ui/controls/common_dialogs.h"
#include "ui/core/event_handlers.h"

namespace tovik {
namespace {

// One engine per process, seeded once from random_device on the first call; each of the three
// channels is drawn on its own over 0..255.
COLORREF RandomColor() {
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int> channel(0, 255);
  const int r = channel(engine), g = channel(engine), b = channel(engine);
  return RGB(r, g, b);
}

// Both edges count: the rectangle {3,3,59,22} accepts x 59 and y 22.
bool Inside(const RECT& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

}  // namespace

// When HasWindow is non-zero the existing index is returned and no option is applied.
std::int32_t ColorPicker::Create(HWND host, const ColorPickerOptions& o) {
  if (HasWindow() != 0) return controlIndex;
  opensDialog = 1;
  popupPosition = o.popupPosition.value_or(PairRecord{});
  buttonWidth = 16;
  const bool skinned = o.skin && o.skin->IsSet();
  // A set skin gives its own border width; otherwise a non-zero bordered gives 2 pixels and zero
  // gives none. The width also insets the child clip and the part layout.
  borderWidth = skinned ? o.skin->BorderWidth() : (o.bordered != 0 ? 2 : 0);
  borderColor = o.borderColor;
  // The custom colours start white; PickColor replaces them before each dialog.
  customColors.fill(0xFFFFFF);
  color = o.color;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .backColor = o.backColor, .backAlpha = o.backAlpha,
             .tabStop = 1, .skin = o.skin,
             .type = static_cast<std::int32_t>(ControlType::ColorPicker),
             .childClipInset = borderWidth, .childClipRadius = skinned ? o.skin->Radius() : 0});
  // Run after the base creation, so the part rectangles come from the stored width and height.
  LayoutParts();
  return index;
}

void ColorPicker::LayoutParts() {
  const std::int32_t w = width, h = height, b = borderWidth, d = buttonWidth;
  // Each part sits one pixel inside the border, and the swatch ends 2 pixels short of the button.
  // Example: width 80, height 25, border 2 and button 16 give swatch {3,3,59,22} and button
  // {61,3,77,22}.
  swatchRect = RECT{b + 1, b + 1, w - b - 1 - d - 2, h - b - 1};
  buttonRect = RECT{w - b - 1 - d, b + 1, w - b - 1, h - b - 1};
}

ColorPickerPart ColorPicker::PartAtPoint(std::int32_t x, std::int32_t y) const {
  // The button is tested first; a point in neither part, such as x 60 in the LayoutParts example,
  // gives None.
  if (Inside(buttonRect, x, y)) return ColorPickerPart::DropButton;
  if (Inside(swatchRect, x, y)) return ColorPickerPart::Swatch;
  return ColorPickerPart::None;
}

COLORREF ColorPicker::Color(std::optional<COLORREF> value) {
  // Setting redraws with the same mode Refresh uses; reading returns the stored colour unchanged.
  if (value) {
    color = *value;
    Redraw(9);
  }
  return color;
}

std::int32_t ColorPicker::OpensDialog(std::optional<std::int32_t> value) {
  if (value) opensDialog = *value;
  return opensDialog;
}

COLORREF ColorPicker::ChooseColor() {
  PickColor();
  return color;
}

// cancelHandler, opensDialog, popupPosition and the custom colours are left as they are.
void ColorPicker::ClearState() {
  bufferDc = nullptr;
  color = 0;
  borderWidth = 0;
  borderColor = 0;
  buttonWidth = 0;
  hoveredPart = 0;
  changeHandler = nullptr;
}

LRESULT ColorPicker::PlacePopup(HWND window, UINT message, WPARAM wParam, LPARAM) {
  // Only a showing WM_SHOWWINDOW (wParam non-zero) moves the window; every message answers 0.
  if (message != WM_SHOWWINDOW || wParam == 0) return 0;
  RECT hostRect{}, own{};
  GetWindowRect(windowHandle, &hostRect);
  GetWindowRect(window, &own);
  // Each coordinate is chosen on its own, and a zero gives the centred value. Example: a host
  // spanning x 100..300 and a popup 80 wide give x = 100 + (200 - 80) / 2 = 160.
  const int x = popupPosition.first != 0
                    ? popupPosition.first
                    : hostRect.left + ((hostRect.right - hostRect.left) - (own.right - own.left)) / 2;
  const int y = popupPosition.second != 0
                    ? popupPosition.second
                    : hostRect.top + ((hostRect.bottom - hostRect.top) - (own.bottom - own.top)) / 2;
  // SWP_NOSIZE keeps the popup's size; only its position changes.
  SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
  return 0;
}

void ColorPicker::PickColor() {
  const HWND host = windowHandle;
  // A picker on no window has nothing to be modal to.
  if (dialogOpen_ || !IsWindow(host)) return;
  // The index is kept to tell, once the dialog closes, whether this object is still the same
  // control.
  const std::int32_t index = controlIndex;
  // New random custom colours at each opening, so colours set in the last dialog are not kept.
  for (COLORREF& custom : customColors) custom = RandomColor();
  colorDialog.lStructSize = sizeof(CHOOSECOLORA);
  colorDialog.hwndOwner = host;
  colorDialog.hInstance = nullptr;
  colorDialog.rgbResult = color;
  colorDialog.lpCustColors = customColors.data();
  colorDialog.Flags = CC_RGBINIT;
  colorDialog.lCustData = 0;
  colorDialog.lpfnHook = nullptr;
  colorDialog.lpTemplateName = nullptr;
  CHOOSECOLORA dialog = colorDialog;
  // dialogOpen_ stays true through the dialog's own message loop, so a click arriving meanwhile
  // cannot open a second dialog.
  dialogOpen_ = true;
  const BOOL chosen = ShowChooseColorDialog(&dialog);
  dialogOpen_ = false;
  // The dialog ran its own message loop: the host may be gone, or this control rebuilt.
  if (!IsWindow(host)) return;
  if (windowHandle != host || controlIndex != index) return;
  dialog.lpCustColors = colorDialog.lpCustColors;
  colorDialog = dialog;
  // Cancel, or a FALSE from a missing comdlg32 or function, leaves color unchanged and goes to the
  // cancel handler.
  if (chosen) {
    color = colorDialog.rgbResult;
    Redraw(9);
    if (changeHandler) changeHandler(host, index, static_cast<INT_PTR>(color));
  } else if (cancelHandler) {
    cancelHandler(host);
  }
}

LRESULT ColorPicker::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  switch (message) {
    case WM_DESTROY:
      ClearState();
      break;
    case WM_MOUSEMOVE: {
      // Sign-extending through int16 keeps a position left of or above the host negative; ToLocalX
      // and ToLocalY then make it control-relative.
      const auto x = static_cast<std::int16_t>(LOWORD(lParam));
      const auto y = static_cast<std::int16_t>(HIWORD(lParam));
      const auto part = static_cast<std::int32_t>(PartAtPoint(ToLocalX(x), ToLocalY(y)));
      // Redraws only when the part under the mouse changes, so moving within one part costs no
      // paint.
      if (part != hoveredPart) {
        hoveredPart = part;
        Redraw(9);
      }
      break;
    }
    case WM_LBUTTONUP:
      if (opensDialog == 1) {
        PickColor();
        // The host may have been destroyed while the dialog ran; the message then ends here
        // without the filter's after call or the default handling.
        if (!IsWindow(window)) return 0;
      }
      break;
    case WM_MOUSELEAVE:
      // Only a hovered drop button is cleared on leaving, which turns the red arrow back.
      if (hoveredPart == 1) {
        hoveredPart = 0;
        Redraw(9);
      }
      break;
    case WM_SIZE:
      // A new size recomputes both part rectangles.
      LayoutParts();
      break;
    default:
      break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

}  // namespace tovik
