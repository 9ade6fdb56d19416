// Label: creation, alignment setters, messages and painting.
#include "ui/controls/label.h"

#include "graphics/geometry.h"
#include "ui/controls/control_paint.h"
#include "ui/controls/paint_objects.h"
#include "ui/controls/method_words.h"
#include "ui/core/word_entry.h"

namespace tovik {
namespace {

// GDI+ takes only near, centre and far; another stored code leaves the format's near.
void SetAlignment(GpStringFormat* format, std::int32_t across, std::int32_t down) {
  if (across >= 0 && across <= 2) {
    gdip::GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(across));
  }
  if (down >= 0 && down <= 2) {
    gdip::GdipSetStringFormatLineAlign(format, static_cast<Gdiplus::StringAlignment>(down));
  }
}

// The same 0..2 range as SetAlignment, as an optional value: 1 gives StringAlignmentCenter, while
// 3 or -1 give no value.
std::optional<Gdiplus::StringAlignment> AlignmentCode(std::int32_t code) {
  if (code < 0 || code > 2) return std::nullopt;
  return static_cast<Gdiplus::StringAlignment>(code);
}

}  // namespace

// Removes both characters of each CR LF pair and keeps every other character. Example: "A\r\r\nB"
// gives "A\rB", because the first CR is not followed by LF and stays.
Text JoinCrLfLines(const Text& text) {
  Text joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    joined.push_back(text[i]);
  }
  return joined;
}

// Slots without a case, Create among them, give 0.
std::uintptr_t Label::OwnMethodEntry(std::int32_t n) {
  switch (static_cast<LabelSlot>(n)) {
    // (value, given flag): (0, 0) reads.
    case LabelSlot::HorizontalAlign: return CallWordEntry<&Label::HorizontalAlign>();
    case LabelSlot::VerticalAlign: return CallWordEntry<&Label::VerticalAlign>();
    case LabelSlot::ClearState: return WordEntry<&Label::ClearState>();
    default: return 0;
  }
}

// Returns early, with the fields untouched, for an existing control or a window that is not a
// host. Otherwise the label fields are stored before the base creation and stay set even when it
// fails; the base receives neither the wrap flag nor the ellipsis flag.
std::int32_t Label::Create(HWND host, const LabelOptions& o) {
  if (controlIndex > 0) return controlIndex;
  if (RegistryIndexOf(host) <= 0) return 0;
  horizontalAlign = o.horizontalAlign;
  wordWrap = o.wordWrap;
  ellipsis = o.ellipsis;
  verticalAlign = o.verticalAlign;
  return ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.caption, .backColor = o.backColor,
             .backAlpha = o.backAlpha, .tabStop = o.tabStop, .skin = o.skin,
             .type = static_cast<std::int32_t>(ControlType::Label)});
}

// An out-of-range value such as 3 neither changes the field nor redraws; the current value is
// returned.
std::int32_t Label::HorizontalAlign(std::optional<std::int32_t> value) {
  if (value && *value >= 0 && *value <= 2) {
    horizontalAlign = *value;
    Redraw(9);
  }
  return horizontalAlign;
}

std::int32_t Label::VerticalAlign(std::optional<std::int32_t> value) {
  if (value && *value >= 0 && *value <= 2) {
    verticalAlign = *value;
    Redraw(9);
  }
  return verticalAlign;
}

// Forgets the buffer without freeing it, since the record owns it; the vertical alignment is left
// as it is.
void Label::ClearState() {
  horizontalAlign = 0;
  wordWrap = 0;
  ellipsis = 0;
  bufferDc = nullptr;
}

LRESULT Label::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A message consumed by the preview returns 0 here, before the destroy step and before
  // FinishMessage.
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  if (message == WM_DESTROY) ClearState();
  return FinishMessage(window, message, wParam, lParam);
}

void Label::Redraw(int mode, INT_PTR, INT_PTR) {
  if (mode != 0 && mode != 9) return;
  if (!RunPaintPass(*this, {.mode = mode}, [this](Canvas& canvas) { Paint(canvas); })) return;
  // The buffer is taken only after a pass that succeeded.
  if (const ControlRecord* record = Record()) bufferDc = record->bufferDc;
}

void Label::Paint(Canvas& canvas) {
  const FontSpec font = Font();
  SkinPainter skin;
  Skin(&skin);
  const RECT rect = RectInHost();
  const float w = static_cast<float>(rect.right - rect.left);
  const float h = static_cast<float>(rect.bottom - rect.top);
  GpGraphics* graphics = canvas.Graphics();
  gdip::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
  SetDrawParameters();

  GdiplusPtr<GpPath> clip;
  if (skin.IsSet()) {
    const float b = static_cast<float>(skin.BorderWidth());
    // The inner rectangle is inset by the border on every side: a border of 2 on a 100x30 label
    // gives (2, 2, 96, 26).
    clip = RoundedRectPath(RectF(b, b, w - 2 * b, h - 2 * b), static_cast<float>(skin.Radius()));
    gdip::GdipSetClipPath(graphics, clip.get(), Gdiplus::CombineModeReplace);
  }
  // A colour of -1 or an alpha of 0 leaves the background unpainted.
  if (backColor >= 0 && backAlpha >= 1) {
    canvas.FillRectangle(SolidBrush(ToArgb(static_cast<COLORREF>(backColor),
                                           static_cast<std::uint8_t>(backAlpha)))
                             .get(),
                         0, 0, w, h);
  }
  // The clip is removed so the skin covers the whole label, then set again so the caption stays
  // inside the rounded inner rectangle.
  if (skin.IsSet()) {
    gdip::GdipResetClip(graphics);
    skin.SetBounds(0, 0, static_cast<int>(w), static_cast<int>(h));
    // Disabled takes precedence over hovered.
    if (ControlBase::Disabled(std::nullopt) == 1) {
      skin.DrawDisabled(canvas);
    } else if (IsHovered() == 1) {
      skin.DrawHot(canvas);
    } else {
      skin.DrawNormal(canvas);
    }
    gdip::GdipSetClipPath(graphics, clip.get(), Gdiplus::CombineModeReplace);
  }

  GdiplusPtr<GpStringFormat> format;
  gdip::GdipCreateStringFormat(0, LANG_NEUTRAL, format.Receive());
  Text text = ControlBase::Caption();
  if (ellipsis != 0) gdip::GdipSetStringFormatTrimming(format.get(), Gdiplus::StringTrimmingEllipsisCharacter);
  // One-line mode always trims with an ellipsis and drops the CR LF pairs, whatever the ellipsis
  // flag says.
  if (wordWrap == 0) {
    gdip::GdipSetStringFormatFlags(format.get(), Gdiplus::StringFormatFlagsNoWrap |
                                                     Gdiplus::StringFormatFlagsLineLimit |
                                                     Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    gdip::GdipSetStringFormatTrimming(format.get(), Gdiplus::StringTrimmingEllipsisCharacter);
    text = JoinCrLfLines(text);
  }
  SetAlignment(format.get(), horizontalAlign, verticalAlign);
  // The ellipsis flag passed on is 1 for a one-line label, and for a wrapped label only when
  // ellipsis is set.
  DrawCaption(canvas, text, font,
              {.layout = RectF(0, 0, w, h), .format = format.get(),
               .align = AlignmentCode(horizontalAlign), .lineAlign = AlignmentCode(verticalAlign),
               .wrap = wordWrap != 0 ? 1 : 0, .ellipsis = (wordWrap == 0 || ellipsis != 0) ? 1 : 0});
}

}  // namespace tovik
