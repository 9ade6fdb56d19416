// What a slider does with its messages: keys, wheel, presses, drags, hover.
#include "ui/controls/control_helpers.h"
#include "ui/controls/slider.h"
#include "ui/core/input_helpers.h"

namespace tovik {

// The press is read as signed 16-bit host coordinates. The part is resolved before any seek.
void Slider::OnButtonDown(LPARAM lParam) {
  pressed = 1;
  pressX = static_cast<std::int16_t>(LOWORD(lParam));
  pressY = static_cast<std::int16_t>(HIWORD(lParam));
  pressPart = PartAtPoint(pressX, pressY);
  CaptureControlMouse(windowHandle, controlIndex);
  // SeekToPoint ignores the down flag when a point is given. It moves the thumb only in seek mode.
  if (pressPart == SliderPart::TrackBefore) SeekToPoint(1, POINT{pressX, pressY}, 1);
  if (pressPart == SliderPart::TrackAfter) SeekToPoint(0, POINT{pressX, pressY}, 1);
  // pressPosition is taken after the seek, so a drag that follows counts from the jumped position.
  pressPosition = position;
}

LRESULT Slider::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_DESTROY:
      ClearState();
      break;
    case WM_SIZE:
      LayoutTrack();
      LayoutThumb();
      break;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT:
        // Left and Up step towards the minimum, while Right and Down step towards the maximum.
        // Page Up and Page Down move by page.
        case VK_UP: Step(1); break;
        case VK_RIGHT:
        case VK_DOWN: Step(0); break;
        case VK_PRIOR: SeekToPoint(1); break;
        case VK_NEXT: SeekToPoint(0); break;
        default: break;
      }
      break;
    case WM_MOUSEMOVE:
      // Only a press that began on the thumb drags it.
      if (pressed != 0 && pressPart == SliderPart::Thumb) DragThumb(lParam, 1);
      break;
    case WM_LBUTTONDOWN:
      OnButtonDown(lParam);
      break;
    case WM_LBUTTONUP:
      pressed = 0;
      ClearCapturedControl(window);
      break;
    case WM_MOUSEWHEEL:
      // A positive wheel delta steps towards the minimum.
      Step(static_cast<std::int16_t>(HIWORD(wParam)) > 0 ? 1 : 0);
      break;
    case WM_MOUSEHOVER:
      hover = 1;
      Redraw(9);
      break;
    // Leaving the control ends the hover and any press, so a drag stops here too.
    case WM_MOUSELEAVE:
      hover = 0;
      pressed = 0;
      Redraw(9);
      ClearCapturedControl(window);
      break;
    default:
      break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

}  // namespace tovik
