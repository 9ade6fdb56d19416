// The caption text line and the title icon.
#include <cmath>

#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/core/library_startup.h"
#include "ui/render/dc_blend.h"
#include "ui/render/halo_text.h"
#include "ui/render/host_present.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Stored in titleIconLayout once the icon is drawn; DrawCaption then starts the text after the
// icon.
constexpr std::int32_t kIconDrawn = 4;

Text WindowText(HWND window) {
  char buffer[1024] = {};
  // A result of 0 (empty text or failure) falls back to asking the window with WM_GETTEXT. Either
  // way the text is cut to 1023 characters.
  if (GetWindowTextA(window, buffer, sizeof buffer) == 0) {
    SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  }
  return Text(buffer);
}

}  // namespace

std::int32_t HostWindow::LayoutCaption() {
  HostCaption& caption = fields_.caption;
  const std::int32_t border = fields_.frame.borderWidth;
  // m is the border width, but at least 3. Border 5 with no icon gives left = top = 8; with an
  // icon, left is 28.
  const std::int32_t m = border > 2 ? border : 3;
  RECT& rect = caption.captionRect;
  rect.left = caption.titleIcon.empty() ? m + 3 : m + 23;
  rect.top = m + 3;
  // A window without a caption draws no text there: nothing to measure (a font is costly).
  rect.right = rect.left;
  if (caption.showCaption) {
    const Text text = WindowText(binding().hwnd);
    rect.right += MeasureTextExtent(text, caption.fontName, caption.fontSize, caption.fontStyle).width;
  }
  const std::int32_t width = Width();
  // The text is clamped to end 100 pixels short of the window's right edge, but only for windows
  // taller than 100. Example: width 300, left 8, text 250 gives right 258; since 250 > 200, right
  // becomes 200.
  if (static_cast<double>(rect.right - rect.left) - (width - 100) > 1e-7 && Height() > 100) {
    rect.right = width - 100;
  }
  // The returned bottom is the top plus the font size plus 3.
  rect.bottom = rect.top + caption.fontSize + 3;
  return rect.bottom;
}

void HostWindow::DrawTitleIcon(Canvas& canvas) {
  HostCaption& caption = fields_.caption;
  if (caption.titleIcon.empty()) return;
  RECT& r = caption.titleIconRect;
  const std::int32_t border = fields_.frame.borderWidth;
  // Zero fields take defaults; right and bottom are used as width and height, 17 each. The icon
  // counts as drawn even when its image failed to load.
  if (r.left == 0) r.left = border + 3;
  if (r.top == 0) r.top = border + 3;
  if (r.right == 0) r.right = 17;
  if (r.bottom == 0) r.bottom = 17;
  ImageHolder icon;
  icon.LoadBytes(caption.titleIcon);
  if (icon.Image()) {
    canvas.DrawImageRect(icon.Image(), static_cast<REAL>(r.left), static_cast<REAL>(r.top),
                         static_cast<REAL>(r.right), static_cast<REAL>(r.bottom));
  }
  caption.titleIconLayout = kIconDrawn;
}

// With partOfRender 0 the caption redraws itself: it opens the canvas on the render DC, clears
// captionRect, restores the background saved in captionDc, draws the text, then ends and presents.
// Otherwise the caller's open canvas is used.
void HostWindow::DrawCaption(Canvas& canvas, std::int32_t partOfRender) {
  const HostCaption& caption = fields_.caption;
  if (!caption.showCaption) return;
  const HWND window = binding().hwnd;
  const Text text = CaptionText();
  RECT client = {};
  GetClientRect(window, &client);

  GpStringFormat* generic = nullptr;  // shared by GDI+, never deleted
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  GdiplusPtr<GpStringFormat> own;
  // The clone lets the flags, trimming and alignment change without touching the shared generic
  // format.
  gdip::GdipCloneStringFormat(generic, own.Receive());
  gdip::GdipSetStringFormatFlags(own.get(), Gdiplus::StringFormatFlagsNoWrap);
  gdip::GdipSetStringFormatTrimming(own.get(), Gdiplus::StringTrimmingEllipsisCharacter);
  gdip::GdipSetStringFormatLineAlign(own.get(), Gdiplus::StringAlignmentNear);
  gdip::GdipSetStringFormatAlign(own.get(), Gdiplus::StringAlignmentNear);

  const RECT& area = caption.captionRect;
  float x = static_cast<float>(area.left);
  float y = static_cast<float>(area.top);
  float width = static_cast<float>(
      MeasureTextExtent(text, caption.fontName, caption.fontSize, caption.fontStyle).width);
  // The same 100-pixel clamp as in LayoutCaption, measured against the client width.
  if (width - static_cast<float>(client.right - 100) > 1e-7f && client.right > 100) {
    width = static_cast<float>(client.right - 100);
  }
  const float height = static_cast<float>(caption.fontSize + 6);
  if (caption.fontName == LibraryGlobals().defaultFontName) y -= 1;

  HDC render = resources_.renderDc.Get();
  if (!partOfRender) {
    canvas.BeginOnDc(render, {.window = window});
    GpGraphics* graphics = canvas.Graphics();
    const int w = area.right - area.left, h = area.bottom - area.top;
    // The old text goes: clear its rectangle, then put back the background saved under it.
    gdip::GdipSetClipRectI(graphics, area.left, area.top, w, h, Gdiplus::CombineModeReplace);
    gdip::GdipGraphicsClear(graphics, 0);
    gdip::GdipResetClip(graphics);
    BlendDcPerPixel(render, {area.left, area.top, w, h}, resources_.captionDc.Get(),
                    {0, 0, w, h}, 255);
    gdip::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
  }
  if (caption.titleIconLayout == kIconDrawn) {
    // The text starts 3 pixels after the icon: left 8 and width 17 give x = 28.
    x = static_cast<float>(caption.titleIconRect.left + caption.titleIconRect.right + 3);
  }
  const RectF layout = MakeRectRecord(x, y, width, height);
  if (caption.fontGlow) {
    DrawHaloText(canvas, text, layout, caption.fontColor, caption.fontGlowColor,
                 {.blur = static_cast<double>(caption.fontGlowRadius),
                  .fontName = caption.fontName,
                  .fontStyle = caption.fontStyle,
                  .fontSize = static_cast<float>(caption.fontSize),
                  .align = Gdiplus::StringAlignmentNear,
                  .lineAlign = Gdiplus::StringAlignmentNear,
                  .format = own.get()});
  } else {
    GdiplusPtr<GpFont> font = CreateGdipFont(caption.fontName,
                                             static_cast<float>(caption.fontSize),
                                             caption.fontStyle, Gdiplus::UnitWorld);
    GdiplusPtr<GpBrush> brush;
    // The text is drawn at alpha 254, not 255.
    gdip::GdipCreateSolidFill(ToArgb(caption.fontColor, 254),
                              reinterpret_cast<GpSolidFill**>(brush.Receive()));
    canvas.DrawString(text, font.get(), brush.get(), layout, own.get());
  }
  if (!partOfRender) {
    canvas.EndDrawing();
    Present(window);
  }
}

void HostWindow::RedrawCaption() {
  if (!resources_.renderDc) return;  // nothing rendered yet: the first render draws it
  Canvas canvas;
  DrawCaption(canvas, 0);
}

}  // namespace tovik
