// The face painter's frame: defaults, clip and quality, and the three face layers.
#include "ui/controls/button_face.h"

#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "ui/controls/button_face_parts.h"
#include "ui/core/library_startup.h"

namespace tovik {
namespace face {

// A rounded rectangle with the corner as radius; if GDI+ cannot make the path, the empty pointer
// comes back and nothing is added.
GdiplusPtr<GpPath> Outline(REAL x, REAL y, REAL width, REAL height, std::int32_t corner) {
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  if (path) AddRoundedRectPath(path.get(), x, y, width, height, static_cast<float>(corner));
  return path;
}

// Alpha is cast to 8 bits, so callers keep it within 0 to 255; the brush stays empty if creation
// fails.
GdiplusPtr<GpBrush> Solid(COLORREF colour, std::int32_t alpha) {
  GpSolidFill* brush = nullptr;
  gdip::GdipCreateSolidFill(ToArgb(colour, static_cast<std::uint8_t>(alpha)), &brush);
  return GdiplusPtr<GpBrush>(brush);
}

// Width is in world units, so a scaled canvas scales the stroke as well.
GdiplusPtr<GpPen> MakePen(COLORREF colour, std::int32_t alpha, std::int32_t width) {
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(ToArgb(colour, static_cast<std::uint8_t>(alpha)),
                       static_cast<REAL>(width), Gdiplus::UnitWorld, pen.Receive());
  return pen;
}

// A vertical gradient at x from y1 to y2; tiling repeats it outside that span, so a taller path
// sees the colours again.
GdiplusPtr<GpBrush> Gradient(REAL x, REAL y1, REAL y2, COLORREF top, std::int32_t topAlpha,
                             COLORREF bottom, std::int32_t bottomAlpha) {
  const PointF from(x, y1), to(x, y2);
  Gdiplus::GpLineGradient* brush = nullptr;
  gdip::GdipCreateLineBrush(&from, &to, ToArgb(top, static_cast<std::uint8_t>(topAlpha)),
                            ToArgb(bottom, static_cast<std::uint8_t>(bottomAlpha)),
                            Gdiplus::WrapModeTile, &brush);
  return GdiplusPtr<GpBrush>(brush);
}

namespace {

REAL R(std::int32_t value) { return static_cast<REAL>(value); }

// Fill and Stroke pass the raw handles, which are null when creation failed.
void Fill(Canvas& canvas, const GdiplusPtr<GpBrush>& brush, const GdiplusPtr<GpPath>& path) {
  canvas.FillPath(brush.get(), path.get());
}
void Stroke(Canvas& canvas, const GdiplusPtr<GpPen>& pen, const GdiplusPtr<GpPath>& path) {
  canvas.DrawPath(pen.get(), path.get());
}
GdiplusPtr<GpPen> BorderPen(const ButtonStateStyle& s) {
  return MakePen(s.borderColor, s.borderAlpha, s.borderWidth);
}
GdiplusPtr<GpPen> InnerPen(const ButtonStateStyle& s) {
  return MakePen(s.innerBorderColor, s.innerBorderAlpha, s.innerBorderWidth);
}

// Fill, overlay and gradient of one state block into the path.
void FillState(Canvas& canvas, const ButtonStateStyle& s, const GdiplusPtr<GpPath>& path,
               REAL x, REAL gradientTop, REAL gradientBottom) {
  // Three layers, each blended over the last by its alpha: plain fill, overlay, then the
  // top-to-bottom gradient.
  Fill(canvas, Solid(s.fillColor, s.fillAlpha), path);
  Fill(canvas, Solid(s.overlayColor, s.overlayAlpha), path);
  Fill(canvas, Gradient(x, gradientTop, gradientBottom, s.gradientTopColor, s.gradientTopAlpha,
                        s.gradientBottomColor, s.gradientBottomAlpha),
       path);
}

// The skin's state drawing into the face's bounds.
void SkinState(const Call& call, SkinState state) {
  const ButtonFace& f = call.face;
  // Bounds are set on every call because one skin serves every face drawn with it.
  f.skin->SetBounds(f.x, f.y, f.width, f.height);
  f.skin->DrawState(call.canvas, f.skin->StateData(state), state);
}

bool HasSkin(const ButtonFace& f) { return f.useSkin != 0 && f.skin != nullptr; }

}  // namespace

void DrawRestingFace(const Call& call) {
  const ButtonFace& f = call.face;
  Canvas& canvas = call.canvas;
  const std::int32_t corner = call.style.cornerRadius;
  const REAL x = R(f.x), y = R(f.y), w = R(f.width), h = R(f.height);
  // Unstyled faces draw nothing here unless they are framed pictures.
  if (!call.Styled() && (f.alwaysFramed == 0 || f.picture.empty())) return;
  if (HasSkin(f)) {
    // Disabled comes first; hovered or pressed faces get no normal skin state here, since their
    // own layer draws one.
    if (f.disabled != 0) {
      SkinState(call, SkinState::Disabled);
    } else if (f.hover == 0 && f.pressed == 0) {
      SkinState(call, SkinState::Normal);
    }
    return;
  }
  if (call.Styled()) {
    // A hovered styled face takes its whole look from the hover layer.
    if (f.hover != 0) return;
    const ButtonStateStyle& s = call.style.normal;
    // The fill sits one pixel inside the border; the border path is one pixel smaller than the
    // face so its stroke stays inside, e.g. 0 to 39 for a 40-pixel face.
    FillState(canvas, s, Outline(x + 1, y + 1, w - 2, h - 2, corner), x, y - 1, y + h);
    GdiplusPtr<GpPath> border = Outline(x, y, w - 1, h - 1, corner);
    Stroke(canvas, BorderPen(s), border);
    // A checked face gets the accent colour over the normal border.
    if (f.checked != 0) Stroke(canvas, MakePen(f.accentColor, 100, 1), border);
    Stroke(canvas, InnerPen(s), Outline(x + 1, y + 1, w - 3, h - 3, corner));
    return;
  }
  // A light frame around a picture.
  GdiplusPtr<GpPath> frame = Outline(x, y, w - 1, h - 1, 0);
  // A dark translucent frame, then the accent over it when hovered or checked.
  Stroke(canvas, MakePen(0x000000, 80, 1), frame);
  if (f.hover != 0 || f.checked != 0) Stroke(canvas, MakePen(f.accentColor, 100, 1), frame);
  GdiplusPtr<GpPath> inner = Outline(x + 1, y + 1, w - 3, h - 3, 0);
  Fill(canvas, Solid(0xFFFFFF, 100), inner);
  if (f.disabled != 0) {
    // Disabled pictures get a grey tint; the others a flat accent tint, alpha 60 at both ends.
    Fill(canvas, Gradient(x, y - 1, y + h, 0x808080, 80, 0x606060, 60), inner);
  } else {
    Fill(canvas, Gradient(x, y - 1, y + h, f.accentColor, 60, f.accentColor, 60), inner);
  }
  Stroke(canvas, MakePen(0xFFFFFF, 100, 1), inner);
}

void DrawPressedFace(const Call& call) {
  const ButtonFace& f = call.face;
  Canvas& canvas = call.canvas;
  const std::int32_t corner = call.style.cornerRadius;
  const REAL x = R(f.x), y = R(f.y), w = R(f.width), h = R(f.height);
  // Unstyled, this layer needs both a picture and hoverEffect.
  if (!call.Styled() && (f.hoverEffect == 0 || f.picture.empty())) return;
  if (HasSkin(f)) {
    SkinState(call, SkinState::Pressed);
    return;
  }
  GdiplusPtr<GpPath> outer = Outline(x, y, w - 1, h - 1, corner);
  GdiplusPtr<GpPath> inner = Outline(x + 1, y + 1, w - 3, h - 3, corner);
  if (call.Styled()) {
    const ButtonStateStyle& s = call.style.pressed;
    FillState(canvas, s, outer, x, y, y + h);
    Stroke(canvas, BorderPen(s), outer);
    Stroke(canvas, InnerPen(s), inner);
    // An edge colour of white adds no extra inner stroke.
    if (call.edge != 0xFFFFFF) Stroke(canvas, MakePen(call.edge, 30, 1), inner);
    return;
  }
  Fill(canvas, Solid(0xFFFFFF, 100), outer);
  // Shading darkest at the top fades to nothing at the bottom, over a white fill.
  Fill(canvas, Gradient(x, y, y + h, 0x000000, 50, 0xFFFFFF, 0), outer);
  Stroke(canvas, MakePen(0x000000, 60, 1), outer);
  Stroke(canvas, MakePen(0xFFFFFF, 100, 1), inner);
}

void DrawHoverFace(const Call& call) {
  const ButtonFace& f = call.face;
  Canvas& canvas = call.canvas;
  const std::int32_t corner = call.style.cornerRadius;
  const REAL x = R(f.x), y = R(f.y), w = R(f.width), h = R(f.height);
  if (!call.Styled() && (f.hoverEffect == 0 || f.picture.empty())) return;
  if (HasSkin(f)) {
    SkinState(call, SkinState::Hot);
    return;
  }
  GdiplusPtr<GpPath> outer = Outline(x, y, w - 1, h - 1, corner);
  if (call.Styled()) {
    const ButtonStateStyle& s = call.style.hover;
    // The fill sits two pixels inside, leaving room for the inner strokes at one and two pixels.
    FillState(canvas, s, Outline(x + 2, y + 2, w - 4, h - 4, corner), x, y, y + h - 1);
    GdiplusPtr<GpPen> border = BorderPen(s);
    Stroke(canvas, border, outer);
    if (call.edge != 0xFFFFFF) Stroke(canvas, border, outer);
    GdiplusPtr<GpPen> innerPen = InnerPen(s);
    Stroke(canvas, innerPen, Outline(x + 1, y + 1, w - 3, h - 3, corner));
    Stroke(canvas, innerPen, Outline(x + 2, y + 2, w - 5, h - 5, corner));
    return;
  }
  GdiplusPtr<GpPath> fill = Outline(x + 1, y + 1, w - 2, h - 2, corner);
  Fill(canvas, Solid(0xFFFFFF, 100), fill);
  // Accent tint from alpha 30 at the top to 60 at the bottom.
  Fill(canvas, Gradient(x, y, y + h, f.accentColor, 30, f.accentColor, 60), fill);
  Stroke(canvas, MakePen(0x000000, 80, 1), outer);
  Stroke(canvas, MakePen(0xFFFFFF, 120, 1), Outline(x + 1, y + 1, w - 3, h - 3, corner));
}

}  // namespace face

// Nothing is drawn without a GDI+ graphics object.
void DrawButtonFace(Canvas& canvas, const ButtonFace& f) {
  GpGraphics* g = canvas.Graphics();
  if (!g) return;
  if (f.noClip == 0) {
    // The default clip is one pixel wider and taller than the face, so strokes on the last row and
    // column stay; it is intersected with any clip already set.
    const RECT clip = f.clipRect.value_or(RECT{f.x, f.y, f.x + f.width + 1, f.y + f.height + 1});
    gdip::GdipSetClipRect(g, static_cast<REAL>(clip.left), static_cast<REAL>(clip.top),
                          static_cast<REAL>(clip.right - clip.left),
                          static_cast<REAL>(clip.bottom - clip.top), Gdiplus::CombineModeIntersect);
  }
  gdip::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);
  gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);

  // Without a style the default is used; the edge colour defaults to the style's normal fill
  // colour.
  const ButtonStyle style = f.style.value_or(DefaultButtonStyle());
  const face::Call call{
      .face = f,
      .canvas = canvas,
      .style = style,
      .edge = f.edgeColor.value_or(static_cast<COLORREF>(style.normal.fillColor)),
      .fontName = f.fontName.empty() ? LibraryGlobals().defaultFontName : f.fontName};

  // State-image faces, the kind ButtonBar paints, go entirely through DrawStateImagesFace; the
  // layers below are not used for them.
  if (f.kind == ButtonFaceKind::StateImages) {
    face::DrawStateImagesFace(call);
  } else {
    if (f.useSkin != 0) {
      gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
      // Skins draw with high-quality pixel offset, set back to the default after the content.
      gdip::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHighQuality);
    }
    face::DrawRestingFace(call);
    // A disabled face never looks pressed from the press flag, but a checked face with
    // checkedPressed does, even when disabled.
    const bool pressedFace =
        (f.pressed != 0 && f.disabled == 0) || (f.checked != 0 && f.checkedPressed != 0);
    if (pressedFace) {
      face::DrawPressedFace(call);
    } else if ((f.hover != 0 || f.checked != 0) && f.disabled == 0) {
      face::DrawHoverFace(call);
    }
    face::DrawContent(call);
    gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
    gdip::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeDefault);
  }
  // Resetting clears the whole clip of the graphics object, not only the rectangle added above.
  if (f.noClip == 0) gdip::GdipResetClip(g);
}

}  // namespace tovik
