// Painting a slideshow: its own single-picture layer and the fading frames of its list.
#include "graphics/decoded_image_cache.h"
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/controls/control_frame.h"
#include "ui/controls/picture_fill.h"
#include "ui/controls/paint_objects.h"
#include "ui/controls/picture_slideshow.h"
#include "ui/render/control_image.h"
#include "ui/render/dc_blend.h"

#include <cmath>

namespace tovik {

// Prepare rebuilds preparedDc_ from pictureBytes. It clears the DC and its size first, so an empty
// or undecodable picture leaves no prepared DC and Redraw draws no picture. The DC takes the
// image's own size, and a rotation about its centre keeps that size, so corners turned outside it
// are cut off.
void PictureSlideshow::Prepare(float angle) {
  preparedDc_.Reset();
  preparedWidth = preparedHeight = 0;
  if (pictureBytes.empty()) return;
  ImageHolder image;
  if (LoadCachedImage(pictureBytes, image) != Gdiplus::Ok || !image.Image()) return;
  const auto [w, h] = ImageSizeOf(image.Image());
  preparedWidth = w;
  preparedHeight = h;
  preparedDc_ = CreateDibDc(w, h);
  Canvas canvas;
  if (!canvas.BeginOnDc(preparedDc_.Get())) return;
  // Angles within 1e-7 of zero count as no rotation, so no transform is set.
  if (std::fabs(angle) > 1e-7f) {
    RotateAboutPoint(canvas.Graphics(), angle,
                     PointF{static_cast<float>(w) / 2, static_cast<float>(h) / 2});
  }
  canvas.DrawImageRect(image.Image(), 0, 0, static_cast<REAL>(w), static_cast<REAL>(h));
  canvas.EndDrawing();
}

// The snapshot has the control's size. Without a record or a buffer it stays a blank DIB, and
// DrawFrame then composes the list picture over that.
void PictureSlideshow::CopyBufferToBackground() {
  backgroundDc_ = CreateDibDc(width, height);
  const ControlRecord* record = Record();
  if (record && record->bufferDc) {
    BitBlt(backgroundDc_.Get(), 0, 0, width, height, record->bufferDc, 0, 0, SRCCOPY);
  }
}

void PictureSlideshow::Redraw(int mode, INT_PTR, INT_PTR) {
  // DrawFrame checks the same flag, so a redraw and a fade frame never run inside each other.
  if (drawing == 1) return;
  drawing = 1;
  SkinPainter skin;
  Skin(&skin);
  ControlPaint paint;
  if (!paint.Begin(*this, mode, windowHandle)) {
    // When painting cannot begin and no picture is requested, the cached buffer handle and the
    // background snapshot are dropped, so no stale copy stays behind.
    if (!PictureRequested()) {
      bufferDc = nullptr;
      backgroundDc_.Reset();
    }
    drawing = 0;
    return;
  }
  SetDrawParameters();
  SetHighQualityRendering(paint.graphics(), 1);
  // With Tile placement the fill gets no picture, leaving only the colour and the skin.
  const bool tile = picturePlacement == static_cast<std::int32_t>(PicturePlacement::Tile);
  PictureFill fill{.backColor = backColor, .backAlpha = backAlpha,
                   .picture = tile ? nullptr : &pictureBytes, .placement = picturePlacement,
                   .skin = &skin};
  // Outside the picture pass the fill draws from the prepared DC. With no prepared DC (nothing
  // decoded), the picture is removed as well.
  if (!paint.PicturePass()) {
    // The prepared (possibly rotated) picture is blended straight into the buffer.
    fill.sourceDc = preparedDc_.Get();
    fill.sourceWidth = preparedWidth;
    fill.sourceHeight = preparedHeight;
    fill.destinationDc = paint.buffer();
    if (!fill.sourceDc) fill.picture = nullptr;
  }
  FillPathWithImage(paint.canvas(), 0, 0, static_cast<float>(width),
                    static_cast<float>(height), fill);
  // Read before Finish, which ends the paint.
  const bool picturePass = paint.PicturePass();
  paint.Finish(mode != 0);
  if (!picturePass) {
    bufferDc = Record() ? Record()->bufferDc : nullptr;
    // While playing, each redraw refreshes the snapshot, so fade frames compose over the control's
    // current drawing.
    if (playing == 1) CopyBufferToBackground();
  }
  drawing = 0;
}

void PictureSlideshow::DrawFrame() {
  // Frames blend into the record's buffer, so without that buffer nothing can be drawn.
  if (Shown() == 0 || drawing == 1 || pictures.empty()) return;
  const ControlRecord* record = Record();
  if (!record || !record->bufferDc) return;
  drawing = 1;
  const std::int32_t W = width, H = height;
  MemoryDc frame = CreateDibDc(W, H);
  if (backgroundDc_) BitBlt(frame.Get(), 0, 0, W, H, backgroundDc_.Get(), 0, 0, SRCCOPY);
  const bool picturePass = PictureRequested();
  GdiplusPtr<GpImage> picture = picturePass ? NewPictureBitmap() : GdiplusPtr<GpImage>();
  Canvas canvas;
  const bool begun =
      picturePass ? canvas.BeginOnImage(picture.get())
                  : canvas.BeginOnDc(frame.Get(), {.item = static_cast<DrawWord>(controlIndex),
                                                   .window = windowHandle});
  // A currentIndex of 0 means the show has not started, so the canvas is closed untouched.
  if (!begun || currentIndex <= 0) {
    canvas.EndDrawing();
    drawing = 0;
    return;
  }
  std::int32_t b = 0;
  SkinPainter skin;
  Skin(&skin);
  // With a skin, the picture is clipped inside its border. For example, with W = 200 and b = 2 the
  // clip runs from x = 2 over a width of 196.
  if (skin.IsSet() == 1) {
    b = skin.BorderWidth();
    skin.SetBounds(0, 0, W, H);
    GdiplusPtr<GpPath> inside = NewPath();
    AddRoundRectPathI(inside.get(), static_cast<REAL>(b), static_cast<REAL>(b),
                      static_cast<REAL>(W - 2 * b), static_cast<REAL>(H - 2 * b), skin.Radius());
    gdip::GdipSetClipPath(canvas.Graphics(), inside.get(), Gdiplus::CombineModeIntersect);
  }
  if (GpImage* image = currentPicture_.Image()) {
    SetHighQualityRendering(canvas.Graphics(), 1);
    // Stretched, the picture fills the inset area plus one pixel each way. Otherwise it is drawn
    // at its natural size from the inset corner.
    if (stretchPictures != 0) {
      canvas.DrawImageRect(image, static_cast<REAL>(b), static_cast<REAL>(b),
                           static_cast<REAL>(W - 2 * b + 1), static_cast<REAL>(H - 2 * b + 1));
    } else {
      canvas.DrawImageRect(image, static_cast<REAL>(b), static_cast<REAL>(b));
    }
  }
  // In the picture pass the frame is stored as the control's picture, with no blending.
  if (picturePass) {
    canvas.EndDrawing();
    StorePicture(picture.get());
  } else {
    // Each step blends over the last, so the picture converges and is exact at 255.
    const BlendArea area{b, b, W - 2 * b, H - 2 * b};
    // The area leaves the skin border out, so blending never touches it.
    BlendDcConstant(record->bufferDc, area, frame.Get(), area,
                    static_cast<BYTE>(fadeAlpha));
    canvas.EndDrawing();
    // The custom draw routine sees the blended buffer before UpdateOnScreen presents it.
    DrawControlImage({.window = windowHandle,
                      .routine = FromRoutine<DrawHandler>(reinterpret_cast<Routine>(CustomDraw(0))),
                      .timing = static_cast<std::int32_t>(CustomDraw(1)),
                      .item = static_cast<DrawWord>(controlIndex),
                      .dc = record->bufferDc});
    UpdateOnScreen();
  }
  drawing = 0;
}

}  // namespace tovik
