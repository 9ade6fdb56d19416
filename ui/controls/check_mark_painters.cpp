// The box mark and the drawn mark of check boxes, the mark's tint, and the capsule path.
#include "ui/controls/check_mark_painters.h"

#include <cmath>

#include "graphics/decoded_image_cache.h"
#include "graphics/geometry.h"
#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"
#include "ui/controls/control_paint.h"
#include "ui/controls/paint_objects.h"
#include "ui/core/library_startup.h"
#include "ui/render/halo_text.h"

namespace tovik {
namespace {

// Without a clipRect, the clip is the look's box grown by one pixel right and down. For example, x
// 0, y 0, width 80, height 25 gives (0,0,81,26).
RECT ClipOf(const CheckMarkLook& l) {
  if (l.clipRect) return *l.clipRect;
  const auto x = static_cast<LONG>(l.x), y = static_cast<LONG>(l.y);
  return RECT{x, y, x + static_cast<LONG>(l.width) + 1, y + static_cast<LONG>(l.height) + 1};
}

void SetClip(GpGraphics* graphics, const RECT& r) {
  gdip::GdipSetClipRectI(graphics, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         Gdiplus::CombineModeReplace);
}

// The caption's format: the flags (0: no wrap), near across, centred down.
GdiplusPtr<GpStringFormat> CaptionFormat(std::int32_t flags) {
  GdiplusPtr<GpStringFormat> format;
  // Flags of 0 become NoWrap. Any other value is used as given, without adding NoWrap.
  gdip::GdipCreateStringFormat(flags != 0 ? flags : Gdiplus::StringFormatFlagsNoWrap,
                               LANG_NEUTRAL, format.Receive());
  gdip::GdipSetStringFormatAlign(format.get(), Gdiplus::StringAlignmentNear);
  gdip::GdipSetStringFormatLineAlign(format.get(), Gdiplus::StringAlignmentCenter);
  return format;
}

FontSpec WithGlowRadius(FontSpec font) {
  // A glow radius of 0 is raised to 4 for both mark painters. A radius set by the caller is kept.
  if (font.glowRadius == 0) font.glowRadius = 4;
  return font;
}

// Draws an image at its own size (or scaled) and returns its width.
float DrawImage(Canvas& canvas, const Bytes& bytes, float x, float y, float height,
                float scale = 1.0f, float* drawnHeight = nullptr) {
  ImageHolder image;
  // Empty bytes or a failed decode draw nothing and return 0. The caption then starts right after
  // where the mark would be.
  if (bytes.empty() || LoadCachedImage(bytes, image) != Gdiplus::Ok) return 0;
  const auto [w, h] = ImageSizeOf(image.Image());
  const float sw = static_cast<float>(w) * scale, sh = static_cast<float>(h) * scale;
  // The image is centred down in height. Across, it is centred on its own unscaled width. For
  // example, a 16×16 frame at scale 0.6 is drawn 9.6 wide, 3.2 px in, and the call still returns
  // 16.
  const float left = x + (static_cast<float>(w) - sw) / 2;
  canvas.DrawImageRect(image.Image(), left, y + (height - sh) / 2, sw, sh);
  if (drawnHeight) *drawnHeight = static_cast<float>(h);
  return static_cast<float>(w);
}

// The recoloured built-in glyph never changes once the library has its images, so it is made
// once; an empty result (glyph not loaded yet) is not kept, so a later paint tries again.
const Bytes& RecolouredCheckGlyph() {
  static Bytes recoloured;
  if (recoloured.empty()) recoloured = RecolorBitmap();
  return recoloured;
}

}  // namespace

void DrawBoxMark(Canvas& canvas, const ImageList& strip, const CheckMarkLook& l,
                 const BoxMarkExtras& e) {
  GpGraphics* graphics = canvas.Graphics();
  SetClip(graphics, ClipOf(l));
  const FontSpec font = WithGlowRadius(l.font);
  // Strip frames are drawn one pixel left of the look's x.
  const float x = l.x - 1, y = l.y;
  auto frame = [&](MarkFrame n, float scale = 1.0f) {
    return DrawImage(canvas, strip.ImageBytes(static_cast<int>(n)), x, y, l.height, scale);
  };
  float w = 0;
  // The toggle look lays the rest box under the given frame. That frame is scaled to 0.6 when the
  // state is now checked, and its width places the caption.
  if (e.toggleLook != 0) {
    frame(MarkFrame::RestBox);
    w = frame(static_cast<MarkFrame>(e.toggleFrame), l.checked != 0 ? 0.6f : 1.0f);
  } else {
    // The disabled box wins over the hovered box. The checked mark is then drawn on top, and its
    // width replaces the box's.
    w = frame(l.disabled != 0  ? MarkFrame::DisabledBox
              : l.hovered != 0 ? MarkFrame::HoverBox
                               : MarkFrame::RestBox);
    if (l.checked != 0) w = frame(MarkFrame::CheckedMark);
  }

  GdiplusPtr<GpStringFormat> format = CaptionFormat(l.textFormatFlags);
  // The caption starts 2 px left of the mark's right edge and 2 px down. The halo layout uses the
  // same x without the offset down.
  RectF layout(x + w - 2, y + 2, l.width, l.height + 1);
  DrawCaption(canvas, l.caption, font,
              {.layout = layout, .haloLayout = RectF(x + w - 2, y, l.width, l.height + 1),
               .format = format.get(), .unit = Gdiplus::UnitPixel,
               .align = Gdiplus::StringAlignmentNear, .lineAlign = Gdiplus::StringAlignmentCenter,
               .wrap = 1});

  // The dotted frame needs both focus and focusFrame. The caption is measured with the layout
  // raised 1 px, widened 2 px when glowing, and drawn 1 px above the measured bounds.
  if (e.focused != 0 && e.focusFrame != 0) {
    layout.Y -= 1;
    GdiplusPtr<GpFont> gpFont = CreateGdipFont(font.name, static_cast<float>(font.size),
                                               font.style, Gdiplus::UnitPixel);
    RectF bounds;
    if (gpFont && canvas.MeasureString(l.caption, gpFont.get(), layout, format.get(), &bounds)) {
      if (font.glow != 0) bounds.Width += 2;
      GdiplusPtr<GpPen> pen = SolidPen(ToArgb(0, 200));
      gdip::GdipSetPenDashStyle(pen.get(), Gdiplus::DashStyleDot);
      canvas.DrawRectangle(pen.get(), bounds.X, bounds.Y - 1, bounds.Width, bounds.Height);
    }
  }
}

void DrawVectorMark(Canvas& canvas, const CheckMarkLook& l, const VectorMarkExtras& e) {
  GpGraphics* graphics = canvas.Graphics();
  const RECT clip = ClipOf(l);
  SetClip(graphics, clip);
  const FontSpec font = WithGlowRadius(l.font);
  const float x = l.x, y = l.y;
  // y0 centres the 12 px box in the height. For example, a height of 25 gives y0 = y + 6.5.
  const float y0 = y + (l.height - 12) / 2;
  float markWidth = 0;

  if (e.imageMode != 0 && e.stateImages) {
    // The checked group is 0 to 3 and the unchecked group is 4 to 7. Hover (when enabled) wins
    // over pressed, and pressed wins over disabled. So checked and pressed gives index 2, and
    // unchecked and disabled gives index 7.
    const std::size_t group = l.checked != 0 ? 0 : 4;
    std::size_t state = 0;
    if (l.hovered != 0 && l.disabled == 0) {
      state = 1;
    } else if (l.pressed != 0) {
      state = 2;
    } else if (l.disabled != 0) {
      state = 3;
    }
    markWidth = DrawImage(canvas, (*e.stateImages)[group + state], x, y, l.height);
  } else {
    // The 11×11 face is filled white first, then a dark-to-white vertical gradient at 40 to 254
    // alpha is laid over it.
    canvas.FillRectangle(SolidBrush(ToArgb(0xFFFFFF, 254)).get(), x + 3, y0 + 1, 11, 11);
    canvas.FillRectangle(LineGradient(PointF(x, y0), PointF(x, y0 + 12), ToArgb(0, 40),
                                      ToArgb(0xFFFFFF, 254)).get(),
                         x + 3, y0 + 1, 11, 11);
    GdiplusPtr<GpPath> box = NewPath();
    gdip::GdipAddPathRectangle(box.get(), x + 2, y0, 12, 12);
    if (l.hovered != 0 && l.disabled == 0) {
      // Only the ring of the glow outside the box is painted.
      gdip::GdipSetClipPath(graphics, box.get(), Gdiplus::CombineModeIntersect);
      GdiplusPtr<GpPath> ring = RoundedRectPath(RectF(x - 1, y0 - 3, 18, 18), 6);
      gdip::GdipSetClipPath(graphics, ring.get(), Gdiplus::CombineModeXor);
      // The glow ring is filled twice with one brush: first with a white centre at focus 0.4, then
      // with the accent colour as its centre at the tighter focus 0.3.
      GdiplusPtr<GpBrush> glow = PathGradient(ring.get(), ToArgb(0xFFFFFF, 254), ToArgb(0xFFFFFF, 0));
      auto* gradient = reinterpret_cast<Gdiplus::GpPathGradient*>(glow.get());
      gdip::GdipSetPathGradientFocusScales(gradient, 0.4f, 0.4f);
      canvas.FillPath(glow.get(), ring.get());
      gdip::GdipSetPathGradientCenterColor(gradient, ToArgb(e.accentColor, 255));
      gdip::GdipSetPathGradientFocusScales(gradient, 0.3f, 0.3f);
      canvas.FillPath(glow.get(), ring.get());
      // The clip is dropped so the accent tint covers the whole box. The look's clip is restored
      // before the caption is drawn.
      gdip::GdipResetClip(graphics);
      const float top = y + (l.height - 11) / 2;
      canvas.FillPath(LineGradient(PointF(x, top), PointF(x + 12, top + 12),
                                   ToArgb(e.accentColor, 90), ToArgb(0xFFFFFF, 30)).get(),
                      box.get());
    }
    canvas.DrawPath(SolidPen(ToArgb(0, 100)).get(), box.get());
    canvas.DrawRectangle(SolidPen(ToArgb(0xFFFFFF, 254)).get(), x + 4, y0 + 1, 9, 9);
    if (l.checked != 0) {
      ImageHolder mark;
      // The tinted glyph is stretched to 13×12 over the box. It is made once with the default
      // colour, so every drawn mark shares one tint.
      if (LoadCachedImage(RecolouredCheckGlyph(), mark) == Gdiplus::Ok) {
        canvas.DrawImageRect(mark.Image(), x + 2, y0, 13.0f, 12.0f);
      }
    }
    // The mark's width is fixed at 13 whether or not the box is checked, so the caption does not
    // shift when it toggles.
    markWidth = 13;
  }

  SetClip(graphics, clip);
  GdiplusPtr<GpStringFormat> format = CaptionFormat(l.textFormatFlags);
  // The caption is placed 2 px after the mark. Its width grows by 2 beyond the look's width less
  // the mark.
  DrawCaption(canvas, l.caption, font,
              {.layout = RectF(x + markWidth + 2, y + 1, l.width - markWidth + 2, l.height),
               .haloLayout = RectF(x + markWidth + 3, y - 1, l.width, l.height + 1),
               .format = format.get(), .unit = Gdiplus::UnitPixel,
               .align = Gdiplus::StringAlignmentNear, .lineAlign = Gdiplus::StringAlignmentCenter,
               .wrap = 1});
}

Bytes RecolorBitmap(COLORREF colour, const Bytes& image) {
  const Bytes& source = image.empty() ? LibraryGlobals().images.checkGlyphImage : image;
  ImageHolder decoded;
  // A source that cannot be decoded gives empty bytes, as does a failed copy.
  if (LoadCachedImage(source, decoded) != Gdiplus::Ok) return {};
  const auto [w, h] = ImageSizeOf(decoded.Image());
  GpBitmap* copy = nullptr;
  // The decoded image is copied to 32-bit ARGB, so the pixel writes change only this copy and
  // never the cached decode.
  gdip::GdipCloneBitmapAreaI(0, 0, w, h, PixelFormat32bppARGB,
                             static_cast<GpBitmap*>(decoded.Image()), &copy);
  GdiplusPtr<GpImage> bitmap(copy);
  if (!bitmap) return {};
  const double red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      ARGB pixel = 0;
      gdip::GdipBitmapGetPixel(copy, x, y, &pixel);
      // Any pixel whose colour channels are all 255 is skipped, whatever its alpha.
      if ((pixel & 0xFFFFFF) == 0xFFFFFF) continue;
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      // For a mid-grey pixel (128,128,128) tinted with red 34, green 202 and blue 221, the result
      // is alpha 127 with channels 17, 101 and 110. Black pixels stay black but become fully
      // opaque.
      const int grey = (r + g + b) / 3;
      const auto nr = static_cast<ARGB>(r / 255.0 * red);
      const auto ng = static_cast<ARGB>(g / 255.0 * green);
      const auto nb = static_cast<ARGB>(b / 255.0 * blue);
      gdip::GdipBitmapSetPixel(copy, x, y,
                               (static_cast<ARGB>(255 - grey) << 24) | (nr << 16) | (ng << 8) | nb);
    }
  }
  // The tinted copy is encoded as PNG. The bitmap holder then frees the copy.
  return SaveImageToBytes(bitmap.get(), kPngFormat);
}

void AddCapsulePath(GpPath* path, float x, float y, float width, float height,
                    std::optional<float> diameter) {
  // The cap diameter defaults to the height and is truncated. The right cap starts at 270° and the
  // left cap at 90°, each sweeping 180°, and closing the figure adds the straight sides. For
  // example, a 55×18 track at x 5 gives d = 18 and a right cap box at x 42.
  const float d = std::trunc(diameter.value_or(height));
  const auto right = static_cast<float>(static_cast<double>(x) + width);
  gdip::GdipAddPathArc(path, right - d, y, d, d, 270, 180);
  gdip::GdipAddPathArc(path, x, y, d, d, 90, 180);
  gdip::GdipClosePathFigure(path);
}

}  // namespace tovik
