// Inserting and deleting text in the editor's document.
#include <algorithm>

#include "ui/controls/editor_document.h"

namespace tovik {
namespace {

std::size_t At(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

// CR LF, a lone CR and a lone LF all end a line: each becomes CR LF, the only break the
// document splits at.
Text NormalizeBreaks(const Text& text) {
  Text out;
  out.reserve(text.size());
  // A CR, a LF and CR LF each become one CR LF; the LF after a CR is consumed so that CR LF stays
  // one break and not two.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<Text> SplitAtBreaks(const Text& text) {
  std::vector<Text> pieces;
  // n breaks give n + 1 pieces, so a trailing break yields an empty last piece, which becomes an
  // empty paragraph; an empty text yields none.
  if (text.empty()) return pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find("\r\n", from);
    if (at == Text::npos) {
      pieces.push_back(text.substr(from));
      return pieces;
    }
    pieces.push_back(text.substr(from, at - from));
    from = at + 2;
  }
}

// A paragraph never holds a line break.
std::wstring WithoutBreaks(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c != L'\r' && c != L'\n') out += c;
  }
  return out;
}

Text RemoveBreaks(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

}  // namespace

int EditorDocument::InsertText(const Text& text, std::optional<int> paragraph,
                               std::optional<int> index) {
  // Recorded before any check, so it holds the text even when the insertion is refused.
  lastInsertedText_ = text;
  const int p = paragraph.value_or(caret.paragraph);
  if (p < 1 || p > CountParagraphs()) return 0;
  int i;
  // Without a paragraph the caret's position is turned into a paragraph index; with one, index
  // defaults to 0, the paragraph's start.
  if (!paragraph) {
    i = std::max(CharIndexAt(caret.paragraph, caret.line, caret.column), 0);
  } else {
    i = index.value_or(0);
  }
  const int count = paragraphs_[At(p)].CharCount();
  // An index one past the end is accepted and clamped to the end; anything further refuses the
  // insertion.
  if (i < 0 || i > count + 1) return 0;
  i = std::min(i, count);

  const Text filtered = NormalizeBreaks(FilterForMode(text));
  std::vector<std::wstring> pieces;
  if (multiLine_) {
    for (const Text& piece : SplitAtBreaks(filtered)) pieces.push_back(TextToUtf16(piece));
  } else {
    // A single-line document drops every break instead of splitting.
    std::wstring piece = TextToUtf16(RemoveBreaks(filtered));
    if (inputMode_ == EditorInputMode::Password) {
      // In password mode the real characters go into rawText_ at the same index, and the paragraph
      // gets one copy of passwordChar per inserted UTF-16 unit.
      InsertRawText(i, piece);
      const std::wstring mask = TextToUtf16(passwordChar);
      std::wstring masked;
      masked.reserve(mask.size() * piece.size());
      for (std::size_t k = 0; k < piece.size(); ++k) masked += mask;
      piece = std::move(masked);
    }
    // An empty single-line insertion changes nothing and skips the change handler.
    if (piece.empty()) return 0;
    pieces.push_back(std::move(piece));
  }

  const std::size_t n = pieces.size();
  std::wstring tailText;
  std::vector<float> tailWidths;
  // Several pieces split paragraph p at i: the tail and its measured widths are set aside, so they
  // are not measured again, and p is rewrapped keeping its first i characters.
  if (n > 1) {
    ParagraphRecord& para = paragraphs_[At(p)];
    tailText = para.text.substr(static_cast<std::size_t>(i));
    tailWidths.assign(para.charWidths.begin() + i, para.charWidths.end());
    para.text.resize(static_cast<std::size_t>(i));
    para.charWidths.resize(static_cast<std::size_t>(i));
    Rewrap(p, i);
  }
  if (n >= 1) {
    // The first piece goes at i, the end of p's head.
    InsertIntoParagraph(p, i, pieces[0]);
    i += static_cast<int>(pieces[0].size());
  }
  for (std::size_t k = 2; k <= n; ++k) {
    const int at = p + static_cast<int>(k) - 1;
    InsertParagraph(pieces[k - 1], at);
    // The last new paragraph gets the tail back with its widths and is rewrapped only after its
    // own text; the caret index becomes the end of that piece, before the tail. Text abXY with i 2
    // and pieces 1, 2, 3 gives ab1, 2 and 3XY, caret at index 1 of the third.
    if (k == n) {
      ParagraphRecord& last = paragraphs_[At(at)];
      const int before = last.CharCount();
      last.text += tailText;
      last.charWidths.insert(last.charWidths.end(), tailWidths.begin(), tailWidths.end());
      Rewrap(at, before);
      i = static_cast<int>(pieces[k - 1].size());
    }
  }
  PlaceLines(p);
  // The caret moves only when the insertion was made at the caret; an explicit position leaves it
  // where it was.
  if (!paragraph && !index) {
    if (n > 1) caret.paragraph = p + static_cast<int>(n) - 1;
    LineColumnOf(caret.paragraph, i, &caret.line, &caret.column);
  }
  Sync();
  ComputeVisibleRange(0);
  if (hooks.onChange) hooks.onChange();
  return 1;
}

void EditorDocument::InsertParagraph(const std::wstring& text, std::optional<int> position) {
  const int count = CountParagraphs();
  int at = count + 1;
  // position is clamped to 1..count + 1; none appends.
  if (position) at = *position <= 0 ? 1 : std::min(*position, count + 1);
  ParagraphRecord para = EmptyParagraph();
  para.text = WithoutBreaks(text);
  // Widths start at 0 and are measured right away; MeasureChars skips an empty paragraph.
  para.charWidths.assign(para.text.size(), 0.0f);
  paragraphs_.insert(paragraphs_.begin() + (at - 1), std::move(para));
  // Marks breaks so the next PlaceLines re-places the new paragraph and the one after it; placing
  // is left to the caller.
  ParagraphsInserted(at, 1);
  MeasureChars(at);
  Rewrap(at, 0);
}

void EditorDocument::InsertIntoParagraph(int p, int index, const std::wstring& text) {
  if (p < 1 || p > CountParagraphs()) return;
  ParagraphRecord& para = paragraphs_[At(p)];
  const int at = std::clamp(index, 0, para.CharCount());
  para.text.insert(static_cast<std::size_t>(at), text);
  // Only the inserted characters are measured, and wrapping keeps the lines ending before
  // character at + 1.
  para.charWidths.insert(para.charWidths.begin() + at, text.size(), 0.0f);
  if (!text.empty()) MeasureRange(para, at + 1, at + static_cast<int>(text.size()));
  Rewrap(p, at);
}

void EditorDocument::AppendMeasured(int p, const std::wstring& text) {
  ParagraphRecord& into = paragraphs_[At(p)];
  const int before = into.CharCount();
  into.text += text;
  into.charWidths.insert(into.charWidths.end(), text.size(), 0.0f);
  MeasureRange(into, before + 1, into.CharCount());
  Rewrap(p, before);
}

void EditorDocument::AppendToParagraph(const Text& text, std::optional<int> paragraph) {
  const int p = paragraph.value_or(CountParagraphs());
  if (p < 1 || p > CountParagraphs()) return;
  // Goes through InsertText, so filtering, the password raw text and the change handler all apply;
  // the default is the last paragraph.
  InsertText(text, p, paragraphs_[At(p)].CharCount());
}

void EditorDocument::InsertRawText(int index, const std::wstring& text) {
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(rawText_.size())));
  rawText_.insert(at, text);
}

void EditorDocument::DeleteRawText(int first, int last) {
  const int size = static_cast<int>(rawText_.size());
  // first and last are 1-based and inclusive, clamped to rawText_; an empty range erases nothing.
  first = std::max(first, 1);
  last = std::min(last, size);
  if (first > last) return;
  rawText_.erase(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

void EditorDocument::DeleteChars(int p, int first, int last, bool relayout,
                                 std::optional<int> startColumn) {
  if (p < 1 || p > CountParagraphs()) return;
  ParagraphRecord& para = paragraphs_[At(p)];
  const int count = para.CharCount();
  if (first > count || last > count) return;
  // first and last are 1-based character numbers. A start column of 0 means first came from
  // CharIndexAt at the line's start, where it counts the characters before it, so deletion begins
  // one later: a line starting at 11 gives first 10 and deletes from 11.
  int from = startColumn && *startColumn == 0 ? first + 1 : first;
  int unchanged = 0;
  if (from <= last) {
    from = std::max(from, 1);
    if (from <= last) {
      para.text.erase(At(from), static_cast<std::size_t>(last - from + 1));
      para.charWidths.erase(para.charWidths.begin() + (from - 1), para.charWidths.begin() + last);
    }
    // Everything before from is untouched, so wrapping can keep those lines; when nothing is
    // deleted, unchanged stays 0 and the paragraph rewraps whole.
    unchanged = from - 1;
  }
  Rewrap(p, unchanged);
  // Without relayout the caller places lines and syncs once all its deletions are done.
  if (relayout) {
    PlaceLines(p);
    Sync();
    ComputeVisibleRange();
  }
}

void EditorDocument::DeleteParagraphs(int first, std::optional<int> last, bool relayout,
                                      bool join) {
  const int count = CountParagraphs();
  // The last remaining paragraph is never deleted.
  if (first < 1 || first > count || count == 1) return;
  // An end past the document stops at its last paragraph.
  const int end = std::min(std::max(last.value_or(first), first), count);
  const bool joined = join && first > 1;
  // Joining appends the last deleted paragraph's text to the paragraph before the range; it is
  // copied because the erase below destroys it.
  if (joined) AppendMeasured(first - 1, std::wstring(paragraphs_[At(end)].text));
  paragraphs_.erase(paragraphs_.begin() + (first - 1), paragraphs_.begin() + end);
  ParagraphsErased(first, end);
  // Erasing every paragraph leaves one empty paragraph, marked so that it gets placed.
  if (paragraphs_.empty()) {
    paragraphs_.push_back(EmptyParagraph());
    MarkBreak(1);
  }
  if (relayout) PlaceLines(std::clamp(joined ? first - 1 : first, 1, CountParagraphs()));
}

void EditorDocument::DeleteRange(int p1, int l1, int c1, int p2, int l2, int c2) {
  if ((hooks.isDisabled && hooks.isDisabled()) || p1 < 1 || l1 < 1) return;
  const int count = CountParagraphs();
  if (p1 > count) return;
  // An end in an earlier paragraph is moved to the start's paragraph, and its line and column to
  // the start's when they come earlier too.
  if (p2 < p1) {
    p2 = p1;
    if (l2 < l1) {
      l2 = l1;
      if (c2 < c1) c2 = c1;
    }
  }
  int i1 = CharIndexAt(p1, l1, c1);
  if (i1 < 0) return;
  int i2;
  if (p2 > count) {
    // An end past the document is the document's end.
    p2 = count;
    i2 = paragraphs_[At(p2)].CharCount();
  } else {
    i2 = CharIndexAt(p2, l2, c2);
    // A missing end line deletes to the paragraph's end.
    if (i2 < 0) i2 = paragraphs_[At(p2)].CharCount();
  }
  // The caret lands where the first deleted character was. A start column of 0 names the line's
  // start, whose index is already the count of the characters before it.
  const int caretIndex = c1 == 0 ? i1 : i1 - 1;

  // Column 3 on a line starting at 11 gives i1 13 and caret index 12. Within one paragraph, the
  // raw text of a password field loses the same 1-based characters as the visible text.
  if (p1 == p2) {
    if (inputMode_ == EditorInputMode::Password) DeleteRawText(c1 == 0 ? i1 + 1 : i1, i2);
    DeleteChars(p1, i1, i2, true, c1);
    caret.paragraph = p1;
    LineColumnOf(p1, caretIndex, &caret.line, &caret.column);
  } else {
    // Across paragraphs, p1 loses everything from i1 and p2 everything through i2; paragraphs p1 +
    // 1 through p2 are removed, and what remained of p2 is appended to p1 and measured again.
    if (!paragraphs_[At(p1)].text.empty()) {
      DeleteChars(p1, i1, paragraphs_[At(p1)].CharCount(), false, c1);
    }
    std::wstring tailText;
    if (!paragraphs_[At(p2)].text.empty()) {
      DeleteChars(p2, 1, i2, false);
      tailText = paragraphs_[At(p2)].text;
    }
    // Placing waits until after the append, so PlaceLines(p1) below sees p1's final height.
    DeleteParagraphs(p1 + 1, p2, false, false);
    if (!tailText.empty()) AppendMeasured(p1, tailText);
    caret.paragraph = std::min(p1, CountParagraphs());
    LineColumnOf(caret.paragraph, caretIndex, &caret.line, &caret.column);
    PlaceLines(p1);
  }
  Sync();
  ComputeVisibleRange(0);
  if (hooks.onChange) hooks.onChange();
}

void EditorDocument::ClearText() {
  ClearSelection();
  if (inputMode_ == EditorInputMode::Password) rawText_.clear();
  caret = TextPosition{1, 1, 0};
  paragraphs_.assign(1, EmptyParagraph());
  // Every top is re-placed from paragraph 1, so no break needs to stay marked.
  ClearBreaks();
  PlaceLines(1);
  Sync();
}

void EditorDocument::ReplaceParagraphText(int p, const std::wstring& text) {
  if (p < 1 || p > CountParagraphs()) return;
  ParagraphRecord& para = paragraphs_[At(p)];
  para.text = WithoutBreaks(text);
  para.charWidths.assign(para.text.size(), 0.0f);
  MeasureChars(p);
  Rewrap(p, 0);
  PlaceLines(p);
  // The caret may have stood past the new end.
  if (caret.paragraph == p) {
    // The old line may no longer exist, so it is capped at the new line count; CharIndexAt then
    // clamps the column's index to the new text.
    const int index = CharIndexAt(p, std::min(caret.line, para.LineCount()), caret.column);
    LineColumnOf(p, std::max(index, 0), &caret.line, &caret.column);
  }
  Sync();
  ComputeVisibleRange(0);
}

int EditorDocument::ClearSelection() {
  // Returns 1 when a selection was cleared, 0 when there was none.
  if (selection.Empty()) return 0;
  selection = EditorSelection{};
  return 1;
}

}  // namespace tovik
