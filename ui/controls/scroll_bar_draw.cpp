// Painting a scroll bar: its buffer, a fade image for auto-hide, a snapshot, and the parts.
#include "graphics/canvas.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/gdi_helpers.h"
#include "graphics/image_holder.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/render/control_image.h"

namespace tovik {
namespace {

// Truncates toward zero, so -0.5 gives 0 and 2.9 gives 2.
std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

GdiplusPtr<GpBrush> SolidBrush(ARGB colour) {
  GdiplusPtr<GpBrush> brush;
  gdip::GdipCreateSolidFill(colour, reinterpret_cast<GpSolidFill**>(brush.Receive()));
  return brush;
}

// Callers pass two points on one horizontal line, so the colour changes across the bar's width.
// Tile wrap repeats the blend beyond those points.
GdiplusPtr<GpBrush> GradientBrush(PointF from, PointF to, ARGB start, ARGB end) {
  GdiplusPtr<GpBrush> brush;
  gdip::GdipCreateLineBrush(&from, &to, start, end, Gdiplus::WrapModeTile,
                            reinterpret_cast<Gdiplus::GpLineGradient**>(brush.Receive()));
  return brush;
}

GdiplusPtr<GpPen> Pen(ARGB colour) {
  GdiplusPtr<GpPen> pen;
  // A pen one world unit wide.
  gdip::GdipCreatePen1(colour, 1.0f, Gdiplus::UnitWorld, pen.Receive());
  return pen;
}

GdiplusPtr<GpPath> NewPath() {
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  return path;
}

// A capsule or a rectangle, by style.
GdiplusPtr<GpPath> BarShape(bool capsule, REAL x, REAL y, REAL width, REAL height) {
  // Capsules are used for the rounded style, and plain rectangles for the square one.
  GdiplusPtr<GpPath> path = NewPath();
  if (capsule) {
    AddVerticalCapsulePath(path.get(), x, y, width, height);
  } else {
    gdip::GdipAddPathRectangle(path.get(), x, y, width, height);
  }
  return path;
}

// A part drawn from its painter: the painter's own width, centred across the bar.
void DrawSkinnedPart(Canvas& canvas, SkinPainter& skin, std::int32_t left, std::int32_t width,
                     double top, double height, bool hot, bool pressed) {
  const SizeRecord size = skin.NormalImageSize();
  // The painter's normal image width is used for every state and centred across the bar. Left 0,
  // bar width 14 and image width 10 give x 2.
  skin.SetBounds(Trunc(left + (width - size.width) / 2.0), Trunc(top), size.width, Trunc(height));
  // A part that is not hot always draws normal. The pressed image shows only when the part is also
  // hot.
  if (!hot) {
    skin.DrawNormal(canvas);
  } else if (pressed) {
    skin.DrawPressed(canvas);
  } else {
    skin.DrawHot(canvas);
  }
}

// The after-drawing custom-draw call alone: a fade image must stay the DC it is and keep its
// size, which the state-effect composition would change.
void CallAfterDrawing(UiElement& element, HWND window, std::int32_t index, Canvas& canvas,
                      HDC dc) {
  const auto routine = FromRoutine<DrawHandler>(reinterpret_cast<Routine>(element.CustomDraw(0)));
  const auto timing = static_cast<std::int32_t>(element.CustomDraw(1));
  // CustomDraw(0) is the routine and CustomDraw(1) its timing. Timings 1 and 2 get no call here.
  if (!routine || timing == 1 || timing == 2) return;
  const ControlRecord* record = ControlRecordAt(window, index);
  DrawHandlerArgs args;
  args.window = window;
  args.item = static_cast<DrawWord>(index);
  args.graphics = canvas.Graphics();
  args.dc = dc;
  // Without a record for the index, the routine sees visual state 0.
  args.visualState = record ? static_cast<std::int32_t>(record->visualState) : 0;
  routine(args);
}

}  // namespace

void AddVerticalCapsulePath(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  // The ends' diameter is the width truncated. For width 12.6 and height 40, the bottom arc's box
  // spans y + 28 to y + 40 and is 12 high by 12.6 wide.
  const auto d = static_cast<REAL>(static_cast<std::int32_t>(width));
  gdip::GdipAddPathArc(path, x, y + height - d, width, d, 0, 180);
  gdip::GdipAddPathArc(path, x, y, width, d, 180, 180);
  // Closing the figure joins the lower half circle (0 to 180 degrees) to the upper one (180 to
  // 360) with the straight sides.
  gdip::GdipClosePathFigure(path);
}

void ScrollBar::Refresh() {
  Layout();
  Redraw(9);
}

void ScrollBar::Redraw(int mode, INT_PTR, INT_PTR) {
  // The redrawing flag turns a nested Redraw, reached from painting or showing, into a no-op.
  if (redrawing) return;
  redrawing = 1;
  if (PictureRequested()) {
    // The picture goes into a bitmap of its own: the buffer and the screen stay as they were.
    if (Shown() != 0) Paint(nullptr, false, false);
  } else if ((bufferDc = RebuildBuffer(mode)) != nullptr) {
    // With auto-hide and no part hovered, the rebuilt buffer is not painted, so the bar shows
    // nothing. Mode 9 still puts that empty buffer on screen.
    if (autoHide && hoverPart < 0) {
      if (mode == 9) UpdateOnScreen();  // invisible while the mouse is away
    } else {
      Paint(bufferDc, mode != 0, false);
    }
  }
  redrawing = 0;
}

void ScrollBar::AnimateRedraw() {
  if (PictureRequested()) {
    Paint(nullptr, false, true);
    return;
  }
  // The fade image is a DC of its own. If none can be made, no fade starts.
  HDC image = CreateBufferDc();
  if (!image) return;
  Paint(image, false, true);
  StartFade(image, {.interval = 20});
}

void ScrollBar::Paint(HDC target, bool show, bool fadeImage) {
  Canvas canvas;
  if (PictureRequested()) {
    // In picture mode, target, show and fadeImage do not matter: the picture is drawn, stored and
    // nothing is shown.
    GdiplusPtr<GpImage> picture = NewPictureBitmap();
    if (!picture) return;
    canvas.BeginOnImage(picture.get());
    Draw(canvas, 1);
    canvas.EndDrawing();
    StorePicture(picture.get());
    return;
  }
  canvas.BeginOnDc(target, {.item = static_cast<DrawWord>(controlIndex), .window = windowHandle});
  Draw(canvas, 1);
  if (fadeImage) {
    // A fade image gets only the after-drawing call, for the reason given at CallAfterDrawing.
    CallAfterDrawing(*this, windowHandle, controlIndex, canvas, target);
  } else {
    DrawControlImage({.window = windowHandle,
                      .routine = FromRoutine<DrawHandler>(reinterpret_cast<Routine>(CustomDraw(0))),
                      .timing = static_cast<std::int32_t>(CustomDraw(1)),
                      .item = static_cast<DrawWord>(controlIndex),
                      .graphics = canvas.Graphics(),
                      .dc = target});
  }
  canvas.EndDrawing();
  // Only a non-zero redraw mode puts the result on screen; mode 0 waits for the host.
  if (show) UpdateOnScreen();
}

void ScrollBar::Draw(Canvas& canvas, std::int32_t canvasBound) {
  // When this returns early with canvasBound 0, the buffer is neither cleared nor shown.
  if ((autoHide && hoverPart < 0) || Maximum() <= 1) return;
  // The position, maximum and minimum are published here for the duration of the drawing. The
  // argument-less call at the end clears them.
  SetDrawParameters(position, maximum, minimum, 0, "当前位置|最大位置|最小位置");
  const std::int32_t L = Trunc(trackRect.X), T = Trunc(trackRect.Y);
  const std::int32_t W = Trunc(trackRect.Width), H = Trunc(trackRect.Height);
  // Only when Draw binds the canvas itself is the track area cleared to transparent. The clip is
  // then dropped so the parts drawn below are not clipped.
  if (canvasBound == 0) {
    canvas.BeginOnDc(bufferDc, {.item = static_cast<DrawWord>(controlIndex), .window = windowHandle});
    gdip::GdipSetClipRectI(canvas.Graphics(), L, T, W, H, Gdiplus::CombineModeReplace);
    gdip::GdipGraphicsClear(canvas.Graphics(), 0);
    gdip::GdipResetClip(canvas.Graphics());
  }
  GpGraphics* graphics = canvas.Graphics();
  gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBilinear);
  gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  const bool capsules = rounded != 0;
  const auto arrow = static_cast<REAL>(arrowLength);

  // Track: half the width and centred without arrow buttons, the space between them with.
  if (trackSkin.IsSet()) {
    // A skinned track spans between the arrows, two pixels short. Height 100 with arrows 15 gives
    // 68.
    DrawSkinnedPart(canvas, trackSkin, L, W, T + arrow, H - 2 * arrow - 2, false, false);
  } else {
    const bool bare = arrowLength == 0;
    // Width 14 and height 100 without arrows give x L + 2.5, width 7 and height 98.
    const REAL x = bare ? L + W / 4.0f - 1 : static_cast<REAL>(L);
    const REAL y = bare ? static_cast<REAL>(T) : T + arrow;
    const REAL w = bare ? W / 2.0f : static_cast<REAL>(W);
    const REAL h = bare ? static_cast<REAL>(H - 2) : H - 2 * arrow - 2;
    GdiplusPtr<GpPath> path = BarShape(capsules, x, y, w, h);
    if (!capsules && !bare) {
      // The frame is drawn only for square bars with arrows. It is one pixel narrower so its right
      // edge lands inside the bar.
      GdiplusPtr<GpPath> frame = BarShape(false, x, y, w - 1, h);
      canvas.DrawPath(Pen(colors.trackBorderColor).get(), frame.get());
    }
    canvas.FillPath(SolidBrush(colors.trackFillColor).get(), path.get());
  }

  // Thumb.
  if (thumbRect.Height < 10) thumbRect.Height = 10;
  const bool thumbHot = hoverPart == static_cast<std::int32_t>(ScrollBarPart::Thumb);
  // A disabled bar gets no thumb at all.
  if (ControlBase::Disabled(std::nullopt) == 0 && thumbRect.Height > 0) {
    const RectF& t = thumbRect;
    if (thumbSkin.IsSet()) {
      DrawSkinnedPart(canvas, thumbSkin, L, W, t.Y, t.Height - 1, thumbHot, pressed != 0);
    } else {
      GdiplusPtr<GpPath> path = BarShape(capsules, t.X, t.Y, t.Width - 1, t.Height - 1);
      // The gradient runs across the thumb's width, from one pixel beyond each side.
      const PointF from(t.X - 1, t.Y), to(t.X + t.Width + 1, t.Y);
      if (thumbHot) {
        canvas.FillPath(SolidBrush(colors.thumbHotFillColor).get(), path.get());
        canvas.FillPath(GradientBrush(from, to, colors.thumbHotGradientStart,
                                      colors.thumbHotGradientEnd).get(),
                        path.get());
      } else {
        // The solid fill goes under the normal gradient only on bars without arrow buttons.
        if (arrowLength == 0) canvas.FillPath(SolidBrush(colors.thumbFillColor).get(), path.get());
        canvas.FillPath(
            GradientBrush(from, to, colors.thumbGradientStart, colors.thumbGradientEnd).get(),
            path.get());
      }
      canvas.DrawPath(Pen(colors.thumbBorderColor).get(), path.get());
    }
  }

  // Arrow buttons.
  if (arrowLength > 0) {
    const ScrollBarColors& c = colors;
    // The entries hold references to the bar's rectangles and painters, so each arrow reads the
    // current geometry and skin.
    struct ArrowLook {
      const RectF& rect;
      SkinPainter& skin;
      ScrollBarPart part;
      ARGB pressedStart, pressedEnd, hotStart, hotEnd, hotBorder, fill, border;
      REAL nudge;  // the rounded style's glyphs sit one pixel towards their ends
    } const arrows[] = {
        {upArrowRect, upArrowSkin, ScrollBarPart::UpArrow, c.upPressedGradientStart,
         c.upPressedGradientEnd, c.upHotGradientStart, c.upHotGradientEnd, c.upHotBorderColor,
         c.upFillColor, c.upBorderColor, capsules ? -1.0f : 0.0f},
        {downArrowRect, downArrowSkin, ScrollBarPart::DownArrow, c.downPressedGradientStart,
         c.downPressedGradientEnd, c.downHotGradientStart, c.downHotGradientEnd,
         c.downHotBorderColor, c.downFillColor, c.downBorderColor, capsules ? 1.0f : 0.0f},
    };
    for (const ArrowLook& a : arrows) {
      const RectF& r = a.rect;
      const bool hot = hoverPart == static_cast<std::int32_t>(a.part);
      if (a.skin.IsSet()) {
        // pressed is one flag for the whole bar, so the pressed look shows on whichever arrow is
        // hot.
        DrawSkinnedPart(canvas, a.skin, L, W, r.Y, r.Height - 1, hot, pressed != 0);
        continue;
      }
      GdiplusPtr<GpPath> face = NewPath();
      AddRoundedRectPath(face.get(), r.X, r.Y, r.Width - 1, r.Height - 1, 1.0f);
      if (hot) {
        const PointF from(r.X, r.Y), to(r.X + r.Width, r.Y);
        // Each temporary brush lives until the end of this full expression, so the pointer from
        // .get() stays valid during FillPath.
        canvas.FillPath(pressed ? GradientBrush(from, to, a.pressedStart, a.pressedEnd).get()
                                : GradientBrush(from, to, a.hotStart, a.hotEnd).get(),
                        face.get());
        canvas.DrawPath(Pen(a.hotBorder).get(), face.get());
      } else if (!capsules) {
        canvas.FillPath(SolidBrush(a.fill).get(), face.get());
        canvas.DrawPath(Pen(a.border).get(), face.get());
      }
      const BuiltInImages& images = LibraryGlobals().images;
      ImageHolder glyph;
      LoadCachedImage(capsules ? images.dropArrowImage : images.scrollArrowImage, glyph);
      if (!glyph.Image()) continue;
      // Only the up glyph is rotated, so the stored image is drawn as it is for the down arrow.
      if (a.part == ScrollBarPart::UpArrow) {
        gdip::GdipImageRotateFlip(glyph.Image(), Gdiplus::Rotate180FlipNone);
      }
      const auto [iw, ih] = ImageSizeOf(glyph.Image());
      // The glyph is centred in the arrow's rectangle. Width 14 and glyph width 8 give x + 3. In
      // the rounded style, nudge moves the up glyph one pixel up and the down glyph one pixel
      // down.
      canvas.DrawImageRect(glyph.Image(), static_cast<REAL>(Trunc(r.X + (r.Width - iw) / 2.0)),
                           static_cast<REAL>(Trunc(r.Y + (r.Height - ih) / 2.0 + a.nudge)),
                           static_cast<REAL>(iw), static_cast<REAL>(ih));
    }
  }

  SetDrawParameters();
  // Only a canvas begun here is ended and shown. A caller-bound canvas is left to its caller.
  if (canvasBound == 0) {
    canvas.EndDrawing();
    UpdateOnScreen();
  }
}

}  // namespace tovik
