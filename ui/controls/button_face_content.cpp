// The face painter's content: caption and picture layouts, and the state-image face.
#include <utility>

#include "graphics/decoded_image_cache.h"
#include "graphics/image_holder.h"
#include "ui/controls/button_face_parts.h"
#include "ui/controls/control_helpers.h"
#include "ui/core/library_startup.h"
#include "ui/render/halo_text.h"

namespace tovik::face {
namespace {

// Slack for comparing a picture's height with the room left for it, so a height that exceeds the
// room only by float rounding is not shrunk.
constexpr REAL kTolerance = 1e-7f;

// Maps the general textAlign code: 1 centres, 2 aligns far (right), and anything else, including
// 0, aligns near (left).
Gdiplus::StringAlignment AlignFromTextAlign(std::int32_t code) {
  if (code == 1) return Gdiplus::StringAlignmentCenter;
  if (code == 2) return Gdiplus::StringAlignmentFar;
  return Gdiplus::StringAlignmentNear;
}

// Flat text-only captions use their own code: 1 near, 2 far, anything else centred, so the default
// 0 centres the caption.
Gdiplus::StringAlignment AlignFromFlatTextAlign(std::int32_t code) {
  if (code == 1) return Gdiplus::StringAlignmentNear;
  if (code == 2) return Gdiplus::StringAlignmentFar;
  return Gdiplus::StringAlignmentCenter;
}

// What DrawCaption needs: fontStyle can differ from the face's (the Flat hover underline) and
// brushColor from its text colour (the disabled colour).
struct CaptionLayout {
  RectF box;
  INT flags = 0;
  Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear;
  Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentCenter;
  std::int32_t fontStyle = 0;
  COLORREF brushColor = 0;
};

// Captions trim with an ellipsis and show hot-key prefixes; the plain text is solid at alpha
// 254. A glowing caption gets the same alignment as the plain one would, so switching the glow
// on never moves a caption.
void DrawCaption(const Call& call, const CaptionLayout& layout, bool haloLineCentre) {
  const ButtonFace& f = call.face;
  // The format is built before the glow branch because the halo path uses it too.
  GdiplusPtr<GpStringFormat> format;
  gdip::GdipCreateStringFormat(layout.flags, LANG_NEUTRAL, format.Receive());
  gdip::GdipSetStringFormatTrimming(format.get(), Gdiplus::StringTrimmingEllipsisCharacter);
  gdip::GdipSetStringFormatHotkeyPrefix(format.get(), Gdiplus::HotkeyPrefixShow);
  gdip::GdipSetStringFormatAlign(format.get(), layout.align);
  gdip::GdipSetStringFormatLineAlign(format.get(), layout.lineAlign);
  if (f.glow != 0) {
    // The halo path takes its vertical alignment from haloLineCentre rather than the layout when
    // the flag is set.
    DrawHaloText(call.canvas, f.text, layout.box, f.textColor, f.glowColor,
                 {.blur = static_cast<double>(f.glowRadius),
                  .fontName = call.fontName,
                  .fontStyle = layout.fontStyle,
                  .fontSize = static_cast<float>(f.fontSize),
                  .align = layout.align,
                  .lineAlign = haloLineCentre ? Gdiplus::StringAlignmentCenter : layout.lineAlign,
                  .format = format.get()});
    return;
  }
  // UnitWorld makes fontSize a size in canvas units rather than points.
  GdiplusPtr<GpFont> font = CreateGdipFont(call.fontName, static_cast<float>(f.fontSize),
                                           layout.fontStyle, Gdiplus::UnitWorld);
  GdiplusPtr<GpBrush> brush = Solid(layout.brushColor, 254);
  call.canvas.DrawString(f.text, font.get(), brush.get(), layout.box, format.get());
}

// A picture that is empty or fails to decode keeps width and height 0, so the layouts treat it as
// 0 x 0 and draw nothing for it.
struct LoadedImage {
  ImageHolder holder;
  REAL width = 0, height = 0;
};

LoadedImage Load(const Bytes& bytes) {
  LoadedImage image;
  if (bytes.empty()) return image;
  LoadCachedImage(bytes, image.holder);
  if (image.holder.Image()) {
    const auto [w, h] = ImageSizeOf(image.holder.Image());
    image.width = static_cast<REAL>(w);
    image.height = static_cast<REAL>(h);
  }
  return image;
}

// Does nothing for a holder with no image, so callers need not check.
void DrawImage(Canvas& canvas, const LoadedImage& image, REAL x, REAL y, REAL w, REAL h) {
  if (image.holder.Image()) canvas.DrawImageRect(image.holder.Image(), x, y, w, h);
}

// Drops the fraction by converting to int, which rounds toward zero: 15.5 gives 15 and -2.5 gives
// -2.
REAL Truncated(REAL value) { return static_cast<REAL>(static_cast<std::int32_t>(value)); }

// The box runs 2 px in from each side, starts 1 px above the face and is 4 px taller, with no
// wrapping: a face at (0, 0, 80, 24) gives the box (2, -1, 76, 28).
void DrawTextOnly(const Call& call) {
  const ButtonFace& f = call.face;
  CaptionLayout layout{
      .box = RectF(static_cast<REAL>(f.x + 2), static_cast<REAL>(f.y - 1),
                   static_cast<REAL>(f.width - 4), static_cast<REAL>(f.height + 4)),
      .flags = Gdiplus::StringFormatFlagsNoWrap,
      .align = AlignFromTextAlign(f.textAlign),
      .fontStyle = f.fontStyle,
      .brushColor = f.textColor};
  // Disabled wins over the Flat branch, so a disabled Flat caption only changes colour and keeps
  // the textAlign alignment.
  if (f.disabled != 0) {
    layout.brushColor = f.disabledTextColor;
  } else if (f.kind == ButtonFaceKind::Flat) {
    layout.align = AlignFromFlatTextAlign(f.flatTextAlign);
    if (f.hover != 0 || f.checked != 0) {
      // This replaces the face's fontStyle entirely, so any bold or italic bits are dropped while
      // hovered or checked.
      layout.fontStyle = f.hoverEffect != 0 ? Gdiplus::FontStyleUnderline : Gdiplus::FontStyleRegular;
    }
  }
  DrawCaption(call, layout, true);
}

void DrawWithPicture(const Call& call) {
  const ButtonFace& f = call.face;
  const REAL x = static_cast<REAL>(f.x), y = static_cast<REAL>(f.y);
  const REAL width = static_cast<REAL>(f.width), height = static_cast<REAL>(f.height);
  // The picture is chosen here by the disabled flag, but DrawContent picks this layout by
  // `picture` alone.
  const LoadedImage image = Load(f.disabled != 0 ? f.disabledPicture : f.picture);
  REAL iw = image.width, ih = image.height;

  // With no caption, the picture is shrunk to 4 px less than the face and centred. A square
  // picture stays square; e.g. 32 x 32 in a 40 x 24 face becomes 20 x 20 at (x + 10, y + 2), drawn
  // 21 x 21.
  if (f.text.empty()) {
    if (iw == ih) {
      if (ih >= height) iw = ih = height - 4;
      if (iw >= width) iw = ih = width - 4;
    } else {
      if (ih >= height) ih = height - 4;
      if (iw >= width) iw = width - 4;
    }
    DrawImage(call.canvas, image, Truncated(x + (width - iw) / 2),
              Truncated(y + (height - ih) / 2), iw + 1, ih + 1);
    return;
  }

  CaptionLayout layout{.box = RectF(), .fontStyle = f.fontStyle, .brushColor = f.textColor};
  REAL px = 0, py = 0;
  if (f.pictureAbove != 0) {
    // The caption height is measured with the face's size as limits. With room = height - 12 - th,
    // a height of 60 and th of 16 give room 32, so a 48 px picture becomes 32 x 32 at y + 4.
    const REAL th = static_cast<REAL>(
        MeasureText(f.text, call.fontName, f.fontSize, f.fontStyle, f.width, f.height).second);
    const REAL room = height - 12 - th;
    if (ih - room > kTolerance) iw = ih = Truncated(room);
    if (iw >= width) iw = ih = width - 8;
    px = Truncated(x + (width - iw) / 2);
    py = Truncated(y + (height - ih - th - 4) / 2);
    layout.box = RectF(x + 2, py + ih + 4, width - 4, height - ih - 8);
    layout.align = Gdiplus::StringAlignmentCenter;
    layout.lineAlign = Gdiplus::StringAlignmentNear;
  } else {
    // The picture is clamped to height - 8. If the caption width plus picture plus 2 exceeds width
    // - 4, the picture is pinned at x + 3; otherwise the pair is centred. E.g. width 100, iw 16
    // and tw 50 give px = x + 15.
    if (ih - (height - 8) > kTolerance) iw = ih = height - 8;
    if (iw >= width) iw = ih = width - 8;
    const REAL tw = static_cast<REAL>(
        MeasureTextExtent(f.text, call.fontName, f.fontSize, f.fontStyle).width);
    px = (tw + iw + 2) - (width - 4) > kTolerance ? x + 3
                                                   : Truncated(x + (width - (tw + iw + 3)) / 2);
    py = Truncated(y + (height - ih) / 2);
    // Only the library's default face lifts its caption box 2 px up.
    const REAL lift = call.fontName == LibraryGlobals().defaultFontName ? 2 : 0;
    layout.box = RectF(px + iw + 2, y - lift, width - iw - 4, height + 4);
    layout.flags = Gdiplus::StringFormatFlagsNoWrap;
    layout.align = Gdiplus::StringAlignmentNear;
    layout.lineAlign = Gdiplus::StringAlignmentCenter;
  }
  // The caption is drawn first, so the picture covers it where the two overlap.
  DrawCaption(call, layout, true);
  DrawImage(call.canvas, image, px, py, iw, ih);
}

}  // namespace

// The choice depends only on `picture`, so a face with only `disabledPicture` set gets the
// text-only layout.
void DrawContent(const Call& call) {
  if (call.face.picture.empty()) {
    DrawTextOnly(call);
  } else {
    DrawWithPicture(call);
  }
}

void DrawStateImagesFace(const Call& call) {
  const ButtonFace& f = call.face;
  const bool skinned = f.useSkin != 0 && f.skin != nullptr;
  // The skin is used only when useSkin is set and a skin is given; it gets the face bounds before
  // it draws.
  if (skinned) f.skin->SetBounds(f.x, f.y, f.width, f.height);

  SkinState state = SkinState::Normal;
  const Bytes* bytes = &f.normalImage;
  // Order of precedence: disabled, then pressed (or checked with checkedPressed), then hovered or
  // checked, then normal. The skin state and the image slot always match.
  if (f.disabled != 0) {
    state = SkinState::Disabled;
    bytes = &f.disabledImage;
  } else if (f.pressed != 0 || (f.checked != 0 && f.checkedPressed != 0)) {
    state = SkinState::Pressed;
    bytes = &f.pressedImage;
  } else if (f.hover != 0 || f.checked != 0) {
    state = SkinState::Hot;
    bytes = &f.hoverImage;
  }

  if (skinned) {
    f.skin->DrawState(call.canvas, f.skin->StateData(state), state);
  } else {
    const LoadedImage image = Load(*bytes);
    const REAL width = static_cast<REAL>(f.width), height = static_cast<REAL>(f.height);
    REAL iw = image.width, ih = image.height;
    // Images are never scaled up, only clamped to the face. Square ones shrink on both axes: 40 x
    // 40 in a 48 x 32 face becomes 32 x 32.
    if (iw == ih) {
      if (ih > height) iw = ih = height;
      if (iw > width) iw = ih = width;
    } else {
      if (ih > height) ih = height;
      if (iw > width) iw = width;
    }
    // From the face's corner, not centred: image buttons are sized to their image.
    DrawImage(call.canvas, image, static_cast<REAL>(f.x), static_cast<REAL>(f.y), iw, ih);
  }

  if (f.imageText != 0) {
    // The caption is drawn over the image or skin, inset 3 px on each side. Flags 0 let it wrap,
    // and its vertical alignment comes from this layout.
    CaptionLayout layout{
        .box = RectF(static_cast<REAL>(f.x + 3), static_cast<REAL>(f.y),
                     static_cast<REAL>(f.width - 6), static_cast<REAL>(f.height)),
        .flags = 0,
        .align = AlignFromTextAlign(f.textAlign),
        .lineAlign = Gdiplus::StringAlignmentCenter,
        .fontStyle = f.fontStyle,
        .brushColor = f.textColor};
    DrawCaption(call, layout, false);
  }
}

}  // namespace tovik::face
