// Painting a shape box: the shape's path, its inside and its outline.
#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "ui/controls/control_frame.h"
#include "ui/controls/paint_objects.h"
#include "ui/controls/shape_box.h"

namespace tovik {
namespace {

using Kind = ShapeKind;
using Style = ShapeBorderStyle;

REAL R(std::int32_t value) { return static_cast<REAL>(value); }

// The alpha is cut to its low 8 bits, so 300 becomes 44; meaningful values run from 0 to 255.
ARGB A(COLORREF colour, std::int32_t alpha) {
  return ToArgb(colour, static_cast<std::uint8_t>(alpha));
}

// A rectangle, rounded rectangle, line or ellipse; other kinds leave the path empty.
struct ShapeGeometry {
  REAL x = 0, y = 0, w = 0, h = 0;  // the line's two points for kinds 2 and 3
  REAL corner = 0;
};

// For the line kinds, x and y are the start point and w and h the end point, not a size.
void AddShape(GpPath* path, std::int32_t kind, const ShapeGeometry& s) {
  switch (static_cast<Kind>(kind)) {
    case Kind::PlainRectangle: gdip::GdipAddPathRectangle(path, s.x, s.y, s.w, s.h); break;
    case Kind::Rectangle: AddRoundedRectPath(path, s.x, s.y, s.w, s.h, s.corner); break;
    case Kind::HorizontalLine:
    case Kind::VerticalLine: gdip::GdipAddPathLine(path, s.x, s.y, s.w, s.h); break;
    case Kind::Ellipse: gdip::GdipAddPathEllipse(path, s.x, s.y, s.w, s.h); break;
    default: break;
  }
}

// The outline's geometry for a border style (the glow styles leave room for the glow).
ShapeGeometry GeometryFor(std::int32_t kind, std::int32_t style, REAL W, REAL H, REAL g,
                          REAL corner) {
  // Works from the buffer size W by H, the glow size g and the corner size.
  const bool line = kind == static_cast<std::int32_t>(Kind::HorizontalLine) ||
                    kind == static_cast<std::int32_t>(Kind::VerticalLine);
  const bool inner = style == static_cast<std::int32_t>(Style::InnerGlow);
  const bool outer = style == static_cast<std::int32_t>(Style::OuterGlow);
  if (line) {
    // The glow styles move the line in by g so that the glow fits above it or to its left.
    const REAL o = inner || outer ? g : 0;
    if (kind == static_cast<std::int32_t>(Kind::HorizontalLine)) return {0, o, W, o, 0};
    return {o, 0, o, H, 0};
  }
  // InnerGlow keeps the origin and shrinks the shape by g: W 100 with g 6 gives width 94.
  if (inner) return {0, 0, W - g, H - g, corner};
  if (outer) {
    // The plain rectangle keeps its full inset size; the others lose one more pixel.
    const REAL less = kind == static_cast<std::int32_t>(Kind::PlainRectangle) ? 0 : 1;
    // Insets the shape by g on every side. With W 100 and g 6, x is 6 and the width is 100 - 1 -
    // 12 = 87 for an ellipse, or 88 for a plain rectangle.
    return {g, g, W - less - 2 * g, H - less - 2 * g, corner};
  }
  // W - 1 puts the right edge on the last pixel column, so a 1-pixel pen lies within the buffer.
  return {0, 0, W - 1, H - 1, corner};
}

// Modes 1, 2 and 6 run top to bottom; 3, 4 and 5 run left to right. Modes 2 and 4 swap the colours
// so that colour1 sits at the far end. Any mode outside 1 to 6 gives an empty brush, which
// PaintInside skips.
GdiplusPtr<GpBrush> GradientBrush(std::int32_t mode, REAL W, REAL H, ARGB colour1,
                                  ARGB colour2) {
  if (mode < 1 || mode > 6) return {};
  const bool vertical = mode == 1 || mode == 2 || mode == 6;
  const bool swapped = mode == 2 || mode == 4;
  GdiplusPtr<GpBrush> brush =
      LineGradient(PointF(0, 0), PointF(vertical ? 0 : W, vertical ? H : 0),
                   swapped ? colour2 : colour1, swapped ? colour1 : colour2);
  // For the centre modes, a linear blend with focus 0.5 and scale 0.5 keeps colour1 at both ends
  // and brings colour2 in at half strength in the middle.
  if (brush && mode >= 5) {
    gdip::GdipSetLineLinearBlend(reinterpret_cast<Gdiplus::GpLineGradient*>(brush.get()), 0.5f,
                                 0.5f);
  }
  return brush;
}

// Styles 1 to 5 map onto GDI+'s Solid, Dash, Dot, DashDot and DashDotDot in that order; every
// other style draws solid.
Gdiplus::DashStyle DashOf(std::int32_t style) {
  if (style >= 1 && style <= 5) return static_cast<Gdiplus::DashStyle>(style - 1);
  return Gdiplus::DashStyleSolid;
}

}  // namespace

void ShapeBox::Redraw(int mode, INT_PTR, INT_PTR) {
  ControlPaint paint;
  // A failed Begin sets bufferDc to null so no stale buffer handle is kept.
  if (!paint.Begin(*this, mode, windowHandle)) {
    bufferDc = nullptr;
    return;
  }
  bufferDc = paint.buffer();
  gdip::GdipSetTextRenderingHint(paint.graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  SetDrawParameters();
  Draw(paint.canvas());
  // Mode 0 paints the buffer without presenting it.
  paint.Finish(mode != 0);
}

// Line kinds never get a gradient or a solid fill. With the gradient on, the picture and
// background go under the gradient, both clipped to the path. Otherwise a two-tone call
// (pictureNeedsFill) without a solid fill paints nothing inside. The clip is left set, and the
// caller resets it.
void ShapeBox::PaintInside(Canvas& canvas, GpPath* path, SkinPainter& skin,
                           bool pictureNeedsFill) {
  GpGraphics* graphics = canvas.Graphics();
  const REAL W = R(width), H = R(height);
  const bool line = shapeKind == static_cast<std::int32_t>(Kind::HorizontalLine) ||
                    shapeKind == static_cast<std::int32_t>(Kind::VerticalLine);
  const PictureFill fill{.backColor = backColor, .backAlpha = backAlpha,
                         .picture = &pictureBytes, .placement = picturePlacement, .skin = &skin};
  if (gradientOn == 1 && !line) {
    GdiplusPtr<GpBrush> gradient = GradientBrush(
        gradientMode, W, H,
        ToArgb(static_cast<COLORREF>(gradientColor1), static_cast<std::uint8_t>(gradientAlpha1)),
        ToArgb(static_cast<COLORREF>(gradientColor2), static_cast<std::uint8_t>(gradientAlpha2)));
    gdip::GdipSetClipPath(graphics, path, Gdiplus::CombineModeReplace);
    FillPathWithImage(canvas, 0, 0, W, H, fill);
    if (gradient) canvas.FillPath(gradient.get(), path);
    return;
  }
  // A solid fill needs a non-negative colour and an alpha above 0. The defaults of fillColor -1
  // and fillAlpha 0 leave only the picture and background.
  const bool solid = fillColor >= 0 && fillAlpha > 0 && !line;
  if (pictureNeedsFill && !solid) return;
  gdip::GdipSetClipPath(graphics, path, Gdiplus::CombineModeReplace);
  FillPathWithImage(canvas, 0, 0, W, H, fill);
  if (solid) {
    gdip::GdipSetClipPath(graphics, path, Gdiplus::CombineModeReplace);
    canvas.FillPath(SolidBrush(A(static_cast<COLORREF>(fillColor), fillAlpha)).get(), path);
  }
}

// Paints the inside first and the outline last so the pen lies on top, with the glow drawn between
// them. Border style None still paints the inside but skips the pen.
void ShapeBox::Draw(Canvas& canvas) {
  if (borderStyle < 0 || shapeKind < 0 || lineColor < 0 || lineWidth < 1) return;
  GpGraphics* graphics = canvas.Graphics();
  gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
  gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  SkinPainter skin;
  Skin(&skin);
  if (borderStyle == static_cast<std::int32_t>(Style::Sunken) ||
      borderStyle == static_cast<std::int32_t>(Style::Raised)) {
    DrawTwoTone(canvas, skin);
    return;
  }
  GdiplusPtr<GpPen> pen = SolidPen(A(static_cast<COLORREF>(lineColor), lineAlpha), R(lineWidth));
  gdip::GdipSetPenDashStyle(pen.get(), DashOf(borderStyle));
  GdiplusPtr<GpPath> path = NewPath();
  AddShape(path.get(), shapeKind,
           GeometryFor(shapeKind, borderStyle, R(width), R(height), R(glowSize), R(cornerSize)));
  PaintInside(canvas, path.get(), skin, false);
  // The clip is reset so that the glow and the outline can reach outside the shape's inside.
  gdip::GdipResetClip(graphics);
  if (borderStyle == static_cast<std::int32_t>(Style::InnerGlow) ||
      borderStyle == static_cast<std::int32_t>(Style::OuterGlow)) {
    DrawSoftOutline(canvas, path.get(), glowSize, static_cast<COLORREF>(glowColor), width,
                    height, borderStyle == static_cast<std::int32_t>(Style::InnerGlow));
    gdip::GdipResetClip(graphics);
  }
  if (borderStyle != 0) canvas.DrawPath(pen.get(), path.get());
}

// Draws a 2-pixel outer edge and a 1-pixel inner edge in opposite tones: sunken is black at alpha
// 80 outside and white at 150 inside, and raised is the reverse. For a 100 by 60 rectangle, the
// outer edge starts at 0,0 with size 99 by 59, and the inner edge starts at 1,1 with size 97 by 57
// and a corner 3 smaller.
void ShapeBox::DrawTwoTone(Canvas& canvas, SkinPainter& skin) {
  const bool sunken = borderStyle == static_cast<std::int32_t>(Style::Sunken);
  const COLORREF black = 0, white = 0xFFFFFF;
  const REAL W = R(width), H = R(height), c = R(cornerSize);
  GdiplusPtr<GpPath> path = NewPath();
  // The ellipse takes W - 2, one pixel less than other kinds. Other kinds get GeometryFor's plain
  // W - 1 branch, because the two-tone styles are not glow styles.
  const ShapeGeometry outer =
      shapeKind == static_cast<std::int32_t>(Kind::Ellipse)
          ? ShapeGeometry{0, 0, W - 2, H - 2, c}
          : GeometryFor(shapeKind, borderStyle, W, H, 0, c);
  AddShape(path.get(), shapeKind, outer);
  PaintInside(canvas, path.get(), skin, true);
  gdip::GdipResetClip(canvas.Graphics());
  canvas.DrawPath(SolidPen(A(sunken ? black : white, sunken ? 80 : 150), 2).get(), path.get());

  // The path object is emptied and reused for the inner edge.
  gdip::GdipResetPath(path.get());
  ShapeGeometry inner{1, 1, W - 3, H - 3, c - 3};
  // Lines draw their inner edge one pixel below or to the right of the outer edge, at full length.
  if (shapeKind == static_cast<std::int32_t>(Kind::HorizontalLine)) inner = {0, 1, W, 1, 0};
  if (shapeKind == static_cast<std::int32_t>(Kind::VerticalLine)) inner = {1, 0, 1, H, 0};
  if (shapeKind == static_cast<std::int32_t>(Kind::Ellipse)) inner = {1, 1, W - 4, H - 4, 0};
  AddShape(path.get(), shapeKind, inner);
  canvas.DrawPath(SolidPen(A(sunken ? white : black, sunken ? 150 : 80), 1).get(), path.get());
}

}  // namespace tovik
