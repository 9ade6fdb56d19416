// Painting the editor: background, frame, selection, lines (plain, two-coloured or glowing),
// the background picture and the caret-free copy the blink restores.
#include "graphics/custom_draw_registry.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "ui/controls/device_context.h"
#include "ui/controls/text_editor.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/render/control_image.h"
#include "ui/render/halo_text.h"

namespace tovik {
namespace {

// Tolerance for the selection fractions: a fraction of exactly 0, or one a hair below it from
// float error, still counts as inside the line, while the -1 meaning "not selected" stays far
// below it.
constexpr float kTolerance = 1e-7f;

// Makes a solid fill and returns it as a plain brush holder, so that callers can keep solid and
// gradient brushes in the same GdiplusPtr<GpBrush> variable.
GdiplusPtr<GpBrush> SolidBrush(ARGB color) {
  GdiplusPtr<GpSolidFill> fill;
  gdip::GdipCreateSolidFill(color, fill.Receive());
  return GdiplusPtr<GpBrush>(fill.release());
}

// The one font name tested here gets anti-aliasing, high-quality pixel offset, linear compositing
// and high-quality interpolation. Every other font gets grid-fitted anti-aliased text, and the
// library's default font also gets anti-aliased smoothing. Nothing is reset afterwards, so these
// settings stay on the canvas for whatever is drawn next.
void SetQualityForFont(Canvas& canvas, const FontSpec& font) {
  GpGraphics* g = canvas.Graphics();
  if (font.name == "仿宋") {
    gdip::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAlias);
    gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
    gdip::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHighQuality);
    gdip::GdipSetCompositingQuality(g, Gdiplus::CompositingQualityAssumeLinear);
    gdip::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeHighQuality);
    return;
  }
  gdip::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);
  if (font.name == LibraryGlobals().defaultFontName) {
    gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
  }
}

// Used on both ends of the glow's shrink and enlarge. Smoothing and bicubic interpolation while
// scaling are what turn the shrunk copy into a blur.
void SetScalingQuality(GpGraphics* g) {
  gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
  gdip::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeHighQualityBicubic);
  gdip::GdipSetCompositingQuality(g, Gdiplus::CompositingQualityAssumeLinear);
  gdip::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeNone);
}

// Glow-coloured text, shrunk and enlarged again for its blur, under the sharp text.
void DrawGlowText(Canvas& target, const std::wstring& text, int width, int height,
                  const std::vector<PointF>& points, const FontSpec& font) {
  if (width <= 0 || height <= 0) return;
  // The bitmap is the size of the whole control because the glyph points are in control
  // coordinates. It is therefore composited at 0,0 with no offset.
  GdiplusPtr<GpBitmap> glow = NewArgbBitmap(width, height);
  if (!glow) return;
  GdiplusPtr<GpFont> gpFont = CreateGdipFont(font.name, static_cast<float>(font.size), font.style,
                                             Gdiplus::UnitWorld);
  GdiplusPtr<GpBrush> glowBrush = SolidBrush(ToArgb(font.glowColor, 254));
  Canvas onGlow;
  onGlow.BeginOnImage(glow.get());
  gdip::GdipSetTextRenderingHint(onGlow.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  onGlow.DrawDriverStringW(text, gpFont.get(), glowBrush.get(), points);
  // glowRadius is the downscale factor. For example, a 200x40 control with radius 4 is drawn into
  // a 50x10 bitmap and stretched back to 200x40, so each sample spreads over about 4x4 pixels.
  // When either side would truncate to 0 (a height of 3 with radius 4), the blur is skipped and
  // the glow stays sharp.
  const int factor = font.glowRadius;
  if (factor > 0 && width / factor > 0 && height / factor > 0) {
    GdiplusPtr<GpBitmap> small = NewArgbBitmap(width / factor, height / factor);
    if (small) {
      Canvas onSmall;
      onSmall.BeginOnImage(small.get());
      SetScalingQuality(onSmall.Graphics());
      gdip::GdipDrawImageRect(onSmall.Graphics(), glow.get(), 0, 0,
                              static_cast<float>(width) / factor, static_cast<float>(height) / factor);
      onSmall.EndDrawing();
      SetScalingQuality(onGlow.Graphics());
      // The enlarged blur goes over the glow bitmap's own sharp glow-coloured text, shifted one
      // pixel right and down.
      gdip::GdipDrawImageRect(onGlow.Graphics(), small.get(), 1, 1, static_cast<float>(width),
                              static_cast<float>(height));
    }
  }
  // The glow bitmap's canvas must be ended before the bitmap is drawn into the target.
  onGlow.EndDrawing();
  gdip::GdipSetTextRenderingHint(target.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  target.DrawImageAt(glow.get(), 0, 0);
  GdiplusPtr<GpBrush> textBrush = SolidBrush(ToArgb(font.color, 254));
  // The sharp text goes last, over the glow, in the font colour with alpha 254.
  target.DrawDriverStringW(text, gpFont.get(), textBrush.get(), points);
}

}  // namespace

// The extra arguments are ignored. Mode 9 makes Render also push the finished buffer to the
// screen.
void TextEditor::Redraw(int mode, INT_PTR, INT_PTR) { Render(mode); }

// Gets the x of column c on line l of paragraph p as the line's left edge plus LineAdvance. Mode 1
// passes c to LineAdvance, and any other mode passes c - 1. Returns 0 when there is no document,
// the paragraph or line is missing, or c is past the line's character count, so callers cannot
// tell these failures from a real x of 0.
std::int32_t TextEditor::ColumnX(std::int32_t p, std::int32_t l, std::int32_t c,
                                 std::int32_t mode, std::int32_t* width) const {
  if (width) *width = 0;
  if (!document_) return 0;
  const ParagraphRecord* para = document_->Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return 0;
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  if (c > line.charCount) return 0;
  // A negative column is measured as column 0.
  c = std::max(c, 0);
  const auto widthOf = [&](int k) {
    // Character indexes here are 1-based within the paragraph. Out-of-range indexes give width 0
    // rather than indexing charWidths.
    return k >= 1 && k <= para->CharCount() ? para->charWidths[static_cast<std::size_t>(k - 1)] : 0.0f;
  };
  const int x = document_->LineAdvance(p, l, mode == 1 ? c : c - 1);
  // Writes the width of the column's own character, which is the line's character at firstChar + c
  // - 1, only for columns 1 and up.
  if (c >= 1 && width) *width = static_cast<int>(widthOf(line.firstChar + c - 1));
  return document_->LineRect(p, l).left + x;
}

// Returns where the selection begins on line (p,l) as a fraction of the line's width. -1 means the
// line holds no selected text, and 0 means it is selected from its left edge. For example, on a
// line from x=10 to x=110 with the start column at x=35, the result is 25/100 = 0.25. These
// comparisons rely on selection.start not coming after selection.end.
float TextEditor::SelectionStartFraction(std::int32_t p, std::int32_t l) const {
  const EditorSelection& sel = document_->selection;
  const TextPosition& s = sel.start;
  const TextPosition& e = sel.end;
  if (p < s.paragraph || p > e.paragraph) return -1;
  if (p == s.paragraph) {
    if (l == s.line) {
      const RECT lr = document_->LineRect(p, l);
      // A zero-width line would divide by zero, so it reports 0.
      if (lr.right == lr.left) return 0;
      return static_cast<float>(ColumnX(s.paragraph, s.line, s.column, 0) - lr.left) /
             static_cast<float>(lr.right - lr.left);
    }
    // Within a one-paragraph selection, only the lines after the start line and up to the end line
    // begin at the left edge.
    if (s.paragraph == e.paragraph) return s.line < l && l <= e.line ? 0.0f : -1.0f;
    return l > s.line ? 0.0f : -1.0f;
  }
  // Past the start paragraph, a line is selected from its left edge unless it lies after the end
  // line of the end paragraph.
  return p == e.paragraph && l > e.line ? -1.0f : 0.0f;
}

// Mirror of SelectionStartFraction for the right end: 1 means the selection runs to the line's
// right edge, and -1 means no selected text. The end column is measured with ColumnX mode 1.
float TextEditor::SelectionEndFraction(std::int32_t p, std::int32_t l) const {
  const EditorSelection& sel = document_->selection;
  const TextPosition& s = sel.start;
  const TextPosition& e = sel.end;
  if (p < s.paragraph || p > e.paragraph) return -1;
  if (p == e.paragraph) {
    if (l == e.line) {
      const RECT lr = document_->LineRect(p, l);
      if (lr.right == lr.left) return 0;
      return static_cast<float>(ColumnX(e.paragraph, e.line, e.column, 1) - lr.left) /
             static_cast<float>(lr.right - lr.left);
    }
    // Within a one-paragraph selection, the lines from the start line up to, but not including,
    // the end line run to the right edge.
    if (e.paragraph == s.paragraph) return s.line <= l && l < e.line ? 1.0f : -1.0f;
    return l < e.line ? 1.0f : -1.0f;
  }
  // A line in a paragraph before the end paragraph runs to the right edge. This includes lines
  // ahead of the start line in the start paragraph, but DrawLine needs both fractions to be
  // non-negative, and the start fraction is -1 there.
  return 1;
}

// Builds the selection's highlight as a union of one rectangle per selected visible line. It
// returns an empty holder, which the caller tests as false, when any selection component is 0 or
// the selection lies wholly outside the visible range.
GdiplusPtr<GpRegion> TextEditor::SelectionRegion() const {
  const EditorDocument& doc = *document_;
  TextPosition s = doc.selection.start;
  TextPosition e = doc.selection.end;
  const VisibleRange& v = doc.visible;
  if (s.paragraph == 0 || s.line == 0 || e.paragraph == 0 || e.line == 0) return {};
  if (e.paragraph < v.firstParagraph || s.paragraph > v.lastParagraph) return {};
  // A start above the visible range moves to column 0 of the first visible line, so no unions are
  // spent on lines that cannot show.
  if (s.paragraph < v.firstParagraph) s = {v.firstParagraph, 1, 0};
  if (s.paragraph == v.firstParagraph && s.line < v.firstLine) s = {s.paragraph, v.firstLine, 0};
  if (e.paragraph > v.lastParagraph || (e.paragraph == v.lastParagraph && e.line > v.lastLine)) {
    const ParagraphRecord* last = doc.Paragraph(v.lastParagraph);
    if (!last || v.lastLine < 1 || v.lastLine > last->LineCount()) return {};
    // An end below the visible range moves to the end of the last visible line. If that line is
    // missing, no region is returned.
    e = {v.lastParagraph, v.lastLine, last->lines[static_cast<std::size_t>(v.lastLine - 1)].charCount};
  }
  GdiplusPtr<GpRegion> region;
  Gdiplus::GpRectF empty{0, 0, 0, 0};
  // Starts from an empty rectangle so that the loop can only add to it with unions.
  gdip::GdipCreateRegionRect(&empty, region.Receive());
  // With a border, each line rectangle is 2 pixels taller.
  const int extra = state_.look.borderWidth > 0 ? 2 : 0;
  for (int p = s.paragraph; p <= e.paragraph; ++p) {
    const ParagraphRecord* para = doc.Paragraph(p);
    if (!para) break;
    const int first = p == s.paragraph ? s.line : 1;
    const int last = p == e.paragraph ? e.line : para->LineCount();
    // Clamping to the paragraph's real line count keeps a stored line number past the paragraph
    // from reaching LineRect.
    for (int l = std::max(first, 1); l <= std::min(last, para->LineCount()); ++l) {
      const RECT k = doc.LineRect(p, l);
      int left = k.left, right = k.right;
      // Only the selection's first and last lines are cut at a column. Every other line spans its
      // full LineRect.
      if (p == s.paragraph && l == s.line) left = ColumnX(p, l, s.column, 0);
      if (p == e.paragraph && l == e.line) right = ColumnX(p, l, e.column, 1);
      Gdiplus::GpRectF part{static_cast<float>(left), static_cast<float>(k.top),
                   static_cast<float>(right - left), static_cast<float>(k.bottom - k.top + extra)};
      gdip::GdipCombineRegionRect(region.get(), &part, Gdiplus::CombineModeUnion);
    }
  }
  return region;
}

// Draws one line's visible characters: with a glow, as one colour split around the selection, or
// as a single solid colour. Each exit after SetDrawParameters(p, l, ...) calls SetDrawParameters()
// with no arguments so that the parameters are reset.
void TextEditor::DrawLine(Canvas& canvas, std::int32_t p, std::int32_t l, const FontSpec& font) {
  const EditorDocument& doc = *document_;
  const ParagraphRecord* para = doc.Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return;
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  // An empty line has no characters to draw (its first character is 0).
  if (line.charCount <= 0 || line.firstChar < 1) return;
  const RECT lr = doc.LineRect(p, l);
  const RECT& area = doc.textRect;
  // A line whose rectangle does not meet the text area at all is skipped.
  if (lr.top > area.bottom || lr.left > area.right || lr.right < area.left || lr.bottom < area.top) {
    return;
  }
  SetDrawParameters(p, l, 0, 0, "段索引|行索引");
  // Only the characters that can reach the text area are drawn: a line far wider than the area
  // costs what shows. The margin covers glyphs inked past their advance and the glow's blur.
  const int margin = 2 * font.size + (font.glow != 0 ? 2 * std::max(font.glowRadius, 0) + 2 : 0);
  int first = 1, last = line.charCount;
  // ColumnsNear narrows first..last, which are 1-based columns within the line. When it leaves
  // first past last, nothing on the line is near the area.
  doc.ColumnsNear(p, l, area.left, area.right, margin, &first, &last);
  if (first > last) {
    SetDrawParameters();
    return;
  }
  // firstChar is a 1-based paragraph index and first is a 1-based line column, so the zero-based
  // offset is firstChar + first - 2. For example, firstChar 11 and first 3 give offset 12, which
  // is the paragraph's 13th character.
  const std::wstring text = para->text.substr(static_cast<std::size_t>(line.firstChar + first - 2),
                                              static_cast<std::size_t>(last - first + 1));
  std::vector<CharPoint> charPoints;
  // Per-character positions from the layout let DrawDriverStringW place each glyph exactly where
  // the layout measured it.
  doc.CharPointsBetween(p, l, first, last, charPoints);
  std::vector<PointF> points;
  points.reserve(charPoints.size());
  for (const CharPoint& point : charPoints) points.push_back({point.x, point.y});
  // The disabled colour is used only by the solid-brush path. The glow and two-colour paths use
  // the font and selected-text colours.
  const ARGB textColor = IsDisabled() == 1
                             ? ToArgb(state_.look.disabledTextColor,
                                      static_cast<std::uint8_t>(state_.look.disabledTextAlpha))
                             : ToArgb(font.color, 254);
  SetQualityForFont(canvas, font);
  if (font.glow != 0) {
    // Glow text is drawn in one colour with no selection colouring.
    DrawGlowText(canvas, text, ControlWidth(), ControlHeight(), points, font);
  } else {
    GdiplusPtr<GpFont> gpFont = CreateGdipFont(font.name, static_cast<float>(font.size),
                                               font.style, Gdiplus::UnitPixel);
    const float s = SelectionStartFraction(p, l);
    const float e = SelectionEndFraction(p, l);
    GdiplusPtr<GpBrush> brush;
    // A line holds selected text only when both fractions are non-negative. It is then drawn with
    // a horizontal gradient across its rectangle.
    if (s >= -kTolerance && e >= -kTolerance) {
      GdiplusPtr<GpBrush> gradient;
      PointF from{static_cast<float>(lr.left - 1), static_cast<float>(lr.top)};
      PointF to{static_cast<float>(lr.right), static_cast<float>(lr.top)};
      const ARGB plain = ToArgb(font.color, 254);
      const ARGB selected = ToArgb(state_.look.selectedTextColor,
                                   static_cast<std::uint8_t>(state_.look.selectedTextAlpha));
      // The brush is created with the plain colour at both ends; the preset blend below replaces
      // those colours.
      gdip::GdipCreateLineBrush(&from, &to, plain, plain, Gdiplus::WrapModeTile,
                                reinterpret_cast<Gdiplus::GpLineGradient**>(gradient.Receive()));
      ARGB colors[6] = {plain, plain, selected, selected, plain, plain};
      // Paired equal positions make hard steps instead of fades: plain up to s, selected from s to
      // e, and plain after e. For example, s=0.25 and e=0.75 draw the middle half of the line in
      // the selected colour.
      REAL positions[6] = {0, s, s, e, e, 1.0f};
      gdip::GdipSetLinePresetBlend(reinterpret_cast<Gdiplus::GpLineGradient*>(gradient.get()), colors, positions, 6);
      brush = std::move(gradient);
    } else {
      brush = SolidBrush(textColor);
    }
    canvas.DrawDriverStringW(text, gpFont.get(), brush.get(), points);
  }
  SetDrawParameters();
}

// Paints the background picture into the buffer DC, vertically centred in the text area, starting
// just inside the border. A picture taller than the area is drawn as a square with sides equal to
// the area's height. For example, with an area 100 high, an 80x150 picture is drawn 100x100 at the
// top, and an 80x60 picture is drawn 80x60 at top + 20.
void TextEditor::DrawBackgroundPicture() {
  if (backgroundImage_.Width() <= 0) return;
  const RECT& area = document_->textRect;
  const int areaHeight = area.bottom - area.top;
  int dw = backgroundImage_.Width();
  int dh = backgroundImage_.Height();
  if (dh - areaHeight > 0) dw = dh = areaHeight;
  DeviceContext dc(bufferDc_);
  dc.DrawImageStretched(backgroundImage_, state_.look.borderWidth + 1,
                        static_cast<int>(std::floor(area.top + (areaHeight - dh) / 2.0)), dw, dh, 255);
}

// Paints the control in a fixed order: background, border or skin, a clip to the text area, the
// selection fill, the visible lines, then the background picture. In picture mode the result is
// stored and nothing else happens. Otherwise the custom-draw hook runs, and a caret-free copy of
// the buffer is kept for DrawCaret.
void TextEditor::Render(int mode) {
  if (!document_) return;
  const bool picture = PictureRequested();
  bufferDc_ = RebuildBuffer(mode);
  if (!bufferDc_) return;
  const int W = ControlWidth();
  const int H = ControlHeight();
  SkinPainter skin;
  Skin(&skin);
  Canvas canvas;
  GdiplusPtr<GpImage> bitmap;
  if (picture) {
    bitmap = NewPictureBitmap();
    canvas.BeginOnImage(bitmap.get());
  } else {
    canvas.BeginOnDc(bufferDc_, {.item = static_cast<DrawWord>(controlIndex), .window = windowHandle});
  }
  GpGraphics* g = canvas.Graphics();
  gdip::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);
  gdip::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeHighQuality);
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  TextEditorFields& look = state_.look;
  int radius = 0;
  // The skin's border width and radius are written into the look. The border drawing,
  // SelectionRegion's extra height and DrawBackgroundPicture's x all read them afterwards. The
  // clip keeps the background fill inside the rounded, border-inset shape.
  if (skin.IsSet()) {
    look.borderWidth = skin.BorderWidth();
    radius = skin.Radius();
    look.borderRadius = radius;
    const float b = static_cast<float>(look.borderWidth);
    AddRoundedRectPath(path.get(), b, b, W - 2 * b, H - 2 * b, static_cast<float>(radius));
    gdip::GdipSetClipPath(g, path.get(), Gdiplus::CombineModeReplace);
  }
  {
    GdiplusPtr<GpBrush> back = SolidBrush(ToArgb(static_cast<COLORREF>(ControlBase::BackColor()),
                                                 static_cast<std::uint8_t>(BackAlphaValue())));
    canvas.FillRectangle(back.get(), 0, 0, static_cast<float>(W), static_cast<float>(H));
    // The clip is cleared so that the border or skin can be drawn over the whole control.
    gdip::GdipResetClip(g);
  }
  if (look.borderWidth > 0) {
    if (skin.IsSet()) {
      skin.SetBounds(0, 0, W, H);
      if (IsDisabled() == 1) skin.DrawDisabled(canvas);
      else if (HasFocus() == 1) skin.DrawPressed(canvas);
      else if (state_.hovered == 1) skin.DrawHot(canvas);
      else skin.DrawNormal(canvas);
    } else {
      // Without a skin the frame is two one-pixel rectangles: the outer one in the border colour
      // at alpha 200, and an inner one a pixel further in using the selected-text colour and
      // alpha.
      GdiplusPtr<GpPen> pen;
      gdip::GdipCreatePen1(ToArgb(look.borderColor, 200), 1.0f, Gdiplus::UnitWorld, pen.Receive());
      canvas.DrawRectangle(pen.get(), 0, 0, static_cast<float>(W - 1), static_cast<float>(H - 1));
      gdip::GdipSetPenColor(pen.get(), ToArgb(look.selectedTextColor,
                                              static_cast<std::uint8_t>(look.selectedTextAlpha)));
      canvas.DrawRectangle(pen.get(), 1, 1, static_cast<float>(W - 3), static_cast<float>(H - 3));
    }
  }
  const RECT& area = document_->textRect;
  // The text area's clip is rounded with radius - 1 when the skin has a radius. With the scroll
  // bar shown, the three added lines join into one figure that cuts the left corners diagonally by
  // half the radius and leaves the right edge square.
  if (radius > 0) {
    gdip::GdipResetPath(path.get());
    const float x = static_cast<float>(area.left), y = static_cast<float>(area.top);
    const float w = static_cast<float>(area.right - area.left);
    const float h = static_cast<float>(area.bottom - area.top);
    if (look.scrollBarShown) {
      const float half = static_cast<float>(radius - 1) / 2;
      gdip::GdipAddPathLine(path.get(), x + w, y, x + half, y);
      gdip::GdipAddPathLine(path.get(), x, y + half, x, y + h - half);
      gdip::GdipAddPathLine(path.get(), x + half, y + h, x + w, y + h);
    } else {
      AddRoundedRectPath(path.get(), x, y, w, h, static_cast<float>(radius - 1));
    }
    gdip::GdipSetClipPath(g, path.get(), Gdiplus::CombineModeReplace);
  } else {
    gdip::GdipSetClipRectI(g, area.left, area.top, area.right - area.left, area.bottom - area.top,
                           Gdiplus::CombineModeReplace);
  }
  // The selection is filled before the text so that the glyphs lie on top of it. The pixel offset
  // mode goes back to default afterwards so that it does not carry into line drawing.
  if (GdiplusPtr<GpRegion> region = SelectionRegion()) {
    gdip::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHighQuality);
    GdiplusPtr<GpBrush> fill = SolidBrush(ToArgb(look.selectionColor,
                                                 static_cast<std::uint8_t>(look.selectionAlpha)));
    canvas.FillRegion(fill.get(), region.get());
    gdip::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeDefault);
  }
  const FontSpec font = Font();
  const VisibleRange& v = document_->visible;
  // The first visible paragraph starts at firstLine, and the last visible one stops at lastLine.
  // Every paragraph in between is drawn in full.
  for (int p = v.firstParagraph; p >= 1 && p <= v.lastParagraph; ++p) {
    const int lines = document_->LineCount(p);
    int first = 1, last = lines;
    if (p == v.firstParagraph) first = v.firstLine;
    else if (p == v.lastParagraph) last = std::min(v.lastLine, lines);
    for (int l = first; l <= last; ++l) DrawLine(canvas, p, l, font);
  }
  DrawBackgroundPicture();
  if (picture) {
    canvas.EndDrawing();
    StorePicture(bitmap.get());
    return;
  }
  // CustomDraw(0) supplies the hook routine and CustomDraw(1) its timing. The hook gets both the
  // GDI+ graphics and the buffer DC.
  DrawControlImage({.window = windowHandle,
                    .routine = FromRoutine<DrawHandler>(reinterpret_cast<Routine>(CustomDraw(0))),
                    .timing = static_cast<std::int32_t>(CustomDraw(1)),
                    .item = static_cast<DrawWord>(controlIndex),
                    .graphics = canvas.Graphics(),
                    .dc = bufferDc_});
  canvas.EndDrawing();
  // renderCopy_ is rebuilt on every render as a copy of the buffer with no caret. DrawCaret blits
  // it back each time to erase the previous caret.
  renderCopy_ = CreateMemoryDc(RECT{0, 0, W, H});
  BitBlt(renderCopy_.Get(), 0, 0, W, H, bufferDc_, 0, 0, SRCCOPY);
  if (mode == 9) UpdateOnScreen();
}

}  // namespace tovik
