// SpinButton: the library's windowless up-down button.
//
// Design
// - One control split into two parts, stacked (first on top) or side by side (first on the
//   left), with a gap between them that belongs to neither. Pressing a part calls the spin
//   handler with -1 for the first part and +1 for the second, at once and then every 200 ms
//   while the button is held; the part is the one the last mouse move found, so moving to the
//   other part while holding reverses the step and moving into the gap pauses it.
// - The repeat ends with the release, the mouse leaving the control, the left button found up
//   at a tick (released where the control could not hear it), hiding and destruction
//   (HoldRepeat).
// - Looks: style 0 draws two gradient faces in buttonColor with small triangles; any other
//   style is flat, glyphs only, which turn red while hovered.
// - Parts are laid out at creation and at every WM_SIZE; Gap and SetPartSize wait for the next.
//
// Use from a control that embeds one (the text editor's spin mode):
//   spin.Create(host, 1, {.parentIndex = self, .width = 12, .height = 20, .buttonColor = 0xC0C0C0,
//                         .visible = 0});
//   spin.Style(1);
//   spin.SetSpinHandler(&OnSpin);  // (host, spin index, -1 or +1)
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "ui/controls/control_base.h"
#include "ui/controls/hold_repeat.h"

namespace tovik {

class Canvas;

// The operations SpinButton adds after ControlBase's, in order (1-based for MethodCallback).
// Their word forms are in spin_button_methods.cpp.
enum class SpinButtonSlot : std::int32_t {
  Create = 1, Style, Layout, SetPartSize, PartRect, Gap, Draw, PartAt, SetSpinHandler,
  ClearState,
};

// (host window, control index, -1 for the first part or +1 for the second); result ignored.
using SpinHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR step);

struct SpinButtonOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 60, height = 25;
  COLORREF buttonColor = 0xFF8800;
  std::int32_t visible = 1;
};

// The button's own fields (copied with the object; a copy has no running timer).
struct SpinButtonFields {
  std::int32_t vertical = 0;
  SpinHandler spinHandler = nullptr;
  HoldRepeat repeat;  // the 200 ms repeat timer (repeatTimer)
  std::int32_t hovered = 0;
  std::int32_t pressed = 0;
  std::int32_t hoverPart = 0;  // 0 none, 1 first, 2 second
  RECT firstPartRect{};
  RECT secondPartRect{};
  COLORREF buttonColor = 0xFF8800;
  std::int32_t style = 0;
  std::int32_t gap = 2;
  std::int32_t partSize = 0;  // stacked only: each part's fixed size; 0 = about half
};

class SpinButton : public ControlBase, protected SpinButtonFields {
 public:
  SpinButton() = default;
  SpinButton(const SpinButton& other);
  SpinButton& operator=(const SpinButton& other);
  ~SpinButton() override;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draw(mode): 9 shows the result, 0 leaves it to the host's next composition.
  void Redraw(int mode, INT_PTR = 0, INT_PTR = 0) override { Draw(mode); }
  void OnControlTimer(HWND window, UINT message, UINT_PTR id, DWORD time) override;

  // ControlBase::Create's result: the index, 0 when the window is no library host. The parts
  // are laid out in any case.
  std::int32_t Create(HWND host, std::int32_t vertical, const SpinButtonOptions& options = {});
  // Returns the style; a given one is stored and drawn.
  std::int32_t Style(std::optional<std::int32_t> value = std::nullopt);
  void Layout();
  void SetPartSize(std::int32_t size) { partSize = size; }
  // 0: the first part; any other value: the second.
  RECT PartRect(std::int32_t which) const { return which == 0 ? firstPartRect : secondPartRect; }
  std::int32_t Gap(std::optional<std::int32_t> value = std::nullopt);
  void Draw(int mode);
  // The part under a host-window point: 1, 2, or 0 (the gap and outside).
  std::int32_t PartAt(std::int32_t x, std::int32_t y);
  void SetSpinHandler(SpinHandler routine) { spinHandler = routine; }
  void ClearState();

  // For tests and embedding controls.
  const SpinButtonFields& SpinFields() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  void CallHandlerForHoverPart();
  void EndPress();
  void DrawPart(Canvas& canvas, const RECT& rect, std::int32_t part);
};

}  // namespace tovik
