// ColorPicker: a colour swatch with a drop button that opens the system colour dialog.
//
// Design
// - A windowless control: the swatch fills the control but for its border and the 16-pixel
//   drop button at its right end; the arrow on the button turns red while the mouse is on it.
// - A left-button release anywhere on the control opens the dialog (unless switched off). The
//   dialog is modal to the host window, so the host's controls take no input while it runs.
//   OK stores the colour, redraws and calls the change handler (even for the same colour);
//   Cancel calls the cancel handler. A host destroyed while the dialog ran is not touched.
// - The dialog's 16 custom colours are drawn at random at every opening.
// - Record sizes come from sizeof: the dialog block differs between 32 and 64 bits.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <array>
#include <cstdint>
#include <optional>

#include "ui/controls/control_base.h"
#include "ui/controls/control_helpers.h"

namespace tovik {

// The operations ColorPicker adds after ControlBase's, in order (1-based for MethodCallback).
enum class ColorPickerSlot : std::int32_t {
  PlacePopup = 1, PickColor, Create, LayoutParts, PartAtPoint, Color, SetChangeHandler,
  ClearState, OpensDialog, ChooseColor, SetCancelHandler,
};

// The part under a point.
enum class ColorPickerPart : std::int32_t { None = -1, Swatch = 0, DropButton = 1 };

// (host window, control index, new colour); the result is ignored.
using ColorChangeHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, INT_PTR color);
// (host window); the result is ignored.
using ColorCancelHandler = LRESULT(CALLBACK*)(HWND window);

struct ColorPickerOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 80, height = 25;
  COLORREF color = 0;
  std::int32_t backColor = 0xFFFFFF;
  std::int32_t backAlpha = 200;
  std::int32_t bordered = 1;
  COLORREF borderColor = 0;
  const SkinPainter* skin = nullptr;
  std::optional<PairRecord> popupPosition = std::nullopt;  // screen x, y; 0 = centred
};

struct ColorPickerFields {
  HDC bufferDc = nullptr;  // the buffer as last rebuilt; the record owns it
  COLORREF color = 0;
  RECT swatchRect{};
  std::int32_t borderWidth = 0;
  COLORREF borderColor = 0;
  std::int32_t buttonWidth = 0;
  RECT buttonRect{};
  std::int32_t hoveredPart = 0;
  ColorChangeHandler changeHandler = nullptr;
  CHOOSECOLORA colorDialog{};
  std::array<COLORREF, 16> customColors{};
  PairRecord popupPosition{};
  std::int32_t opensDialog = 0;
  ColorCancelHandler cancelHandler = nullptr;
};

class ColorPicker : public ControlBase, protected ColorPickerFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;

  // Shaped as a dialog hook: on a showing WM_SHOWWINDOW moves `window` to the popup position,
  // or centres it on the host window. Returns 0. Nothing installs it.
  LRESULT PlacePopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs the dialog (modal); returns when it closes.
  void PickColor();
  // The control index (an existing control's without change), 0 when the window is no host.
  std::int32_t Create(HWND host, const ColorPickerOptions& options = {});
  void LayoutParts();
  // Control coordinates; both edges of each part count.
  ColorPickerPart PartAtPoint(std::int32_t x, std::int32_t y) const;
  // A given colour is stored and shown; no handler is called.
  COLORREF Color(std::optional<COLORREF> value = std::nullopt);
  void SetChangeHandler(ColorChangeHandler handler) { changeHandler = handler; }
  void ClearState();
  std::int32_t OpensDialog(std::optional<std::int32_t> value = std::nullopt);
  // Runs the dialog; the colour afterwards (the old one when cancelled).
  COLORREF ChooseColor();
  void SetCancelHandler(ColorCancelHandler handler) { cancelHandler = handler; }

  const ColorPickerFields& PickerState() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  void Paint(Canvas& canvas);
  bool dialogOpen_ = false;  // a second opening while one runs is refused
};

}  // namespace tovik
