// The editor's selection: hit testing, caret placing, mouse and keyboard selection, deleting,
// reading and the clipboard.
#include "services/char_counting.h"
#include "services/encoding.h"
#include "services/clipboard_text.h"
#include "ui/controls/text_editor.h"

namespace tovik {

// Maps a point to paragraph, line and column within the visible paragraphs only. Returns 0 and
// fills out on a hit, -1 when no line spans y.
std::int32_t TextEditor::PositionAt(std::int32_t x, std::int32_t y, TextPosition& out) const {
  if (!document_) return -1;
  const EditorDocument& doc = *document_;
  const VisibleRange& range = doc.visible;
  for (int h = range.firstParagraph; h >= 1 && h <= range.lastParagraph; ++h) {
    const ParagraphRecord* para = doc.Paragraph(h);
    if (!para) return -1;
    for (int j = 1; j <= para->LineCount(); ++j) {
      const RECT r = doc.LineRect(h, j);
      if (y < r.top || y > r.bottom) continue;
      const LineRecord& line = para->lines[static_cast<std::size_t>(j - 1)];
      // Right edges only grow along a line: the first column reaching x is found by halving.
      int low = 1, high = line.charCount + 1;
      while (low < high) {
        const int mid = low + (high - low) / 2;
        if (ColumnX(h, j, mid, 1) < x) {
          low = mid + 1;
        } else {
          high = mid;
        }
      }
      // A point right of every character lands at the line's end.
      int position = line.charCount;
      if (low <= line.charCount) {
        const int u = low;
        const int v = ColumnX(h, j, u, 1);
        if (v == x) {
          position = u;
        } else {
          const int w = doc.CharIndexAt(h, j, u);
          const int half =
              w > 0 ? static_cast<std::int16_t>(para->charWidths[static_cast<std::size_t>(w - 1)])
                    : 0;
          // Points in the left half of a character fall before it: right edge 50, width 10, x 44
          // gives 6 - 5 >= 0, so u - 1; x 46 gives u.
          position = ((v - x) - half / 2.0 >= -1e-7 || w <= 0) ? u - 1 : u;
        }
      }
      out = {h, j, position};
      return 0;
    }
  }
  return -1;
}

// Computes where the caret is drawn; the document's caret position is not changed. Out-of-range
// lines clamp to the first or last line, columns to the line's length.
std::int32_t TextEditor::PlaceCaret(std::int32_t p, std::int32_t l, std::int32_t c) {
  if (!document_) return 0;
  const EditorDocument& doc = *document_;
  const ParagraphRecord* para = doc.Paragraph(p);
  if (!para) return 0;
  if (l > para->LineCount()) {
    l = para->LineCount();
    c = para->lines[static_cast<std::size_t>(l - 1)].charCount;
  }
  if (l < 1) {
    l = 1;
    c = 0;
  }
  const RECT r = doc.LineRect(p, l);
  c = std::min(c, para->lines[static_cast<std::size_t>(l - 1)].charCount);
  // Column 0 of the paragraph's first line has no character to its left, so the line's left edge
  // is used.
  if (doc.CharIndexAt(p, l, c) == 0) {
    state_.caretX = static_cast<float>(std::max(r.left, doc.textRect.left));
  } else {
    state_.caretX = static_cast<float>(ColumnX(p, l, c, 1));
  }
  // The caret's top is one line height above the line's bottom. Returns the caret height.
  state_.caretY = static_cast<float>(r.bottom) - doc.LineHeight();
  state_.caretHeight = static_cast<std::int32_t>(doc.LineHeight());
  return state_.caretHeight;
}

// Strict: equal positions count as not ordered.
bool TextEditor::Ordered(const TextPosition& a, const TextPosition& b) const {
  // Whether b lies after a.
  if (b.paragraph != a.paragraph) return b.paragraph > a.paragraph;
  if (b.line != a.line) return b.line > a.line;
  return b.column > a.column;
}

// Between may push the start column one past the line's end; it then moves to column 0 of the next
// line or paragraph, or back one at the document's end.
void TextEditor::NormaliseStart() {
  EditorDocument& doc = *document_;
  TextPosition& start = doc.selection.start;
  const ParagraphRecord* para = doc.Paragraph(start.paragraph);
  if (!para || start.line < 1 || start.line > para->LineCount()) return;
  if (start.column <= para->lines[static_cast<std::size_t>(start.line - 1)].charCount) return;
  if (start.line < para->LineCount()) {
    start = {start.paragraph, start.line + 1, 0};
  } else if (start.paragraph < doc.CountParagraphs()) {
    start = {start.paragraph + 1, 1, 0};
  } else {
    start.column = std::max(0, start.column - 1);
  }
}

void TextEditor::SelectionBounds(std::int32_t* s, std::int32_t* e) const {
  // The first and last selected characters as paragraph indices. A start column of 0 names
  // the line's first character, which is one after the index the column itself gives.
  const EditorSelection& sel = document_->selection;
  *s = document_->CharIndexAt(sel.start.paragraph, sel.start.line, sel.start.column) +
       (sel.start.column == 0 ? 1 : 0);
  *e = document_->CharIndexAt(sel.end.paragraph, sel.end.line, sel.end.column);
}

// Reports start and end paragraphs with their character bounds; nothing happens without a
// callback.
void TextEditor::CallSelectionChange() {
  if (!state_.onSelectionChange) return;
  std::int32_t s = 0, e = 0;
  SelectionBounds(&s, &e);
  const EditorSelection& sel = document_->selection;
  state_.onSelectionChange(windowHandle, controlIndex, sel.start.paragraph, s, sel.end.paragraph,
                           e);
}

namespace {

// Orders the two ends; the start skips the character under the earlier position.
EditorSelection Between(const TextPosition& from, const TextPosition& to, bool toIsLater) {
  EditorSelection sel;
  if (toIsLater) {
    sel.end = to;
    sel.start = from;
    // The earlier end's column names the position after a character, so the first selected
    // character is one further: caret at column 3 starts at character 4.
    if (sel.start.column > 0) ++sel.start.column;
  } else {
    sel.start = to;
    if (sel.start.column > 0) ++sel.start.column;
    sel.end = from;
  }
  return sel;
}

bool Same(const TextPosition& a, const TextPosition& b) {
  return a.paragraph == b.paragraph && a.line == b.line && a.column == b.column;
}

}  // namespace

// Selects from the caret to the drag point; dragging back onto the caret clears the selection.
// Only the drawn caret moves to the drag point.
void TextEditor::DragSelect(const TextPosition& at) {
  if (!document_) return;
  EditorDocument& doc = *document_;
  if (Same(at, doc.caret)) {
    doc.selection = {};
    PlaceCaret(at.paragraph, at.line, at.column);
    Redraw(9);
    return;
  }
  doc.selection = Between(doc.caret, at, Ordered(doc.caret, at));
  if (doc.selection.start.paragraph <= 0 || doc.selection.start.line <= 0) {
    doc.selection = {};
    return;
  }
  NormaliseStart();
  CallSelectionChange();
  PlaceCaret(at.paragraph, at.line, at.column);
  Redraw(9);
}

// Selects from the Shift anchor to the new position, without repainting.
void TextEditor::ExtendSelection(const TextPosition& at) {
  if (!document_) return;
  EditorDocument& doc = *document_;
  // Edits since Shift went down may have left the anchor past the text.
  doc.anchor = Clamped(doc.anchor);
  if (Same(at, doc.anchor)) {
    doc.selection = {};
    return;
  }
  doc.selection = Between(doc.anchor, at, Ordered(doc.anchor, at));
  if (doc.selection.start.paragraph <= 0 || doc.selection.start.line <= 0) {
    // The anchor was never set.
    doc.selection = {};
    return;
  }
  NormaliseStart();
  CallSelectionChange();
}

// Removes the selected text and clears the selection; a redraw of 0 leaves repainting to the
// caller.
void TextEditor::DeleteSelection(std::int32_t redraw) {
  if (!document_) return;
  EditorDocument& doc = *document_;
  const EditorSelection sel = doc.selection;
  if (sel.start.paragraph <= 0 || sel.end.paragraph <= 0) return;
  doc.DeleteRange(sel.start.paragraph, sel.start.line, sel.start.column, sel.end.paragraph,
                  sel.end.line, sel.end.column);
  doc.selection = {};
  if (redraw != 0) Redraw(9);
}

std::int32_t TextEditor::ClearSelection() { return document_ ? document_->ClearSelection() : 0; }

// A document holding one empty paragraph has nothing to select.
void TextEditor::SelectAll() {
  if (!document_ || IsDisabled() == 1) return;
  EditorDocument& doc = *document_;
  const auto& paras = doc.Paragraphs();
  if (paras.size() == 1 && paras[0].text.empty()) return;
  const ParagraphRecord& last = paras.back();
  doc.selection.start = {1, 1, 1};
  doc.selection.end = {doc.CountParagraphs(), last.LineCount(), last.lines.back().charCount};
  Redraw(9);
}

// s and e are 1-based, inclusive character indices; each piece is clamped to its paragraph, and
// 0x7FFFFFFF means to the paragraph's end. Middle paragraphs are taken whole, joined by CRLF.
std::wstring TextEditor::CharactersBetween(int sp, int s, int ep, int e) const {
  const EditorDocument& doc = *document_;
  const auto piece = [&](int p, int from, int to) -> std::wstring {
    const ParagraphRecord* para = doc.Paragraph(p);
    if (!para) return {};
    from = std::max(from, 1);
    to = std::min(to, para->CharCount());
    if (to < from) return {};
    return para->text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  };
  if (sp == ep) return piece(sp, s, e);
  std::wstring units = piece(sp, s, 0x7FFFFFFF) + L"\r\n";
  for (int p = sp + 1; p < ep; ++p) units += piece(p, 1, 0x7FFFFFFF) + L"\r\n";
  return units + piece(ep, 1, e);
}

Text TextEditor::SelectedText() const {
  if (!document_) return {};
  const EditorSelection& sel = document_->selection;
  if (sel.start.paragraph <= 0 || sel.end.paragraph <= 0) return {};
  std::int32_t s = 0, e = 0;
  SelectionBounds(&s, &e);
  return document_->Utf16ToText(CharactersBetween(sel.start.paragraph, s, sel.end.paragraph, e));
}

// Tests character b of paragraph a; paragraphs strictly between the ends are wholly selected.
std::int32_t TextEditor::IsSelected(std::int32_t a, std::int32_t b) const {
  if (!document_) return 0;
  const EditorSelection& sel = document_->selection;
  if (sel.start.paragraph <= 0 || sel.end.paragraph <= 0) return 0;
  if (a < sel.start.paragraph || a > sel.end.paragraph) return 0;
  std::int32_t s = 0, e = 0;
  SelectionBounds(&s, &e);
  if (sel.start.paragraph == sel.end.paragraph) return s <= b && b <= e ? 1 : 0;
  if (a == sel.start.paragraph) return s <= b && b <= document_->CharCount(a) ? 1 : 0;
  if (a == sel.end.paragraph) return 0 <= b && b <= e ? 1 : 0;
  return 1;
}

TextPosition TextEditor::Clamped(TextPosition at) const {
  // Kept inside the document: a stored position past it would later index past a paragraph.
  const EditorDocument& doc = *document_;
  // A fully unset position stays unset rather than being pulled to the first character.
  if (at.paragraph <= 0 && at.line <= 0 && at.column <= 0) return TextPosition{};
  at.paragraph = std::clamp(at.paragraph, 1, doc.CountParagraphs());
  const ParagraphRecord& para = doc.Paragraphs()[static_cast<std::size_t>(at.paragraph - 1)];
  at.line = std::clamp(at.line, 1, para.LineCount());
  at.column = std::clamp(at.column, 0, para.lines[static_cast<std::size_t>(at.line - 1)].charCount);
  return at;
}

// Clamps both ends into the document; ignored when disabled or the document is one empty
// paragraph.
void TextEditor::SetSelection(const EditorSelection& wanted) {
  if (!document_ || IsDisabled() == 1) return;
  EditorDocument& doc = *document_;
  const auto& paras = doc.Paragraphs();
  if (paras.size() == 1 && paras[0].text.empty()) return;
  doc.selection.start = Clamped(wanted.start);
  doc.selection.end = Clamped(wanted.end);
  // Half a selection is none: no end is left behind for later edits to outrun.
  if (doc.selection.start.paragraph == 0 || doc.selection.end.paragraph == 0) doc.selection = {};
}

// Nothing is written to the clipboard without selected text.
void TextEditor::Copy() {
  const Text text = SelectedText();
  if (!text.empty()) WriteClipboardText(text);
}

void TextEditor::Cut() {
  const Text text = SelectedText();
  if (text.empty()) return;
  WriteClipboardText(text);
  // Deleting without a repaint lets the caret, the change callback and a single repaint follow.
  DeleteSelection(0);
  const TextPosition& caret = document_->caret;
  PlaceCaret(caret.paragraph, caret.line, caret.column);
  CallChange();
  Redraw(9);
}

// Pasting needs a placed caret and replaces any selection. A maxLength of 0 or less means no
// limit; otherwise the text is cut to fit. The change callback runs even when nothing was
// inserted.
void TextEditor::Paste() {
  if (!document_) return;
  EditorDocument& doc = *document_;
  if (doc.caret.paragraph <= 0 || doc.caret.line <= 0) return;
  DeleteSelection(0);
  if (doc.maxLength <= 0 || doc.HasRoomForCharacter()) {
    doc.InsertText(doc.FitToMaxLength(ReadClipboardText()));
    SyncScrollBar();
    doc.ComputeVisibleRange(0);
    PlaceCaret(doc.caret.paragraph, doc.caret.line, doc.caret.column);
    Redraw(9);
  }
  CallChange();
}

}  // namespace tovik
