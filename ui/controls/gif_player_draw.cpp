// Painting the GIF player's current frame over its background.
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/controls/control_frame.h"
#include "ui/controls/gif_player.h"
#include "ui/controls/picture_fill.h"
#include "ui/controls/paint_objects.h"

namespace tovik {
namespace {

// The rectangle a frame is drawn into, and the point a rotation turns about.
struct FramePlace {
  Gdiplus::RectF to;
  float centreX = 0, centreY = 0;
};

// Stretch fills the control and Centre keeps the frame's size in the middle, both turning about
// the control's centre; any other mode, Natural included, puts the frame at its own size in the
// top-left corner, turning about the frame's centre. Example: a 200x100 control with a 50x40 frame
// in Centre gives (75, 30, 50, 40), turning about (100, 50).
FramePlace PlaceFrame(std::int32_t mode, float W, float H, float iw, float ih) {
  switch (static_cast<GifDisplayMode>(mode)) {
    case GifDisplayMode::Stretch: return {{0, 0, W, H}, W / 2, H / 2};
    case GifDisplayMode::Centre: return {{(W - iw) / 2, (H - ih) / 2, iw, ih}, W / 2, H / 2};
    default: return {{0, 0, iw, ih}, iw / 2, ih / 2};
  }
}

}  // namespace

void GifPlayer::Redraw(int mode, INT_PTR, INT_PTR) {
  ControlPaint paint;
  if (!paint.Begin(*this, mode, hostWindow)) return;
  SetDrawParameters(currentFrame, frameCount, 0, 0, kGifDrawParameterNames);
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  // The background is filled before anything else, so a player without frames, or one whose frame
  // fails to decode, still paints it.
  paint.canvas().FillRectangle(
      SolidBrush(ToArgb(static_cast<COLORREF>(backColor), static_cast<std::uint8_t>(backAlpha)))
          .get(),
      0, 0, W, H);
  // Checked against the decoded list as well as frameCount, so a count larger than the list draws
  // only the background.
  if (frameCount > 0 && currentFrame >= 1 && currentFrame <= frameCount &&
      currentFrame <= static_cast<std::int32_t>(frames.size())) {
    ImageHolder frame;
    if (frame.LoadBytes(frames[static_cast<std::size_t>(currentFrame - 1)]) == Gdiplus::Ok &&
        frame.Image()) {
      const auto [iw, ih] = ImageSizeOf(frame.Image());
      const FramePlace place =
          PlaceFrame(displayMode, W, H, static_cast<float>(iw), static_cast<float>(ih));
      if (rotation != 0) {
        RotateAboutPoint(paint.graphics(), static_cast<float>(rotation),
                         PointF{place.centreX, place.centreY});
      }
      paint.canvas().DrawImageRect(frame.Image(), place.to.X, place.to.Y, place.to.Width,
                                   place.to.Height);
      // The rotation is undone after the frame, so later drawing on the same graphics is not
      // turned.
      gdip::GdipResetWorldTransform(paint.graphics());
    }
  }
  // Clears the names set above once the frame is drawn.
  SetDrawParameters(0, 0, 0, 0, {});
  paint.Finish(mode == 9);
}

}  // namespace tovik
