// Painting a spin button: two gradient faces with triangles (style 0), or flat glyphs.
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/spin_button.h"
#include "ui/core/library_startup.h"
#include "ui/render/control_image.h"

namespace tovik {
namespace {

// Rounded to the nearest integer, halves away from zero.
std::int32_t Nearest(double value) { return static_cast<std::int32_t>(std::lround(value)); }

using Gdiplus::Rotate180FlipNone, Gdiplus::Rotate270FlipNone, Gdiplus::Rotate90FlipNone,
    Gdiplus::RotateNoneFlipNone;

// The triangle points down and the flat arrow right before they are turned (clockwise).
Gdiplus::RotateFlipType RotationFor(bool stacked, bool flat, bool first) {
  // Stacked: the style-0 triangle points up in the first part and down in the second, and the flat
  // arrow turns up (270) or down (90). Side by side: the triangle points left (90) or right (270),
  // and the flat arrow left (180) or stays right.
  if (stacked && !flat) return first ? Rotate180FlipNone : RotateNoneFlipNone;
  if (stacked) return first ? Rotate270FlipNone : Rotate90FlipNone;
  if (!flat) return first ? Rotate90FlipNone : Rotate270FlipNone;
  return first ? Rotate180FlipNone : RotateNoneFlipNone;
}

// Where the turned glyph (iw x ih) goes: the flat glyphs sit next to the gap and point up and
// down in both layouts; the style-0 triangles are centred in their parts.
POINT GlyphPlace(bool stacked, bool flat, bool first, const RECT& r, int iw, int ih) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Centring offsets inside the part: for a 12 x 9 part and a 7 x 4 glyph, midX = lround(2.5) = 3
  // and midY = lround(2.5) = 3.
  const std::int32_t midX = Nearest((w - iw) / 2.0), midY = Nearest((h - ih) / 2.0);
  // Stacked parts both start at left 0, so midX needs no r.left; only the second part is offset by
  // r.top.
  if (stacked && !flat) return first ? POINT{midX - 1, midY - 1} : POINT{midX - 1, r.top + midY};
  // Flat stacked glyphs sit one pixel from the gap: the first just above its part's bottom, the
  // second just below its part's top.
  if (stacked) return first ? POINT{midX - 1, r.bottom - ih - 1} : POINT{midX - 1, r.top + 1};
  // Side by side the first part starts at 0, so only the second adds r.left.
  if (!flat) return first ? POINT{midX, midY} : POINT{r.left + midX, midY};
  // Flat side-by-side glyphs hug the gap: the first ends one pixel before its right edge, the
  // second starts one pixel after its left edge.
  return first ? POINT{r.right - iw - 1, midY} : POINT{r.left + 1, midY};
}

}  // namespace

void SpinButton::DrawPart(Canvas& canvas, const RECT& r, std::int32_t part) {
  const bool flat = style != 0;
  const bool stacked = vertical != 0;
  const bool first = part == 1;
  // Hover and press shading apply only to the part under the mouse; a press leaves the other part
  // idle.
  const bool here = hoverPart == part;
  const auto l = static_cast<REAL>(r.left), t = static_cast<REAL>(r.top);
  const auto w = static_cast<REAL>(r.right - r.left), h = static_cast<REAL>(r.bottom - r.top);
  if (!flat) {
    GdiplusPtr<GpBrush> white;
    // A translucent white base under the gradient, so the button colour is laid over a light face.
    gdip::GdipCreateSolidFill(ToArgb(0xFFFFFF, 180), reinterpret_cast<GpSolidFill**>(white.Receive()));
    canvas.FillRectangle(white.get(), l, t, w, h);
    // Start and end alphas of the gradient: idle 100 to 180, hovered 50 to 100 (lighter), pressed
    // 180 to 100 (the idle run reversed).
    const auto [from, to] = pressed && here    ? std::pair<BYTE, BYTE>{180, 100}
                            : hovered && here  ? std::pair<BYTE, BYTE>{50, 100}
                                               : std::pair<BYTE, BYTE>{100, 180};
    const PointF start(l, t);
    // The gradient runs top to bottom when stacked, left to right otherwise.
    const PointF end = stacked ? PointF(l, static_cast<REAL>(r.bottom)) : PointF(static_cast<REAL>(r.right), t);
    GdiplusPtr<GpBrush> gradient;
    gdip::GdipCreateLineBrush(&start, &end, ToArgb(buttonColor, from), ToArgb(buttonColor, to),
                              Gdiplus::WrapModeTile,
                              reinterpret_cast<Gdiplus::GpLineGradient**>(gradient.Receive()));
    canvas.FillRectangle(gradient.get(), l, t, w, h);
    GdiplusPtr<GpPen> pen;
    gdip::GdipCreatePen1(ToArgb(0, 80), 1.0f, Gdiplus::UnitWorld, pen.Receive());
    // Width and height minus 1 keep the one-pixel outline inside the part.
    canvas.DrawRectangle(pen.get(), l, t, w - 1, h - 1);
  }
  const BuiltInImages& images = LibraryGlobals().images;
  ImageHolder holder;
  // Only flat stacked parts use the pointer arrow; every other case uses the drop arrow.
  LoadCachedImage(stacked && flat ? images.pointerArrowImage : images.dropArrowImage, holder);
  // Without an image, the faces drawn above stay and no glyph is drawn.
  if (!holder.Image()) return;
  gdip::GdipImageRotateFlip(holder.Image(), RotationFor(stacked, flat, first));
  // Read after the turn, so a 90 or 270 turn swaps width and height before placement.
  const auto [iw, ih] = ImageSizeOf(holder.Image());
  const POINT at = GlyphPlace(stacked, flat, first, r, iw, ih);
  if (!flat) {
    canvas.DrawImageRect(holder.Image(), static_cast<REAL>(at.x), static_cast<REAL>(at.y),
                         static_cast<REAL>(iw), static_cast<REAL>(ih));
  } else {
    // Flat glyphs are tinted red only while the mouse hovers this part.
    DrawImageCentered(canvas, holder.Image(), at.x, at.y, iw, ih, hovered && here ? 1 : 0,
                      static_cast<std::int32_t>(TintChannel::Red));
  }
}

void SpinButton::Draw(int mode) {
  Canvas canvas;
  GdiplusPtr<GpImage> picture;
  HDC buffer = nullptr;
  // A picture request draws into its own bitmap and returns before custom drawing and the screen
  // update.
  if (PictureRequested()) {
    // The picture goes into a bitmap of its own: the buffer and the screen stay as they were.
    if (Shown() == 0 || !(picture = NewPictureBitmap())) return;
    canvas.BeginOnImage(picture.get());
  } else {
    // When no buffer is returned, nothing is drawn.
    buffer = RebuildBuffer(mode);
    if (!buffer) return;
    canvas.BeginOnDc(buffer, {.item = static_cast<DrawWord>(controlIndex), .window = windowHandle});
  }
  SetDrawParameters();
  DrawPart(canvas, firstPartRect, 1);
  DrawPart(canvas, secondPartRect, 2);
  if (picture) {
    canvas.EndDrawing();
    StorePicture(picture.get());
    return;
  }
  // The host's custom-draw routine and its timing come from CustomDraw(0) and CustomDraw(1). It
  // gets the same graphics and buffer after the parts are painted.
  DrawControlImage({.window = windowHandle,
                    .routine = FromRoutine<DrawHandler>(reinterpret_cast<Routine>(CustomDraw(0))),
                    .timing = static_cast<std::int32_t>(CustomDraw(1)),
                    .item = static_cast<DrawWord>(controlIndex),
                    .graphics = canvas.Graphics(),
                    .dc = buffer});
  canvas.EndDrawing();
  // Mode 9 pushes the buffer to the screen; other modes leave it for the host's next composition.
  if (mode == 9) UpdateOnScreen();
}

}  // namespace tovik
