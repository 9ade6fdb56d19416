// ShapeBox: a windowless control that draws one vector shape into its buffer.
//
// Design
// - A rectangle (square or rounded), an ellipse or a line along the top or left edge. Inside a
//   filled shape, from the bottom up: a picture in one of the PicturePlacement ways, the
//   control's background colour, then a two-colour gradient or a solid fill. The outline is a
//   pen in one of ten border styles, three of them effects (sunken and raised two-tone edges, a
//   blurred glow inside or outside the shape).
// - A negative line colour or border style, or a line width below 1, draws nothing at all: the
//   shape box is then an empty rectangle (a skin painter does not draw either).
// - Every change that refreshes redraws the whole buffer; WM_DESTROY clears the own fields
//   (ClearState), after which the object can be created again.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture_fill.h"

namespace tovik {

enum class ShapeKind : std::int32_t {
  PlainRectangle = 0,
  Rectangle = 1,  // rounded corners of cornerSize
  HorizontalLine = 2,
  VerticalLine = 3,
  Ellipse = 4,
};

enum class ShapeBorderStyle : std::int32_t {
  None = 0, Solid, Dash, Dot, DashDot, DashDotDot, Sunken, Raised, InnerGlow, OuterGlow,
};

enum class GradientMode : std::int32_t {
  TopToBottom = 1, BottomToTop, LeftToRight, RightToLeft, HorizontalCentre, VerticalCentre,
};

// The operations ShapeBox adds after ControlBase's, in order (1-based for MethodCallback).
enum class ShapeBoxSlot : std::int32_t {
  SetLineColor = 1, Create, SetShape, Draw, SetGradient, ClearState, FillImage,
};

struct ShapeBoxOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 200, height = 160;
  Bytes picture = {};
  std::int32_t placement = 0;  // a PicturePlacement
  std::int32_t backColor = -1;
  std::int32_t backAlpha = 0;
  std::int32_t kind = 1;  // a ShapeKind
  std::int32_t lineColor = 0;
  std::int32_t borderStyle = 1;  // a ShapeBorderStyle
  std::int32_t lineWidth = 1;
  std::int32_t cornerSize = 5;
  std::int32_t fillColor = -1;
  std::int32_t fillAlpha = 0;
  std::int32_t glowColor = 0;
  const SkinPainter* skin = nullptr;
  std::int32_t lineAlpha = 0;  // 0 or less: 250
};

struct GradientOptions {
  std::int32_t mode = 0;  // a GradientMode; any other value paints no gradient
  std::int32_t color1 = 0, alpha1 = 0;
  std::int32_t color2 = 0, alpha2 = 0;
  std::int32_t refresh = 0;
};

struct ShapeBoxFields {
  HDC bufferDc = nullptr;  // the buffer of the last Redraw; the record owns it
  std::int32_t shapeKind = 0;
  std::int32_t lineColor = 0;
  std::int32_t borderStyle = 0;
  std::int32_t lineWidth = 0;
  Bytes pictureBytes;
  std::int32_t picturePlacement = 0;
  std::int32_t cornerSize = 0;
  std::int32_t fillColor = 0;
  std::int32_t fillAlpha = 0;
  std::int32_t glowColor = 0;
  std::int32_t glowSize = 0;  // 6 for the glow styles
  std::int32_t gradientOn = 0;
  std::int32_t gradientColor1 = 0, gradientAlpha1 = 0;
  std::int32_t gradientColor2 = 0, gradientAlpha2 = 0;
  std::int32_t gradientMode = 0;
  std::int32_t lineAlpha = 0;
};

class ShapeBox : public ControlBase, protected ShapeBoxFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Mode 9 shows the result; 0 leaves it to the host's next composition.
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;

  // Stores both as given (an alpha of 0 makes the outline invisible) and refreshes.
  void SetLineColor(std::int32_t color, std::int32_t alpha);
  // The same, with the buffer painted again but not shown: for a change the host's next
  // composition shows together with its own, in one present instead of two.
  void SetLineColorUnshown(std::int32_t color, std::int32_t alpha);
  // The control index (an existing control's without change); 0 when the window is no
  // library host.
  std::int32_t Create(HWND host, const ShapeBoxOptions& options = {});
  // No redraw.
  void SetShape(std::int32_t kind) { shapeKind = kind; }
  void Draw(Canvas& canvas);
  // Turns the gradient on (only ClearState turns it off again).
  void SetGradient(const GradientOptions& options);
  void ClearState();
  // Given: stored and refreshed. Always the stored picture.
  Bytes FillImage(const std::optional<Bytes>& bytes = std::nullopt);

  const ShapeBoxFields& ShapeFields() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  void PaintInside(Canvas& canvas, GpPath* path, SkinPainter& skin, bool pictureNeedsFill);
  void DrawTwoTone(Canvas& canvas, SkinPainter& skin);
};

}  // namespace tovik
