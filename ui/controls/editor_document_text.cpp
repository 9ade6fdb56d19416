// Reading the editor's document as text, the input modes and the caret as an index.
#include <algorithm>

#include "services/char_counting.h"
#include "services/encoding.h"
#include "ui/controls/editor_document.h"

namespace tovik {

std::wstring EditorDocument::TextToUtf16(const Text& text) const { return ToWide(text, codePage_); }

Text EditorDocument::Utf16ToText(const std::wstring& units) const {
  // Reads up to a zero unit, as a zero-terminated system text would end there.
  const std::size_t zero = units.find(L'\0');
  // For example, units L"ab\0cd" give the text "ab"; with no zero unit, the whole string is
  // converted with the document's code page.
  return FromWide(zero == std::wstring::npos ? units : units.substr(0, zero), codePage_);
}

// Numeric mode drops double-byte characters and then lower-case letters. Letters mode drops
// double-byte characters and then digits. Any other mode returns the text as given.
Text EditorDocument::FilterForMode(const Text& text) const {
  switch (inputMode_) {
    case EditorInputMode::Numeric:
      return FilterLowercaseLetters(FilterDoubleByteChars(text, false), false);
    case EditorInputMode::Letters:
      return FilterDigits(FilterDoubleByteChars(text, false), false);
    default:
      return text;
  }
}

void EditorDocument::SetText(const Text& text) {
  ClearText();
  InsertText(text);
}

Text EditorDocument::GetText() const {
  // In Password mode the text comes from rawText_, and the paragraphs are not read.
  if (inputMode_ == EditorInputMode::Password) return Utf16ToText(rawText_);
  std::size_t size = 0;
  for (const ParagraphRecord& para : paragraphs_) size += para.text.size() + 2;
  std::wstring joined;
  joined.reserve(size);
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    // Paragraphs are separated by CR LF with none after the last, so "a", "" and "b" give
    // "a\r\n\r\nb".
    if (i > 0) joined += L"\r\n";
    joined += paragraphs_[i].text;
  }
  return Utf16ToText(joined);
}

// Paragraph numbers count from 1: upTo takes paragraphs 1 through p, otherwise paragraphs p
// through the last are taken.
Text EditorDocument::TextOfParagraphs(int p, bool upTo) const {
  std::wstring joined;
  // A handler run between paragraphs may change the document: the count is read again at every
  // step and each paragraph is read only when reached.
  for (int i = 1; i <= CountParagraphs(); ++i) {
    const bool chosen = upTo ? i <= p : i >= p;
    if (upTo && !chosen) break;
    if (chosen) {
      // Every chosen paragraph from the second on gets a leading CR LF. Taking from p = 3 of four
      // paragraphs builds "\r\nC\r\nD", which the strip below turns into "C\r\nD".
      if (i >= 2) joined += L"\r\n";
      joined += paragraphs_[static_cast<std::size_t>(i - 1)].text;
    }
    // The hook runs after every paragraph visited, chosen or not; in upTo mode the loop breaks
    // before it at the first paragraph past p.
    if (hooks.betweenParagraphs) hooks.betweenParagraphs();
  }
  const Text text = Utf16ToText(joined);
  return text.compare(0, 2, "\r\n") == 0 ? text.substr(2) : text;
}

// Only modes 0 to 4 are taken, and a multi-line editor never becomes Password; either refusal
// returns the current mode. The text is read before inputMode_ changes, because GetText reads
// rawText_ only in Password mode.
EditorInputMode EditorDocument::SetInputMode(int mode) {
  if (mode < 0 || mode > 4) return inputMode_;
  const auto wanted = static_cast<EditorInputMode>(mode);
  if (multiLine_ && wanted == EditorInputMode::Password) return inputMode_;
  const Text current = GetText();
  const EditorInputMode old = inputMode_;
  inputMode_ = wanted;
  // Only entering or leaving Password re-inserts the text; a switch between two other modes leaves
  // the existing text unfiltered.
  if (wanted == EditorInputMode::Password && old != EditorInputMode::Password) {
    if (passwordChar.empty()) passwordChar.assign(1, '*');
    SetText(current);
  } else if (old == EditorInputMode::Password && wanted != EditorInputMode::Password) {
    rawText_.clear();  // the real text is now the visible one; keep no second copy of it
    SetText(current);
  }
  return inputMode_;
}

int EditorDocument::CaretIndex(int* paragraph, int* index) const {
  // Without a caret position, the outputs are left untouched and 0 is returned.
  if (caret.paragraph < 1 || caret.line < 1) return 0;
  *paragraph = caret.paragraph;
  *index = CharIndexAt(caret.paragraph, caret.line, caret.column);
  return 1;
}

int EditorDocument::SetCaretIndex(int p, int index) {
  const ParagraphRecord* para = Paragraph(p);
  if (!para) return 0;
  // An index of 50 in a 12-character paragraph becomes 12, and -3 becomes 0. An unknown paragraph
  // returns 0 with the caret unchanged.
  index = std::clamp(index, 0, para->CharCount());
  LineColumnOf(p, index, &caret.line, &caret.column);
  caret.paragraph = p;
  return 1;
}

int EditorDocument::CharCount(std::optional<int> paragraph) const {
  if (paragraph) {
    const ParagraphRecord* para = Paragraph(*paragraph);
    return para ? para->CharCount() : 0;
  }
  // Only the paragraph counts are summed; the CR LF between paragraphs is not counted.
  int total = 0;
  for (const ParagraphRecord& para : paragraphs_) total += para.CharCount();
  return total;
}

bool EditorDocument::HasRoomForCharacter() const {
  return maxLength <= 0 || FullWidthLength(GetText()) < maxLength;
}

Text EditorDocument::FitToMaxLength(const Text& text) const {
  if (maxLength <= 0) return text;
  const int used = FullWidthLength(GetText());
  if (used >= maxLength) return {};
  if (used + FullWidthLength(text) <= maxLength) return text;
  // With maxLength 10, existing text measuring 7 and a new text measuring 5, LeftCharacters(text,
  // 3) is returned.
  return LeftCharacters(text, maxLength - used);
}

}  // namespace tovik
