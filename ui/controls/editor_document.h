// The text editor's document: its paragraphs of UTF-16 characters with their measured widths,
// their wrapped lines, the caret and selection positions, and every operation that changes or
// reads the text. It needs no window: the editor control owns one and feeds it the text area,
// the font's line height and a CharMeasurer, and hears back through EditorDocumentHooks.
//
// Positions are 1-based paragraphs and lines; a column counts the characters of its line before
// a position; a paragraph character index counts the characters of the paragraph before it.
// Coordinates are control-relative pixels before scrolling.
//
// Costs: a character is measured once, when it comes in. An edit rewraps only its paragraph, and
// of that only from the line holding the edit on (lines before it cannot change: a line's end
// depends only on the characters from its start up to the one that overflowed it). Line tops are
// kept relative to their paragraph, so moving paragraphs never touches their lines, and placing
// paragraphs stops at the first one below an edit that is already in place (an edit that keeps
// its paragraph's height moves nothing below it). A line is found in its paragraph by binary
// search. Typing one character therefore costs the same in a short text and in a long one.
// A single line keeps its advances up to an edit and adds up only those after it; drawing and
// hit tests find the characters they need in it by halving, so a line far wider than the text
// area costs what its visible part does.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/bytes.h"
#include "ui/controls/char_measurer.h"

namespace tovik {

enum class EditorInputMode : int {
  Normal = 0,
  ReadOnly = 1,
  Password = 2,  // single-line editors only
  Numeric = 3,
  Letters = 4,
};

struct LineRecord {
  std::int32_t top = 0;        // from its paragraph's top
  std::int32_t height = 0;     // the line height, truncated
  std::int32_t firstChar = 0;  // 1-based; 0 for the line of an empty paragraph
  std::int32_t lastChar = 0;
  std::int32_t charCount = 0;
  std::int32_t width = 0;      // its characters' widths added up, truncated after each addition
};

struct ParagraphRecord {
  std::int32_t top = 0;
  std::int32_t height = 0;     // its lines plus the line spacing between them
  std::wstring text;           // never holds a line break
  std::vector<float> charWidths;  // one per character of text
  // One per character: its line's widths added up through it, truncated after each addition,
  // so a column's x needs no walk along the line. Kept by wrapping.
  std::vector<std::int32_t> lineX;
  std::vector<LineRecord> lines;
  std::int32_t wrapWidth = 0;  // the text-area width its lines were made for
  int CharCount() const { return static_cast<int>(charWidths.size()); }
  int LineCount() const { return static_cast<int>(lines.size()); }
};

struct TextPosition {
  int paragraph = 0;
  int line = 0;
  int column = 0;
};

struct VisibleRange {
  int firstParagraph = 0;
  int firstLine = 0;
  int lastParagraph = 0;
  int lastLine = 0;  // always the last line of lastParagraph
};

// Selected characters: start and end columns are 1-based and inclusive (start 0: from the
// line's start). All zero: no selection.
struct EditorSelection {
  TextPosition start;
  TextPosition end;
  bool Empty() const {
    return start.paragraph == 0 && start.line == 0 && start.column == 0 && end.paragraph == 0 &&
           end.line == 0 && end.column == 0;
  }
};

struct CharPoint {
  float x = 0;
  float y = 0;
};

// What the control does when the document asks. Each may be left empty.
struct EditorDocumentHooks {
  std::function<void()> onChange;         // the user's text-changed handler
  std::function<void()> syncScrollBar;    // recompute the text area and the scroll range
  std::function<void()> clampScroll;      // after a relayout: keep the scroll inside the range
  std::function<void()> betweenParagraphs;  // while reading paragraphs: pump window messages
  std::function<bool()> isDisabled;
};

struct EditorDocumentOptions {
  bool multiLine = false;
  int alignment = 0;  // single-line: 0 left, 1 centre, 2 right
  float lineHeight = 12;
  std::uint8_t lineSpacing = 1;
  int paragraphSpacing = 0;
  EditorInputMode inputMode = EditorInputMode::Normal;
  Text passwordChar = "*";
  RECT textRect{0, 0, 100, 80};
  // Texts come in and go out through the same code page.
  unsigned codePage = CP_ACP;
};

class EditorDocument {
 public:
  // The measurer stays the caller's; null measures by the font-size rule.
  EditorDocument(CharMeasurer* measurer, const EditorDocumentOptions& options = {});

  EditorDocumentHooks hooks;

  // Layout state the control reads and sets.
  RECT textRect{};
  int scrollX = 0;
  int scrollY = 0;
  VisibleRange visible;
  int contentWidth = 0;
  TextPosition caret{1, 1, 0};
  TextPosition anchor;
  EditorSelection selection;
  Text passwordChar;

  const std::vector<ParagraphRecord>& Paragraphs() const { return paragraphs_; }
  const ParagraphRecord* Paragraph(int p) const;
  bool MultiLine() const { return multiLine_; }
  int Alignment() const { return alignment_; }
  void SetAlignment(int alignment) { alignment_ = alignment; }
  // Used from the next layout on.
  void SetSpacing(std::uint8_t line, int paragraph) {
    lineSpacing_ = line;
    paragraphSpacing_ = paragraph;
  }
  float LineHeight() const { return lineHeight_; }
  std::uint8_t LineSpacing() const { return lineSpacing_; }
  int ParagraphSpacing() const { return paragraphSpacing_; }
  EditorInputMode InputMode() const { return inputMode_; }
  const std::wstring& RawText() const { return rawText_; }
  const Text& LastInsertedText() const { return lastInsertedText_; }
  // Top of the line before scrolling, in control coordinates.
  int LineTop(int p, int l) const;
  // Bottom of the last paragraph before scrolling.
  int ContentBottom() const;

  // Layout.
  int MeasureChars(int p, std::optional<int> first = {}, std::optional<int> last = {});
  void WrapParagraph(int p);  // 0 or less: every paragraph
  int PlaceLines(std::optional<int> first = {});
  RECT LineRect(int p, int l) const;
  int CharPoints(int p, int l, std::vector<CharPoint>& points) const;
  // The points of columns first..last of the line only (1-based, clamped to the line).
  int CharPointsBetween(int p, int l, int first, int last, std::vector<CharPoint>& points) const;
  // The x after the first n characters of the line, from its start: what wrapping keeps, added
  // up only where it kept nothing.
  int LineAdvance(int p, int l, int n) const;
  // Columns *first..*last of the line whose characters come within `margin` pixels of the x
  // range [left, right] (control coordinates, scrolling applied); *first > *last when none does.
  // Found by halving the kept advances, so a long line costs what its visible part does.
  void ColumnsNear(int p, int l, int left, int right, int margin, int* first, int* last) const;
  void ComputeVisibleRange(std::optional<int> direction = {});
  int CharIndexAt(int p, int l, int column) const;
  int LineColumnOf(int p, int index, int* line, int* column) const;
  int LineCount(int p) const;
  int CountParagraphs() const { return static_cast<int>(paragraphs_.size()); }
  void Relayout();
  // A new measurer or size; the widths are measured again only when the size changes.
  void ChangeFont(float size, CharMeasurer* measurer);

  // Editing.
  int InsertText(const Text& text, std::optional<int> paragraph = {},
                 std::optional<int> index = {});
  void InsertParagraph(const std::wstring& text, std::optional<int> position = {});
  void InsertIntoParagraph(int p, int index, const std::wstring& text);
  void AppendToParagraph(const Text& text, std::optional<int> paragraph = {});
  void InsertRawText(int index, const std::wstring& text);
  void DeleteRawText(int first, int last);
  void DeleteChars(int p, int first, int last, bool relayout = true,
                   std::optional<int> startColumn = {});
  void DeleteParagraphs(int first, std::optional<int> last = {}, bool relayout = true,
                        bool join = false);
  void DeleteRange(int p1, int l1, int c1, int p2, int l2, int c2);
  void ClearText();
  // Replaces one paragraph's text; it is measured and wrapped again like any other edit.
  void ReplaceParagraphText(int p, const std::wstring& text);
  int ClearSelection();

  // The whole text as the caption: set clears and inserts (filters and handler apply).
  void SetText(const Text& text);
  Text GetText() const;
  Text TextOfParagraphs(int p, bool upTo) const;
  EditorInputMode SetInputMode(int mode);
  int CaretIndex(int* paragraph, int* index) const;
  int SetCaretIndex(int p, int index);
  int CharCount(std::optional<int> paragraph = {}) const;

  // Maximum length of typing and pasting, in characters as FullWidthLength counts them; 0: none.
  int maxLength = 0;
  // Whether one more typed character fits.
  bool HasRoomForCharacter() const;
  // The first characters of a pasted text that still fit (all when there is no maximum).
  Text FitToMaxLength(const Text& text) const;

  std::wstring TextToUtf16(const Text& text) const;
  Text Utf16ToText(const std::wstring& units) const;

 private:
  ParagraphRecord EmptyParagraph() const;
  int TruncatedLineHeight() const { return static_cast<int>(lineHeight_); }
  // Rewraps p keeping the lines that end before character `unchanged` + 1 can matter.
  void Rewrap(int p, int unchanged);
  void WrapSingleLine(ParagraphRecord& para, int unchanged);
  void WrapMultiLine(ParagraphRecord& para, int unchanged);
  void MeasureRange(ParagraphRecord& para, int first, int last);
  // Appends characters that keep no widths (a joined paragraph's) and measures them.
  void AppendMeasured(int p, const std::wstring& text);
  Text FilterForMode(const Text& text) const;
  void Sync() const;
  // The x where the line's first character is drawn, as CharPoints places it.
  int LineStartX(int p, int l) const;
  // Paragraph k's top may no longer follow paragraph k - 1 (k's predecessor changed height or
  // k is new or has a new predecessor). PlaceLines re-places at least up to the last such break
  // and stops after it at the first paragraph already in place: all below it are in place too.
  void MarkBreak(int k);
  void ParagraphsInserted(int at, int count);
  void ParagraphsErased(int first, int last);
  void ClearBreaks();

  CharMeasurer* measurer_;
  std::vector<ParagraphRecord> paragraphs_;
  bool multiLine_;
  int alignment_;
  float lineHeight_;
  std::uint8_t lineSpacing_;
  int paragraphSpacing_;
  EditorInputMode inputMode_;
  unsigned codePage_;
  int breakLow_ = 0;   // 0: no break
  int breakHigh_ = 0;
  std::wstring rawText_;
  Text lastInsertedText_;
};

}  // namespace tovik
