// Creating a shape box, its messages and its setters.
#include "ui/controls/shape_box.h"

#include "ui/core/window_registry.h"
#include "ui/core/word_entry.h"

namespace tovik {
namespace {

// True only for InnerGlow and OuterGlow, the styles whose geometry leaves room for a glow around
// the path.
bool IsGlowStyle(std::int32_t style) {
  return style == static_cast<std::int32_t>(ShapeBorderStyle::InnerGlow) ||
         style == static_cast<std::int32_t>(ShapeBorderStyle::OuterGlow);
}

}  // namespace

// Only three slots have an entry here; every other slot number gives 0.
std::uintptr_t ShapeBox::OwnMethodEntry(std::int32_t n) {
  switch (static_cast<ShapeBoxSlot>(n)) {
    case ShapeBoxSlot::SetLineColor: return WordEntry<&ShapeBox::SetLineColor>();
    case ShapeBoxSlot::SetShape: return WordEntry<&ShapeBox::SetShape>();
    case ShapeBoxSlot::ClearState: return WordEntry<&ShapeBox::ClearState>();
    default: return 0;
  }
}

LRESULT ShapeBox::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  // Clears the shape's own fields before the base handling, so the same object can be created
  // again afterwards.
  if (message == WM_DESTROY) ClearState();
  return FinishMessage(window, message, wParam, lParam);
}

std::int32_t ShapeBox::Create(HWND host, const ShapeBoxOptions& o) {
  // A created box returns its index unchanged and ignores the new options. A window that is not a
  // registered host gives 0 before any field is touched.
  if (controlIndex > 0) return controlIndex;
  if (RegistryIndexOf(host) <= 0) return 0;
  shapeKind = o.kind;
  lineColor = o.lineColor;
  borderStyle = o.borderStyle;
  lineWidth = o.lineWidth;
  pictureBytes = o.picture;
  picturePlacement = o.placement;
  cornerSize = o.cornerSize;
  fillColor = o.fillColor;
  fillAlpha = o.fillAlpha;
  glowColor = o.glowColor;
  glowSize = IsGlowStyle(o.borderStyle) ? 6 : 0;
  lineAlpha = o.lineAlpha <= 0 ? 250 : o.lineAlpha;
  return ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .backColor = o.backColor, .backAlpha = o.backAlpha,
             .skin = o.skin, .type = static_cast<std::int32_t>(ControlType::ShapeBox)});
}

void ShapeBox::SetLineColor(std::int32_t color, std::int32_t alpha) {
  lineColor = color;
  lineAlpha = alpha;
  Refresh();
}

void ShapeBox::SetLineColorUnshown(std::int32_t color, std::int32_t alpha) {
  lineColor = color;
  lineAlpha = alpha;
  RefreshBuffer();
}

void ShapeBox::SetGradient(const GradientOptions& o) {
  // The mode and colours are stored even when the mode is outside 1 to 6. The brush is then empty,
  // and only the picture and background are painted.
  gradientOn = 1;
  gradientMode = o.mode;
  gradientColor1 = o.color1;
  gradientAlpha1 = o.alpha1;
  gradientColor2 = o.color2;
  gradientAlpha2 = o.alpha2;
  if (o.refresh != 0) Refresh();
}

void ShapeBox::ClearState() {
  // Assigns a default ShapeBoxFields through the base reference. Only the shape's fields are reset
  // (gradient off, picture empty, buffer handle null); ControlBase's state stays.
  static_cast<ShapeBoxFields&>(*this) = ShapeBoxFields{};
}

// Without bytes, only returns the stored picture. With bytes, it replaces the picture and
// refreshes before returning.
Bytes ShapeBox::FillImage(const std::optional<Bytes>& bytes) {
  if (bytes) {
    pictureBytes = *bytes;
    Refresh();
  }
  return pictureBytes;
}

}  // namespace tovik
