// Label: the library's static text.
//
// Design
// - A windowless control that draws its caption with GDI+ in the control's font, aligned
//   across (near, centre, far) and down, either on one line (CR LF pairs dropped, cut with an
//   ellipsis) or wrapped (cut at the bottom, with an ellipsis when asked).
// - Under the caption: the background colour when its alpha is at least 1, and the skin's
//   state (normal, hot while hovered, disabled), painted unclipped while the background and
//   the caption keep to the skin's rounded inner rectangle.
// - It takes no input of its own; events reach the application through ControlBase.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "ui/controls/control_base.h"

namespace tovik {

// The operations Label adds after ControlBase's, in order (1-based for MethodCallback).
enum class LabelSlot : std::int32_t { Create = 1, HorizontalAlign, VerticalAlign, ClearState };

struct LabelOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 100, height = 30;
  Text caption = {};
  std::int32_t horizontalAlign = 0;  // 0 near, 1 centre, 2 far; stored unchecked
  std::int32_t wordWrap = 0;
  std::int32_t ellipsis = 0;         // wrapped captions only
  std::int32_t backColor = -1;       // -1 = none
  std::int32_t backAlpha = 0;
  const SkinPainter* skin = nullptr;
  std::int32_t tabStop = 0;
  std::int32_t verticalAlign = 1;
};

struct LabelFields {
  std::int32_t horizontalAlign = 0;
  std::int32_t verticalAlign = 0;
  std::int32_t wordWrap = 0;
  std::int32_t ellipsis = 0;
  HDC bufferDc = nullptr;  // the buffer as last rebuilt; the record owns it
};

class Label : public ControlBase, protected LabelFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Modes 0 and 9 draw (9 also shows); every other mode does nothing.
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;

  // The control index (an existing control's without change), 0 when the window is no host.
  std::int32_t Create(HWND host, const LabelOptions& options = {});
  // A given value of 0..2 is stored and redraws; any other is ignored. Returns the field.
  std::int32_t HorizontalAlign(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t VerticalAlign(std::optional<std::int32_t> value = std::nullopt);
  void ClearState();

  const LabelFields& LabelState() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  void Paint(Canvas& canvas);
};

// The caption a one-line label draws: every CR LF pair removed, lone CRs and LFs kept.
Text JoinCrLfLines(const Text& text);

}  // namespace tovik
