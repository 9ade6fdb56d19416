/*
 * Lays out the editor's paragraphs and answers geometry questions about them. Characters are
 * measured into each paragraph's charWidths. Wrapping turns those widths into LineRecords and into
 * the running advances in lineX. PlaceLines stacks paragraph tops, walking only as far as the
 * breaks kept by MarkBreak require. LineRect, LineAdvance and the point and column queries read
 * those records back with scrolling applied. ComputeVisibleRange finds the lines on screen, and
 * CharIndexAt and LineColumnOf convert between line/column positions and paragraph indices;
 * Relayout runs the chain in order: sync, rewrap, place, sync, clamp the scroll, then find the
 * visible range.
 */
#include "ui/controls/editor_document.h"

#include <algorithm>

namespace tovik {
namespace {

// Slack for float comparisons: a line exactly as wide as the area counts as not fitting, and a
// font size that differs only by rounding counts as unchanged.
constexpr float kTolerance = 1e-7f;

// Truncates toward zero; running advances are cut after each addition, so lineX and line widths
// stay integers that agree between wrapping and the queries that sum them again.
int Trunc(float value) { return static_cast<int>(value); }

}  // namespace

// Alignment applies only to single-line documents, and so does password masking, so a multi-line
// document gets left alignment and normal input whatever the options say. The document starts with
// one empty paragraph already placed, so every query has a line to answer from.
EditorDocument::EditorDocument(CharMeasurer* measurer, const EditorDocumentOptions& options)
    : textRect(options.textRect),
      passwordChar(options.passwordChar),
      measurer_(measurer),
      multiLine_(options.multiLine),
      alignment_(options.multiLine ? 0 : options.alignment),
      lineHeight_(options.lineHeight),
      lineSpacing_(options.lineSpacing),
      paragraphSpacing_(options.paragraphSpacing),
      inputMode_(options.multiLine && options.inputMode == EditorInputMode::Password
                     ? EditorInputMode::Normal
                     : options.inputMode),
      codePage_(options.codePage) {
  paragraphs_.push_back(EmptyParagraph());
  PlaceLines(1);
  ComputeVisibleRange();
}

// One line with no characters (firstChar 0) and the truncated line height, so even an empty
// paragraph has a line for the caret and for LineRect.
ParagraphRecord EditorDocument::EmptyParagraph() const {
  ParagraphRecord para;
  para.height = TruncatedLineHeight();
  para.lines.push_back(LineRecord{0, TruncatedLineHeight(), 0, 0, 0, 0});
  return para;
}

// Null for any p outside 1..CountParagraphs(); callers take that as no such paragraph and return
// their zero result.
const ParagraphRecord* EditorDocument::Paragraph(int p) const {
  if (p < 1 || p > CountParagraphs()) return nullptr;
  return &paragraphs_[static_cast<std::size_t>(p - 1)];
}

int EditorDocument::LineCount(int p) const {
  const ParagraphRecord* para = Paragraph(p);
  return para ? para->LineCount() : 0;
}

int EditorDocument::LineTop(int p, int l) const {
  const ParagraphRecord* para = Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return 0;
  // Line tops are stored relative to their paragraph, so the absolute top is the paragraph's top
  // plus the line's.
  return para->top + para->lines[static_cast<std::size_t>(l - 1)].top;
}

int EditorDocument::ContentBottom() const {
  // Needs at least one paragraph, which the constructor, DeleteParagraphs and ClearText each keep.
  const ParagraphRecord& last = paragraphs_.back();
  return last.top + last.height;
}

void EditorDocument::Sync() const {
  if (hooks.syncScrollBar) hooks.syncScrollBar();
}

// Measuring.

void EditorDocument::MeasureRange(ParagraphRecord& para, int first, int last) {
  // first and last are 1-based and clamped to the paragraph, so an out-of-range end just measures
  // less. Without a measurer a character from U+0100 up is as wide as the line height and any
  // lower one half of it: with lineHeight_ 12, 'a' measures 6.
  const int count = para.CharCount();
  first = std::max(first, 1);
  last = std::min(last, count);
  for (int i = first; i <= last; ++i) {
    const wchar_t c = para.text[static_cast<std::size_t>(i - 1)];
    float width;
    if (measurer_) {
      width = measurer_->Width(c);
    } else {
      width = c >= 0x100 ? lineHeight_ : lineHeight_ / 2;
    }
    para.charWidths[static_cast<std::size_t>(i - 1)] = width;
  }
}

// Returns 0 when the paragraph does not exist or is empty, otherwise 1; omitted bounds measure the
// whole paragraph.
int EditorDocument::MeasureChars(int p, std::optional<int> first, std::optional<int> last) {
  if (p < 1 || p > CountParagraphs()) return 0;
  ParagraphRecord& para = paragraphs_[static_cast<std::size_t>(p - 1)];
  if (para.CharCount() == 0) return 0;
  MeasureRange(para, first.value_or(1), last.value_or(para.CharCount()));
  return 1;
}

// Wrapping.

void EditorDocument::WrapParagraph(int p) {
  // A single-line document has only paragraph 1 to wrap, whatever p is, and this path skips the
  // scroll-bar sync.
  if (!multiLine_) {
    Rewrap(1, 0);
    return;
  }
  // A p past the end rewraps nothing and does not sync either.
  if (p > CountParagraphs()) return;
  if (p <= 0) {
    for (int i = 1; i <= CountParagraphs(); ++i) Rewrap(i, 0);
  } else {
    Rewrap(p, 0);
  }
  Sync();
}

void EditorDocument::Rewrap(int p, int unchanged) {
  if (p < 1 || p > CountParagraphs()) return;
  ParagraphRecord& para = paragraphs_[static_cast<std::size_t>(p - 1)];
  if (multiLine_) {
    const int height = para.height;
    WrapMultiLine(para, unchanged);
    // A height change moves every paragraph below, so p + 1 is marked for PlaceLines; an edit that
    // keeps the height marks nothing, and nothing below gets re-placed.
    if (para.height != height) MarkBreak(p + 1);
  } else if (p == 1) {
    // In a single-line document paragraphs after the first are never wrapped.
    WrapSingleLine(para, unchanged);
  }
}

void EditorDocument::WrapSingleLine(ParagraphRecord& para, int unchanged) {
  const int count = para.CharCount();
  // The advances up to the last unchanged character stand: only those after it are added up.
  int from = 0;
  int width = 0;
  // Kept advances are reused only while the old single line still covers the unchanged characters
  // and lineX holds them: with lineX {6, 12, 18} and unchanged 2, width starts at 12 and only
  // character 3 on is summed again.
  if (para.lines.size() == 1 && unchanged > 0 && unchanged <= para.lines[0].lastChar &&
      unchanged <= count && static_cast<int>(para.lineX.size()) >= unchanged) {
    from = unchanged;
    width = para.lineX[static_cast<std::size_t>(unchanged - 1)];
  }
  para.lineX.resize(static_cast<std::size_t>(count));
  for (int i = from; i < count; ++i) {
    width = Trunc(static_cast<float>(width) + para.charWidths[i]);
    para.lineX[static_cast<std::size_t>(i)] = width;
  }
  para.lines.resize(1);
  // The one line holds every character however wide; an empty paragraph gets firstChar 0, as
  // EmptyParagraph does.
  para.lines[0] = LineRecord{0, TruncatedLineHeight(), count > 0 ? 1 : 0, count, count, width};
  para.height = TruncatedLineHeight();
}

void EditorDocument::WrapMultiLine(ParagraphRecord& para, int unchanged) {
  const int count = para.CharCount();
  const int lineHeight = TruncatedLineHeight();
  // An empty paragraph gets the same single empty line as EmptyParagraph.
  if (count == 0) {
    para.lineX.clear();
    para.lines.assign(1, LineRecord{0, lineHeight, 0, 0, 0, 0});
    para.height = lineHeight;
    return;
  }
  const int available = textRect.right - textRect.left;
  const float* widths = para.charWidths.data();
  // Lines made for another width say nothing about this one.
  if (para.wrapWidth != available) unchanged = 0;
  para.wrapWidth = available;

  // Start again at the first line that reaches the changed character or was closed by it.
  std::size_t keep = 0;
  if (unchanged > 0 && !para.lines.empty() && para.lines[0].firstChar > 0) {
    const auto it = std::lower_bound(
        para.lines.begin(), para.lines.end(), unchanged,
        [](const LineRecord& line, int value) { return line.lastChar < value; });
    keep = static_cast<std::size_t>(it - para.lines.begin());
    if (keep > 0 && para.lines[keep - 1].lastChar > count) keep = 0;  // stale records
    // Kept lines need their lineX entries, which are not summed again below.
    if (keep > 0 && para.lines[keep - 1].lastChar > static_cast<int>(para.lineX.size())) keep = 0;
  }
  para.lineX.resize(static_cast<std::size_t>(count));
  // Wrapping resumes after the last kept character, below the last kept line.
  int last = keep > 0 ? para.lines[keep - 1].lastChar : 0;
  int height = keep > 0 ? para.lines[keep - 1].top + para.lines[keep - 1].height : 0;
  para.lines.resize(keep);

  // Closes a line ending at lastChar: it starts lineSpacing_ below the previous line (at 0 for the
  // first), and its advances go into lineX counted from the line's own start, so lineX restarts at
  // each line.
  auto closeLine = [&](int lastChar) {
    LineRecord line;
    line.top = para.lines.empty() ? 0 : height + lineSpacing_;
    line.height = lineHeight;
    line.firstChar = last + 1;
    line.lastChar = lastChar;
    line.charCount = lastChar - last;
    int sum = 0;
    for (int i = last; i < lastChar; ++i) {
      sum = Trunc(static_cast<float>(sum) + widths[i]);
      para.lineX[static_cast<std::size_t>(i)] = sum;
    }
    line.width = sum;
    para.lines.push_back(line);
    height = line.top + line.height;
    last = lastChar;
  };

  int c = last;
  int w = 0;
  // w is the truncated width of the open line. With available 20 and every width 6, characters 1
  // to 3 give 18 and character 4 gives 24, so 4 is taken back and the line closes at 3; character
  // 4 then opens the next line.
  while (c < count) {
    ++c;
    w = Trunc(static_cast<float>(w) + widths[c - 1]);
    if (w > available) {
      // Take characters back until the line fits; one too wide for the area stands alone.
      do {
        w = Trunc(static_cast<float>(w - Trunc(widths[c - 1])));
        --c;
        // A character that alone overflows the area is still placed, so each line takes at least
        // one character: with available 5 and a width of 6, the line is that one character.
        if (c <= last) {
          c = last + 1;
          break;
        }
      } while (w > available);
      closeLine(c);
      w = 0;
    } else if (c == count) {
      closeLine(c);
    }
  }
  // The paragraph's height is the bottom of its last line; lineSpacing_ only sits between lines.
  para.height = height;
}

int EditorDocument::PlaceLines(std::optional<int> first) {
  const int count = CountParagraphs();
  // A single line is centred vertically in the text area: with top 0, bottom 80 and line height 12
  // it sits at 34. In this case the return value is that top, not a count.
  if (!multiLine_) {
    if (count == 0) return 0;
    const int top = Trunc(static_cast<float>(textRect.top) +
                          (static_cast<float>(textRect.bottom - textRect.top) - lineHeight_) / 2);
    paragraphs_[0].top = top;
    if (!paragraphs_[0].lines.empty()) paragraphs_[0].lines[0].top = 0;
    return top;
  }
  const int from = std::max(first.value_or(1), 1);
  // With nothing to place it returns the paragraph count.
  if (from > count) return count;
  for (int p = from; p <= count; ++p) {
    ParagraphRecord& para = paragraphs_[static_cast<std::size_t>(p - 1)];
    int top = textRect.top;
    if (p > 1) {
      const ParagraphRecord& previous = paragraphs_[static_cast<std::size_t>(p - 2)];
      top = previous.top + previous.height + paragraphSpacing_;
    }
    // Past the starting paragraph and past every marked break, a paragraph already at its computed
    // top means all below it are too, so the walk stops early.
    if (p > from && p > breakHigh_ && para.top == top) break;
    para.top = top;
  }
  // Breaks are cleared only when the walk began at or before the lowest one, since it then ran
  // past every marked break.
  if (breakLow_ == 0 || from <= breakLow_) ClearBreaks();
  // Counts the paragraphs from first on, even when the walk stopped earlier.
  return count - from + 1;
}

// Breaks between placed paragraphs.

void EditorDocument::MarkBreak(int k) {
  // breakLow_ 0 means no break, so the first mark sets it; later marks only widen the range
  // between breakLow_ and breakHigh_.
  breakLow_ = breakLow_ == 0 ? k : std::min(breakLow_, k);
  breakHigh_ = std::max(breakHigh_, k);
}

void EditorDocument::ParagraphsInserted(int at, int count) {
  // Breaks at or after the insertion move down with their paragraphs; the first new paragraph and
  // the one now after the inserted block both have a new predecessor. With a break at 5, inserting
  // 2 at 3 moves it to 7 and marks 3 and 5.
  if (breakLow_ >= at) breakLow_ += count;
  if (breakHigh_ >= at) breakHigh_ += count;
  MarkBreak(at);
  MarkBreak(at + count);
}

void EditorDocument::ParagraphsErased(int first, int last) {
  const int count = last - first + 1;
  auto shift = [&](int& k) {
    // Breaks after the erased range move up by its size, and breaks inside it fall onto first,
    // which now follows paragraph first - 1: erasing 3..4 moves a break at 6 to 4 and one at 4 to
    // 3.
    if (k > last) {
      k -= count;
    } else if (k >= first) {
      k = first;
    }
  };
  shift(breakLow_);
  shift(breakHigh_);
  MarkBreak(first);
}

void EditorDocument::ClearBreaks() {
  breakLow_ = 0;
  breakHigh_ = 0;
}

// Geometry.

RECT EditorDocument::LineRect(int p, int l) const {
  RECT rect{0, 0, 0, 0};
  const ParagraphRecord* para = Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return rect;
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  const int width = line.width;
  const int area = textRect.right - textRect.left;
  // Right and centre alignment apply only to a single line narrower than the area; a wider line is
  // laid from the left and scrolled like a multi-line one.
  const bool fits = static_cast<float>(width) < static_cast<float>(area) - kTolerance;
  if (!multiLine_ && alignment_ == 2 && fits) {
    rect.left = textRect.right - width;
  } else if (!multiLine_ && alignment_ == 1 && fits) {
    // Left 0, right 100 and width 40 give a left of 30.
    rect.left = Trunc(static_cast<float>(textRect.left) + static_cast<float>(area - width) / 2);
  } else {
    rect.left = textRect.left - scrollX;
  }
  rect.right = rect.left + width;
  // The rectangle is raised by scrollY and one more pixel; its bottom is that top plus the line
  // height.
  rect.top = para->top + line.top - scrollY - 1;
  rect.bottom = rect.top + line.height;
  return rect;
}

int EditorDocument::LineStartX(int p, int l) const {
  const RECT rect = LineRect(p, l);
  const int x0 = multiLine_ ? textRect.left : std::max<int>(rect.left, textRect.left);
  return x0 - scrollX;
}

int EditorDocument::LineAdvance(int p, int l, int n) const {
  const ParagraphRecord* para = Paragraph(p);
  if (!para || l < 1 || l > para->LineCount() || n <= 0) return 0;
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  if (line.firstChar < 1) return 0;
  // The count is limited to the line and to the paragraph's characters, so n past the line gives
  // the whole line's width. Kept lineX answers directly; otherwise widths are summed from the
  // line's start with the same truncation.
  const int k = std::min(line.firstChar + n - 1, std::min(line.lastChar, para->CharCount()));
  if (k < line.firstChar) return 0;
  if (k <= static_cast<int>(para->lineX.size())) return para->lineX[static_cast<std::size_t>(k - 1)];
  int x = 0;
  for (int i = line.firstChar; i <= k; ++i) {
    x = Trunc(static_cast<float>(x) + para->charWidths[static_cast<std::size_t>(i - 1)]);
  }
  return x;
}

int EditorDocument::CharPoints(int p, int l, std::vector<CharPoint>& points) const {
  const ParagraphRecord* para = Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return 0;
  return CharPointsBetween(p, l, 1, para->lines[static_cast<std::size_t>(l - 1)].charCount,
                           points);
}

int EditorDocument::CharPointsBetween(int p, int l, int first, int last,
                                      std::vector<CharPoint>& points) const {
  const ParagraphRecord* para = Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return 0;
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  // A line of an empty paragraph adds no points but still reports success.
  if (line.firstChar < 1) return 1;
  first = std::max(first, 1);
  // last is clamped to the line and to the characters the paragraph still holds.
  last = std::min({last, line.charCount, para->CharCount() - line.firstChar + 1});
  const RECT rect = LineRect(p, l);
  const float y = static_cast<float>(rect.bottom - 1);
  const int start = LineStartX(p, l);
  // Each point is the left edge of its column on the line's bottom pixel row: start plus the
  // advance of the columns before it.
  int offset = LineAdvance(p, l, first - 1);
  for (int c = first; c <= last; ++c) {
    points.push_back({static_cast<float>(start + offset), y});
    const int k = line.firstChar + c - 1;
    offset = k <= static_cast<int>(para->lineX.size())
                 ? para->lineX[static_cast<std::size_t>(k - 1)]
                 : Trunc(static_cast<float>(offset) + para->charWidths[static_cast<std::size_t>(k - 1)]);
  }
  return 1;
}

void EditorDocument::ColumnsNear(int p, int l, int left, int right, int margin, int* first,
                                 int* last) const {
  *first = 1;
  *last = 0;
  const ParagraphRecord* para = Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return;
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  if (line.firstChar < 1) return;
  const int count = std::min(line.charCount, para->CharCount() - line.firstChar + 1);
  *last = count;
  // Without kept advances halving would add up the line at every step: take it whole.
  if (line.firstChar + count - 1 > static_cast<int>(para->lineX.size())) return;
  const int start = LineStartX(p, l);
  // Advances only grow along a line. The first column whose right edge reaches the range...
  int low = 1, high = count + 1;
  // With start 0, widths 10, count 10, left 25, right 45 and margin 0, this search gives column 3
  // (right edge 30 is the first at or past 25), and the next gives column 5 (left edge 40 is
  // within 45, while column 6 starts at 50).
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (start + LineAdvance(p, l, mid) < left - margin) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  *first = low;
  // ...and the last whose left edge is not past it.
  low = 0;
  // low stays 0 when even column 1 starts past the range, giving *first > *last.
  high = count;
  while (low < high) {
    const int mid = low + (high - low + 1) / 2;
    if (start + LineAdvance(p, l, mid - 1) <= right + margin) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  *last = low;
}

void EditorDocument::ComputeVisibleRange(std::optional<int> direction) {
  // contentWidth is rebuilt from the lines visited here only.
  contentWidth = 0;
  const int count = CountParagraphs();
  int& fp = visible.firstParagraph;
  int& fl = visible.firstLine;
  // A first paragraph past the end, as after deleting paragraphs, is pulled back to the last
  // paragraph's last line.
  if (fp > count) {
    fp = count;
    fl = LineCount(count);
  }
  int step;
  if (fp < 1 || fl < 1) {
    fp = 1;
    fl = 1;
    step = 1;
  } else {
    step = direction.value_or(1) != 0 ? 1 : -1;
  }

  RECT r = LineRect(fp, fl);
  auto takeFirst = [&] {
    r = LineRect(fp, fl);
    if (r.right > contentWidth) contentWidth = r.right - r.left;
  };
  takeFirst();
  if (step == 1) {
    // Forward: skip lines whose bottom lies above the area's top; running out of lines settles on
    // the last paragraph's first line.
    while (r.bottom < textRect.top) {
      if (fl < LineCount(fp)) {
        ++fl;
      } else if (fp < count) {
        ++fp;
        fl = 1;
      } else {
        fl = 1;
        break;
      }
      takeFirst();
    }
  } else {
    // Backward: climb while the line still starts below the area's top; at paragraph 1 it settles
    // on that paragraph's last line.
    while (r.top > textRect.top) {
      if (fl > 1) {
        --fl;
      } else if (fp > 1) {
        --fp;
        fl = LineCount(fp);
      } else {
        fl = LineCount(1);
        break;
      }
      takeFirst();
    }
  }

  fp = std::min(fp, count);
  if (fp < 1) {
    visible = VisibleRange{};
    return;
  }
  fl = std::clamp(fl, 1, std::max(LineCount(fp), 1));

  int lp = fp;
  int ll = fl;
  auto lastOfDocument = [&] {
    visible.lastParagraph = count;
    visible.lastLine = LineCount(count);
  };
  // Steps one line down across paragraph boundaries and reports false at the document's last line.
  auto next = [&] {
    if (ll < LineCount(lp)) {
      ++ll;
      return true;
    }
    if (lp < count) {
      ++lp;
      ll = 1;
      return true;
    }
    return false;
  };
  if (!next()) {
    lastOfDocument();
    return;
  }
  auto takeLast = [&] {
    r = LineRect(lp, ll);
    if (static_cast<float>(r.right - r.left) > static_cast<float>(contentWidth) + kTolerance) {
      contentWidth = r.right - r.left;
    }
  };
  takeLast();
  // Lines are taken while they end inside the area; the first that crosses the bottom is the last
  // visible one.
  while (r.bottom <= textRect.bottom) {
    if (!next()) {
      lastOfDocument();
      return;
    }
    takeLast();
  }
  visible.lastParagraph = std::min(lp, count);
  // The range always ends on the last line of a paragraph, even one only partly inside the area.
  visible.lastLine = LineCount(visible.lastParagraph);
  // Content no wider than the area needs no horizontal scroll, so the scroll is reset.
  if (static_cast<float>(contentWidth) <=
      static_cast<float>(textRect.right - textRect.left) + kTolerance) {
    scrollX = 0;
  }
}

// Index conversions.

int EditorDocument::CharIndexAt(int p, int l, int column) const {
  const ParagraphRecord* para = Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return -1;
  const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
  // Column 0 gives the count of characters before the line: a line starting at character 11 maps
  // column 3 to 13 and column 0 to 10. In an empty paragraph the column is the index. Results are
  // clamped to 0..CharCount().
  const int index = line.firstChar > 0 ? line.firstChar + column - 1 : column;
  return std::clamp(index, 0, para->CharCount());
}

int EditorDocument::LineColumnOf(int p, int index, int* line, int* column) const {
  const ParagraphRecord* para = Paragraph(p);
  if (!para) return 0;
  index = std::min(index, para->CharCount());
  const auto& lines = para->lines;
  // The first line whose last character is at or after the index: at a line boundary the
  // earlier line's end.
  const auto it = std::lower_bound(lines.begin(), lines.end(), index,
                                   [](const LineRecord& r, int value) { return r.lastChar < value; });
  if (it != lines.end() && it->firstChar <= index && index <= it->lastChar) {
    *line = static_cast<int>(it - lines.begin()) + 1;
    *column = it->firstChar > 0 ? index - it->firstChar + 1 : index;
    return 1;
  }
  *line = 1;
  *column = 0;
  return 0;
}

// Whole relayout.

void EditorDocument::Relayout() {
  // The caret is saved as a paragraph index before rewrapping, since its line and column lose
  // meaning once lines move.
  const int index = caret.paragraph > 0 ? CharIndexAt(caret.paragraph, caret.line, caret.column) : 0;
  // Syncing first lets the control recompute the text area, whose width the rewrap below uses.
  Sync();
  for (int p = 1; p <= CountParagraphs(); ++p) Rewrap(p, 0);
  PlaceLines(1);
  // Synced again so the scroll range follows the new content height before clampScroll and the
  // backward visible-range walk.
  Sync();
  if (hooks.clampScroll) hooks.clampScroll();
  ComputeVisibleRange(0);
  if (caret.paragraph > 0) {
    caret.paragraph = std::min(caret.paragraph, CountParagraphs());
    LineColumnOf(caret.paragraph, index, &caret.line, &caret.column);
  }
}

void EditorDocument::ChangeFont(float size, CharMeasurer* measurer) {
  // The size test uses kTolerance, so a float that differs only by rounding keeps the stored
  // widths; Relayout runs in every case.
  const bool resized = size - lineHeight_ > kTolerance || lineHeight_ - size > kTolerance;
  measurer_ = measurer;
  lineHeight_ = size;
  if (resized) {
    for (int p = 1; p <= CountParagraphs(); ++p) MeasureChars(p);
  }
  Relayout();
}

}  // namespace tovik
