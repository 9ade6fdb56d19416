// What the parts of the face painter share: the resolved call, GDI+ objects made per use and
// the layer routines of each file.
#pragma once

#include "graphics/gdiplus_holders.h"
#include "ui/controls/button_face.h"

namespace tovik::face {

// The call with its defaults resolved.
struct Call {
  const ButtonFace& face;
  Canvas& canvas;
  ButtonStyle style;
  COLORREF edge = 0;
  Text fontName;
  bool Styled() const { return face.kind == ButtonFaceKind::Styled; }
};

// Rounded (corner) or square (corner 0) outline, alternate fill mode.
GdiplusPtr<GpPath> Outline(REAL x, REAL y, REAL width, REAL height, std::int32_t corner);
GdiplusPtr<GpBrush> Solid(COLORREF colour, std::int32_t alpha);
GdiplusPtr<GpPen> MakePen(COLORREF colour, std::int32_t alpha, std::int32_t width);
// Vertical linear gradient between two points, wrap mode tile.
GdiplusPtr<GpBrush> Gradient(REAL x, REAL y1, REAL y2, COLORREF top, std::int32_t topAlpha,
                             COLORREF bottom, std::int32_t bottomAlpha);

// The resting, pressed and hover layers (button_face.cpp).
void DrawRestingFace(const Call& call);
void DrawPressedFace(const Call& call);
void DrawHoverFace(const Call& call);
// Caption and picture of the kinds other than StateImages (button_face_content.cpp).
void DrawContent(const Call& call);
// The whole StateImages face (button_face_content.cpp).
void DrawStateImagesFace(const Call& call);

}  // namespace tovik::face
