// The editor's look and behaviour properties, spin mode, the docked control, text queries and
// search.
#include <algorithm>
#include <cwctype>

#include "services/encoding.h"
#include "ui/controls/text_editor.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_registry.h"

namespace tovik {

// Each colour or alpha that is given replaces the stored one; absent ones stay. Only a nonzero
// refresh repaints.
void TextEditor::SetSelectionColors(std::optional<COLORREF> color, std::optional<std::int32_t> alpha,
                                    std::optional<COLORREF> textColor,
                                    std::optional<std::int32_t> textAlpha, std::int32_t refresh) {
  TextEditorFields& look = state_.look;
  if (color) look.selectionColor = *color;
  if (alpha) look.selectionAlpha = *alpha;
  if (textColor) look.selectedTextColor = *textColor;
  if (textAlpha) look.selectedTextAlpha = *textAlpha;
  if (refresh != 0) Refresh();
}

// One colour drives border, selection and caret at once; nothing is repainted here.
void TextEditor::SetAccentColor(COLORREF color, std::int32_t selectionAlpha, std::int32_t caretAlpha) {
  TextEditorFields& look = state_.look;
  look.borderColor = look.selectionColor = look.caretColor = color;
  look.selectionAlpha = selectionAlpha;
  look.caretAlpha = caretAlpha;
}

// Reads the caret colour, after first storing the given one if any.
std::int32_t TextEditor::CaretColor(std::optional<COLORREF> value) {
  if (value) state_.look.caretColor = *value;
  return static_cast<std::int32_t>(state_.look.caretColor);
}

std::int32_t TextEditor::CaretAlpha(std::optional<std::int32_t> value) {
  if (value) state_.look.caretAlpha = *value;
  return state_.look.caretAlpha;
}

void TextEditor::SetDisabledTextColor(COLORREF color, std::int32_t alpha) {
  state_.look.disabledTextColor = color;
  // Alpha keeps its low byte, so 300 is stored as 44.
  state_.look.disabledTextAlpha = alpha & 0xFF;
}

// The stored value stays as given, but a multi-line document is always told 0.
void TextEditor::SetAlignment(std::int32_t value) {
  state_.look.alignment = value;
  if (document_) document_->SetAlignment(state_.look.multiLine ? 0 : value);
}

std::int32_t TextEditor::Spacing(std::optional<std::int32_t> lineSpacing,
                                 std::optional<std::int32_t> paragraphSpacing) {
  // Only the low byte is kept; unlike at creation, 0 is not raised to 1. Both values are then
  // pushed to the document.
  if (lineSpacing) state_.look.lineSpacing = static_cast<std::uint8_t>(*lineSpacing & 0xFF);
  if (paragraphSpacing) state_.look.paragraphSpacing = *paragraphSpacing;
  if (document_) document_->SetSpacing(state_.look.lineSpacing, state_.look.paragraphSpacing);
  return state_.look.paragraphSpacing;
}

std::int32_t TextEditor::LeftPadding(std::optional<std::int32_t> value) {
  // An absent value or 0 leaves the padding as it is; the text area picks up a change only on the
  // next SyncScrollBar.
  if (value && *value != 0) state_.look.leftPadding = *value;
  return state_.look.leftPadding;
}

std::int32_t TextEditor::TopPadding(std::optional<std::int32_t> value) {
  if (value && *value != 0) state_.look.topPadding = *value;
  return state_.look.topPadding;
}

// The image's width narrows the text area in SyncScrollBar, so the area is rebuilt before the
// repaint.
void TextEditor::SetBackgroundImage(const Bytes& bytes) {
  backgroundImage_.LoadImage(bytes, 0);
  SyncScrollBar();
  Redraw(9);
}

Text TextEditor::PasswordChar(const Text& text) {
  Text& mask = state_.look.passwordChar;
  // An empty stored mask is reset to "*" and the given text is ignored for this call; an empty
  // text only reads the mask.
  if (mask.empty()) mask.assign(1, '*');
  else if (!text.empty()) mask = text;
  if (document_) document_->passwordChar = mask;
  return mask;
}

std::int32_t TextEditor::MaxLength(std::optional<std::int32_t> value) {
  if (value) {
    state_.look.maxLength = *value;
    if (document_) document_->maxLength = *value;
  }
  return state_.look.maxLength;
}

// Ignored for multi-line editors. A nonzero mode reserves a 16-pixel button, mode 0 removes it;
// bounds default to 0 and 100.
std::int32_t TextEditor::SpinMode(std::optional<std::int32_t> mode, std::optional<std::int32_t> minimum,
                                  std::optional<std::int32_t> maximum) {
  if (mode && !state_.look.multiLine) {
    state_.spinMode = *mode;
    state_.spinMinimum = minimum.value_or(0);
    state_.spinMaximum = maximum.value_or(100);
    state_.spinButtonWidth = *mode != 0 ? 16 : 0;
    SyncScrollBar();
    Redraw(9);
  }
  return state_.spinMode;
}

void TextEditor::OnSpin(std::int32_t step) {
  // Only mode 1 keeps its own value and caption; the callback below runs in every mode.
  if (state_.spinMode == 1) {
    // The upper part steps -1 and counts up.
    state_.spinValue -= step;
    if (state_.spinValue < state_.spinMinimum) state_.spinValue = state_.spinMinimum;
    else if (state_.spinValue > state_.spinMaximum) state_.spinValue = state_.spinMaximum;
    Caption(std::to_string(state_.spinValue));
  }
  if (state_.onSpin) state_.onSpin(windowHandle, controlIndex, step);
}

// Returns 1 on success and 0 otherwise. Only one control can be docked; index must name an
// existing control of this window.
std::int32_t TextEditor::AttachControl(std::int32_t index, std::optional<std::int32_t> y) {
  WindowRecord* window = WindowRecordOf(windowHandle);
  if (!document_ || RegistryIndexOf(windowHandle) <= 0 || !window || index < 1 ||
      index > window->ControlCount() || state_.dockedControl != 0) {
    return 0;
  }
  const RECT& area = document_->textRect;
  // With no y, the middle of the text area is stored: top 3 and bottom 77 give 40.
  state_.dockedControlY = y ? *y : area.top + (area.bottom - area.top) / 2;
  state_.dockedControl = index;
  SyncScrollBar();
  Redraw(9);
  return 1;
}

// Moves the docked control against the right border, 2 pixels inside it.
void TextEditor::PlaceAttachedControl() {
  if (state_.dockedControl == 0 || !document_) return;
  const ControlRecord* docked = ControlRecordAt(windowHandle, state_.dockedControl);
  if (!docked) return;
  const int w = docked->rect.right - docked->rect.left;
  const int h = docked->rect.bottom - docked->rect.top;
  const RECT& area = document_->textRect;
  // A 200-wide editor with border 2 and a 20-wide control gives x = 176.
  const int x = ControlWidth() - state_.look.borderWidth - w - 2;
  // A stored y below 1 centres the control vertically in the text area.
  const int y = state_.dockedControlY >= 1 ? state_.dockedControlY
                                           : area.top + (area.bottom - area.top - h) / 2;
  RECT rect{x, y, x + w, y + h};
  // The new rectangle goes by pointer in lParam of a WM_MOVE sent to the docked control.
  SendToControl(state_.dockedControl, windowHandle, WM_MOVE, 0, reinterpret_cast<LPARAM>(&rect));
}

// Text queries.

std::int32_t TextEditor::ParagraphCount() const { return document_ ? document_->CountParagraphs() : 0; }

// -1 marks a missing paragraph, so it is distinct from a count.
std::int32_t TextEditor::ParagraphLineCount(std::int32_t p) const {
  const ParagraphRecord* para = document_ ? document_->Paragraph(p) : nullptr;
  return para ? para->LineCount() : -1;
}

std::int32_t TextEditor::LineCharCount(std::int32_t p, std::int32_t l) const {
  const ParagraphRecord* para = document_ ? document_->Paragraph(p) : nullptr;
  // Lines are 1-based; -1 for a line outside the paragraph.
  if (!para || l < 1 || l > para->LineCount()) return -1;
  return static_cast<std::int16_t>(para->lines[static_cast<std::size_t>(l - 1)].charCount);
}

Text TextEditor::ParagraphText(std::int32_t p) const {
  const ParagraphRecord* para = document_ ? document_->Paragraph(p) : nullptr;
  // A missing paragraph yields the text "-1" rather than an empty string.
  return para ? document_->Utf16ToText(para->text) : Text("-1");
}

Text TextEditor::LineText(std::int32_t p, std::int32_t l) const {
  const ParagraphRecord* para = document_ ? document_->Paragraph(p) : nullptr;
  if (!para) return {};
  if (l == 0) return document_->Utf16ToText(para->text);
  if (l < 1 || l > para->LineCount()) return {};
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  // firstChar is 1-based, hence the -1 when cutting the substring.
  if (line.charCount <= 0 || line.firstChar < 1) return {};
  return document_->Utf16ToText(para->text.substr(static_cast<std::size_t>(line.firstChar - 1),
                                                  static_cast<std::size_t>(line.charCount)));
}

void TextEditor::SetParagraphText(std::int32_t p, const Text& text) {
  if (!document_ || !document_->Paragraph(p)) return;
  document_->ReplaceParagraphText(p, document_->TextToUtf16(text));
  Refresh();
}

// Each end becomes a character index in its paragraph, and the text between them is joined with
// CRLF between paragraphs.
Text TextEditor::RangeText(const EditorSelection& range) const {
  if (!document_ || range.start.paragraph < 1 || range.end.paragraph < 1) return {};
  const EditorDocument& doc = *document_;
  const int s = doc.CharIndexAt(range.start.paragraph, range.start.line, range.start.column);
  const int e = doc.CharIndexAt(range.end.paragraph, range.end.line, range.end.column);
  return doc.Utf16ToText(CharactersBetween(range.start.paragraph, s, range.end.paragraph, e));
}

// Samples rather than scans: the first paragraph, then with 3 or more the last two and the one at
// n / 2 - 1. With 5 paragraphs indices 0, 4, 3 and 1 are checked.
std::int32_t TextEditor::HasText() const {
  if (!document_) return 0;
  const auto& paras = document_->Paragraphs();
  if (!paras[0].text.empty()) return 1;
  const std::size_t n = paras.size();
  if (n < 3) return 0;
  if (!paras[n - 1].text.empty() || !paras[n - 2].text.empty()) return 1;
  return paras[n / 2 - 1].text.empty() ? 0 : 1;
}

Text TextEditor::LastInsertedText() const { return document_ ? document_->LastInsertedText() : Text{}; }

namespace {

// Lowercases each UTF-16 unit on its own through towlower when case is ignored.
std::wstring Folded(std::wstring text, bool ignoreCase) {
  if (ignoreCase) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  }
  return text;
}

}  // namespace

// A positive position requires the match to start exactly at that 1-based character; otherwise the
// first match is taken. On success the match is selected, found is filled and 1 returned.
std::int32_t TextEditor::Find(const Text& search, bool ignoreCase, std::int32_t position,
                              FoundText* found, Text* source) {
  if (!document_ || search.empty()) return 0;
  EditorDocument& doc = *document_;
  // Characters, not bytes: a byte search can match across two double-byte characters.
  const Text joined = doc.GetText();
  // The caller gets the whole joined text, with paragraphs separated by CRLF.
  if (source) *source = joined;
  const std::wstring text = Folded(doc.TextToUtf16(joined), ignoreCase);
  const std::wstring wanted = Folded(doc.TextToUtf16(search), ignoreCase);
  std::size_t at;
  if (position > 0) {
    at = static_cast<std::size_t>(position - 1);
    // A position whose match would run past the end, or does not match there, fails with 0.
    if (at + wanted.size() > text.size() || text.compare(at, wanted.size(), wanted) != 0) return 0;
  } else {
    at = text.find(wanted);
    if (at == std::wstring::npos) return 0;
  }
  // Paragraph and index of the match's first and last characters.
  int paragraph = 1;
  std::size_t lineStart = 0;
  // Each CRLF before the match starts a new paragraph: in "ab\r\ncd", "c" is at 4, after the break
  // at 2, so paragraph 2, index 1.
  for (std::size_t i = text.find(L"\r\n"); i != std::wstring::npos && i < at;
       i = text.find(L"\r\n", i + 2)) {
    ++paragraph;
    lineStart = i + 2;
  }
  const int startIndex = static_cast<int>(at - lineStart) + 1;
  int endParagraph = paragraph;
  std::size_t endLineStart = lineStart;
  // Index of the match's last character; a CRLF before it moves the end into a later paragraph.
  const std::size_t last = at + wanted.size() - 1;
  for (std::size_t i = text.find(L"\r\n", at); i != std::wstring::npos && i < last;
       i = text.find(L"\r\n", i + 2)) {
    ++endParagraph;
    endLineStart = i + 2;
  }
  const int endIndex = static_cast<int>(last - endLineStart) + 1;
  FoundText result;
  result.start.paragraph = paragraph;
  result.end.paragraph = endParagraph;
  // Either end failing to map onto a line and column returns 0 with the selection untouched.
  if (doc.LineColumnOf(paragraph, startIndex, &result.start.line, &result.start.column) == 0 ||
      doc.LineColumnOf(endParagraph, endIndex, &result.end.line, &result.end.column) == 0) {
    return 0;
  }
  SetSelection({result.start, result.end});
  if (found) *found = result;
  return 1;
}

// Text helpers.

int CountTextLines(const Text& text) {
  int count = 0;
  // Counts CRLFs, leaving out one at the very end: "a\r\nb" and "a\r\nb\r\n" both give 1, "a"
  // gives 0.
  for (std::size_t i = text.find("\r\n"); i != Text::npos; i = text.find("\r\n", i + 2)) ++count;
  if (count > 0 && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) --count;
  return count;
}

Text LastTextLine(const Text& text) {
  Text body = text;
  // One trailing CRLF is dropped first, so "a\r\nb\r\n" yields "b"; text without a break comes
  // back whole.
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) body.resize(body.size() - 2);
  const std::size_t at = body.rfind("\r\n");
  return at == Text::npos ? body : body.substr(at + 2);
}

}  // namespace tovik
