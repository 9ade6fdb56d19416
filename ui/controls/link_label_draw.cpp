// Painting a link label: background, caption in the colour of its state, frame or skin.
#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "ui/controls/control_frame.h"
#include "ui/controls/link_label.h"
#include "ui/controls/picture_fill.h"
#include "ui/controls/paint_objects.h"
#include "ui/render/halo_text.h"

namespace tovik {
namespace {

// Works on a clone of the generic typographic format, so these settings are not applied to the
// generic format itself. The clone keeps the text on one line, trims with an ellipsis, and places
// it near horizontally and centred vertically.
GdiplusPtr<GpStringFormat> OneLineFormat() {
  GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  GdiplusPtr<GpStringFormat> format;
  gdip::GdipCloneStringFormat(generic, format.Receive());
  gdip::GdipSetStringFormatFlags(format.get(), Gdiplus::StringFormatFlagsNoWrap);
  gdip::GdipSetStringFormatTrimming(format.get(), Gdiplus::StringTrimmingEllipsisCharacter);
  gdip::GdipSetStringFormatAlign(format.get(), Gdiplus::StringAlignmentNear);
  gdip::GdipSetStringFormatLineAlign(format.get(), Gdiplus::StringAlignmentCenter);
  return format;
}

}  // namespace

void LinkLabel::Redraw(int mode, INT_PTR, INT_PTR) {
  ControlPaint paint;
  if (!paint.Begin(*this, mode, windowHandle)) return;
  SetDrawParameters();
  const FontSpec font = Font();
  Canvas& canvas = paint.canvas();
  GpGraphics* graphics = paint.graphics();
  SkinPainter skin;
  Skin(&skin);
  const bool skinned = skin.IsSet() == 1;
  const float i = static_cast<float>(frameInset);
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  // The caption box is inset on every side: an inset of 2 on a 150x25 label gives (2, 2, 146, 21).
  const Gdiplus::RectF box(i, i, W - 2 * i, H - 2 * i);

  GdiplusPtr<GpPath> background = NewPath();
  // Corners are rounded only with a set skin and a positive corner size.
  AddRoundedRectPath(background.get(), box.X, box.Y, box.Width, box.Height,
                     skinned && cornerSize > 0 ? static_cast<float>(cornerSize) : 0);
  canvas.FillPath(SolidBrush(ToArgb(static_cast<COLORREF>(backColor),
                                  static_cast<std::uint8_t>(backAlpha))).get(),
                  background.get());

  // The replacement hint is stored, so it stays in force for later redraws.
  if (textRenderingHint == 0) textRenderingHint = Gdiplus::TextRenderingHintAntiAliasGridFit;
  gdip::GdipSetTextRenderingHint(graphics,
                                 static_cast<Gdiplus::TextRenderingHint>(textRenderingHint));
  GdiplusPtr<GpStringFormat> format = OneLineFormat();
  // Hovered takes precedence over visited, which takes precedence over the font colour.
  const COLORREF colour = hovered == 1 ? hoverColor : visited == 1 ? visitedColor : font.color;
  const Text text = ControlBase::Caption();
  if (font.glow != 0) {
    // The glow path draws in the font colour, so it ignores the hover and visited colours.
    DrawHaloText(canvas, text, box, font.color, font.glowColor,
                 {.blur = static_cast<double>(font.glowRadius), .fontName = font.name,
                  .fontStyle = font.style, .fontSize = static_cast<float>(font.size),
                  .format = format.get()});
  } else {
    GdiplusPtr<GpFont> gdipFont = CreateGdipFont(font.name, static_cast<float>(font.size),
                                                 font.style, Gdiplus::UnitWorld);
    canvas.DrawString(text, gdipFont.get(), SolidBrush(ToArgb(colour, 254)).get(), box,
                      format.get());
  }

  // The skin is painted after the caption. Without a skin, a positive inset draws the outer path
  // in the frame colour and then a white rectangle 1 pixel further in, both at alpha 150.
  if (skinned) {
    skin.SetBounds(0, 0, width, height);
    skin.DrawNormal(canvas);
  } else if (frameInset > 0) {
    GdiplusPtr<GpPen> pen = SolidPen(ToArgb(frameColor, 150), 1);
    canvas.DrawPath(pen.get(), background.get());
    gdip::GdipSetPenColor(pen.get(), ToArgb(0xFFFFFF, 150));
    canvas.DrawRectangle(pen.get(), i + 1, i + 1, W - 2 * i - 2, H - 2 * i - 2);
  }
  paint.Finish(mode == 9);
}

}  // namespace tovik
