// Painting a popup menu into its back buffer and onto its layered window.
#include "graphics/canvas.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/controls/popup_menu.h"
#include "ui/core/library_startup.h"
#include "ui/render/control_image.h"
#include "ui/render/halo_text.h"

namespace tovik {
namespace {

constexpr COLORREF kDisabledText = 0x606060;

GdiplusPtr<GpBrush> SolidBrush(COLORREF colour, int alpha) {
  GdiplusPtr<GpBrush> brush;
  gdip::GdipCreateSolidFill(ToArgb(colour, static_cast<std::uint8_t>(alpha)),
                            reinterpret_cast<GpSolidFill**>(brush.Receive()));
  return brush;
}

GdiplusPtr<GpPen> Pen(COLORREF colour, int alpha) {
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(ToArgb(colour, static_cast<std::uint8_t>(alpha)), 1, Gdiplus::UnitWorld,
                       pen.Receive());
  return pen;
}

GdiplusPtr<GpPath> RectPath(float x, float y, float w, float h, float corner = 0) {
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  AddRoundedRectPath(path.get(), x, y, w, h, corner);
  return path;
}

void SetQuality(GpGraphics* g, bool high) {
  gdip::GdipSetInterpolationMode(
      g, high ? Gdiplus::InterpolationModeHighQuality : Gdiplus::InterpolationModeDefault);
  gdip::GdipSetSmoothingMode(g, high ? Gdiplus::SmoothingModeAntiAlias
                                     : Gdiplus::SmoothingModeDefault);
}

GdiplusPtr<GpStringFormat> CaptionFormat() {
  GdiplusPtr<GpStringFormat> format;
  GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericDefault(&generic);
  gdip::GdipCloneStringFormat(generic, format.Receive());
  gdip::GdipSetStringFormatHotkeyPrefix(format.get(), Gdiplus::HotkeyPrefixShow);
  gdip::GdipSetStringFormatFlags(format.get(), Gdiplus::StringFormatFlagsNoWrap);
  gdip::GdipSetStringFormatLineAlign(format.get(), Gdiplus::StringAlignmentCenter);
  gdip::GdipSetStringFormatTrimming(format.get(), Gdiplus::StringTrimmingEllipsisCharacter);
  gdip::GdipSetStringFormatAlign(format.get(), Gdiplus::StringAlignmentNear);
  return format;
}

}  // namespace

void PopupMenu::Draw() {
  if (!window) return;
  RECT client = {};
  GetClientRect(window, &client);
  const float W = static_cast<float>(client.right), H = static_cast<float>(client.bottom);
  const float b = static_cast<float>(borderWidth);
  // The old back buffer is released before a new one is made at the current client size, so a
  // resized menu gets a matching buffer. DrawItem later reuses this same buffer when it redraws
  // one row.
  buffer.Reset();
  buffer = CreateMemoryDc(client);
  Canvas canvas;
  canvas.BeginOnDc(buffer.Get(), {.item = reinterpret_cast<DrawWord>(customDraw),
                                  .window = window, .bindMode = 1});
  GpGraphics* g = canvas.Graphics();
  // If the canvas has no Graphics, the method returns before presenting, so the window keeps what
  // it showed before.
  if (!g) return;
  gdip::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);

  // The outline is inset by the border width on every side and by one more pixel, so the one-pixel
  // stroke stays inside the client area. For a 200x100 client with border 1, the path is at (1,1)
  // and is 197x97. A corner radius below 1 gives square corners.
  GdiplusPtr<GpPath> outline = RectPath(b, b, W - 2 * b - 1, H - 2 * b - 1,
                                        cornerRadius >= 1 ? static_cast<float>(cornerRadius) : 0);
  // Clearing through the outline clip paints the background only inside the shape. Pixels outside
  // rounded corners are not painted.
  gdip::GdipSetClipPath(g, outline.get(), Gdiplus::CombineModeReplace);
  gdip::GdipGraphicsClear(g, ToArgb(backgroundColor, static_cast<std::uint8_t>(alpha)));
  gdip::GdipResetClip(g);
  // With a skin painter set, the skin covers the whole client rectangle in place of the pen
  // border. Otherwise an antialiased stroke is drawn along the outline, and quality then drops
  // back to default for the fills below.
  if (skinPainter.IsSet()) {
    skinPainter.SetBounds(0, 0, client.right, client.bottom);
    skinPainter.DrawNormal(canvas);
  } else {
    SetQuality(g, true);
    GdiplusPtr<GpPen> pen = Pen(borderColor, borderAlpha);
    canvas.DrawPath(pen.get(), outline.get());
    SetQuality(g, false);
  }
  // The clip is set back to the outline before the path is freed. This keeps the image column,
  // every row and the custom-draw step inside the menu shape.
  gdip::GdipSetClipPath(g, outline.get(), Gdiplus::CombineModeReplace);
  outline.reset();

  // The column starts 2 px inside the border. When flat is 0, a black layer at alpha 30 goes down
  // first and the column colour is laid over it.
  if (imageColumn == 1) {
    GdiplusPtr<GpPath> column = RectPath(b + 2, b + 2, static_cast<float>(imageColumnWidth),
                                         H - 2 * b - 4);
    if (flat == 0) canvas.FillPath(SolidBrush(0, 30).get(), column.get());
    canvas.FillPath(SolidBrush(imageColumnColor, imageColumnAlpha).get(), column.get());
  }
  SetQuality(g, true);
  // Rows are numbered from 1. A withinDraw of 1 makes DrawItem paint onto this open canvas without
  // beginning, clearing or presenting.
  for (int i = 1; i <= ItemCount(); ++i) DrawItem(i, canvas, 1);

  // The custom-draw routine runs after all rows, with both the Graphics and the buffer DC, so
  // anything it draws lies over the items.
  DrawControlImage({.window = window,
                    .routine = customDraw,
                    .timing = customDrawTiming,
                    .item = reinterpret_cast<DrawWord>(window),
                    .graphics = g,
                    .dc = buffer.Get()});
  canvas.EndDrawing();
  PresentLayeredWindow(window, buffer.Get());
}

// With withinDraw nonzero, DrawItem paints onto the canvas that Draw has open. With zero, as
// RedrawRow passes, it opens a canvas on the existing buffer. It then repaints only this row's
// strip of background, skin and column, draws the row, and presents the buffer itself.
void PopupMenu::DrawItem(int index, Canvas& canvas, int withinDraw) {
  if (!InRange(index) || Row(index).hidden) return;
  // OnHidden releases the buffer, so a standalone redraw of a hidden menu does nothing.
  if (!withinDraw && (!buffer || !window)) return;  // hidden: nothing to draw into
  const PopupMenuItem item = Row(index);
  const float b = static_cast<float>(borderWidth);
  const float col = static_cast<float>(imageColumnWidth);
  const RECT& r = item.rect;
  const float left = static_cast<float>(r.left), top = static_cast<float>(r.top);
  const float rw = static_cast<float>(r.right - r.left), rh = static_cast<float>(r.bottom - r.top);
  // A radius of 6 or more shrinks the cleared strip and the hot highlight by 4 px at the top and
  // at the bottom. For a 20 px row at top 30, the strip starts at 34 and is 14 px tall, keeping it
  // clear of the rounded corners.
  const bool rounded = cornerRadius >= 6;

  if (!withinDraw) {
    RECT client = {};
    GetClientRect(window, &client);
    const float H = static_cast<float>(client.bottom);
    canvas.BeginOnDc(buffer.Get(), {.item = reinterpret_cast<DrawWord>(customDraw),
                                    .window = window, .bindMode = 1});
    GpGraphics* g = canvas.Graphics();
    if (!g) return;
    gdip::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);
    SetQuality(g, true);
    // The strip reaches 2 px past the row's right and bottom edges, one more than the hot
    // highlight. Clearing it therefore wipes a previous highlight completely.
    GdiplusPtr<GpPath> strip = rounded ? RectPath(left, top + 4, rw + 2, rh + 2 - 8)
                                       : RectPath(left, top, rw + 2, rh + 2);
    gdip::GdipSetClipPath(g, strip.get(), Gdiplus::CombineModeReplace);
    gdip::GdipGraphicsClear(g, ToArgb(backgroundColor, static_cast<std::uint8_t>(alpha)));
    strip.reset();
    // The strip clip is still set here, so the full-size skin and the column below change only the
    // pixels inside this row's strip.
    if (skinPainter.IsSet()) {
      skinPainter.SetBounds(0, 0, client.right, client.bottom);
      skinPainter.DrawNormal(canvas);
    }
    if (imageColumn == 1) {
      GdiplusPtr<GpPath> column = rounded ? RectPath(b + 2, b + 6, col + 1, H - 2 * b - 11)
                                          : RectPath(b + 2, b + 2, col + 1, H - 2 * b - 3);
      if (flat == 0) canvas.FillPath(SolidBrush(0, 30).get(), column.get());
      canvas.FillPath(SolidBrush(imageColumnColor, imageColumnAlpha).get(), column.get());
    }
    gdip::GdipResetClip(g);
  }

  // A separator is a black line at alpha 150 with the separator colour drawn over it. It runs from
  // just right of the image column to 2 px before the row's right edge, one pixel above the row's
  // middle.
  if (item.separator) {
    const float y = top + rh / 2 - 1;
    canvas.DrawLine(Pen(0, 150).get(), left + col + 1, y, static_cast<float>(r.right) - 2, y);
    canvas.DrawLine(Pen(separatorColor, separatorAlpha).get(), left + col + 1, y,
                    static_cast<float>(r.right) - 2, y);
  } else {
    const bool hot = index == hotItem;
    if (hot) {
      GdiplusPtr<GpPath> back = rounded ? RectPath(left, top + 4, rw + 1, rh + 1 - 8)
                                        : RectPath(left, top, rw + 1, rh + 1);
      // Unless flat is set, a black layer at alpha 100 goes under the hot colour, the same way the
      // column is layered.
      if (flat == 0) canvas.FillPath(SolidBrush(0, 100).get(), back.get());
      canvas.FillPath(SolidBrush(hotColor, hotAlpha).get(), back.get());
    }
    const BuiltInImages& pictures = LibraryGlobals().images;
    // A checked row shows the radio or check mark in place of its own image. The mark is centred
    // in the image column and at item height, with its position cut to whole pixels.
    if (item.checked) {
      ImageHolder mark;
      if (LoadCachedImage(item.radio ? pictures.radioMarkImage : pictures.checkMarkImage, mark) ==
          Gdiplus::Ok) {
        const auto [mw, mh] = ImageSizeOf(mark.Image());
        canvas.DrawImageRect(mark.Image(), static_cast<float>(static_cast<int>(left + (col - mw) / 2)),
                             static_cast<float>(static_cast<int>(top + (itemHeight - mh) / 2.0f)));
      }
    } else if (item.imageIndex > 0) {
      ImageHolder picture;
      if (LoadCachedImage(imageList.ImageBytes(item.imageIndex), picture) == Gdiplus::Ok) {
        if (imageWidth == 0) imageWidth = 17;
        if (imageHeight == 0) imageHeight = 17;
        canvas.DrawImageRect(picture.Image(), left + (col - 17) / 2 + 5,
                             top + (itemHeight - 17) / 2.0f, static_cast<float>(imageWidth),
                             static_cast<float>(imageHeight));
      }
    }
    float arrowWidth = 0;
    // The drop arrow is rotated 270 degrees and set 5 px in from the row's right edge. Its width
    // is kept so the text box can end 10 px short of it.
    if (item.submenuWindow) {
      ImageHolder arrow;
      if (LoadCachedImage(pictures.dropArrowImage, arrow) == Gdiplus::Ok) {
        gdip::GdipImageRotateFlip(arrow.Image(), Gdiplus::Rotate270FlipNone);
        const auto [aw, ah] = ImageSizeOf(arrow.Image());
        arrowWidth = static_cast<float>(aw);
        canvas.DrawImageRect(arrow.Image(), static_cast<float>(static_cast<int>(r.right - aw - 5)),
                             static_cast<float>(static_cast<int>(top + (itemHeight - ah) / 2.0f)));
      }
    }
    // The text box starts after the column and textIndent and sits 1 px down. For a 200 px row, a
    // 24 px column and an 8 px arrow, its width is 200 - 24 - 18 = 158.
    const RectF box(left + col + static_cast<float>(textIndent), top + 1,
                    rw - col - (item.submenuWindow ? arrowWidth + 10 : 0), rh);
    // Hot takes precedence over disabled, which takes precedence over the row's own font colour.
    // Only disabled text lowers the alpha.
    COLORREF colour = item.fontColor;
    int textAlpha = 254;
    if (hot) {
      colour = hotTextColor;
    } else if (item.disabled) {
      colour = kDisabledText;
      textAlpha = 240;
    }
    GdiplusPtr<GpStringFormat> format = CaptionFormat();
    // Glowing captions go through DrawHaloText with a blur of 4. Other captions use a font in
    // world units, the same unit the pens use.
    if (item.glow) {
      DrawHaloText(canvas, item.caption, box, colour, item.glowColor,
                   {.blur = 4, .fontName = item.fontName, .fontStyle = item.fontStyle,
                    .fontSize = static_cast<float>(item.fontSize), .format = format.get()});
    } else {
      GdiplusPtr<GpFont> font = CreateGdipFont(item.fontName, static_cast<float>(item.fontSize),
                                               item.fontStyle, Gdiplus::UnitWorld);
      canvas.DrawString(item.caption, font.get(), SolidBrush(colour, textAlpha).get(), box,
                        format.get());
    }
  }

  // Only a standalone redraw ends drawing and presents. Inside Draw, that step happens once after
  // all rows.
  if (!withinDraw) {
    canvas.EndDrawing();
    PresentLayeredWindow(window, buffer.Get());
  }
}

}  // namespace tovik
