// The editor's text area and scrolling: the scroll bar's range, following it, and bringing a
// position into view.
#include "ui/controls/text_editor.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {
// Content must exceed the visible height by more than this before scrolling is enabled.
constexpr double kTolerance = 1e-7;
}

// Rebuilds the document's text rectangle from the control size, border, padding, scroll bar, spin
// button, background image and docked control, then sets the bar's range. The bar, spin button and
// docked control are moved only the first time, as their flags record.
void TextEditor::SyncScrollBar() {
  if (!document_ || document_->Paragraphs().empty()) return;
  EditorDocument& doc = *document_;
  TextEditorFields& look = state_.look;
  const int W = ControlWidth();
  const int H = ControlHeight();
  const int content = doc.ContentBottom();
  RECT& area = doc.textRect;
  area.left = look.borderWidth + look.leftPadding + 1;
  area.top = look.borderWidth + look.topPadding + 1;
  area.bottom = H - look.borderWidth - 1;
  // For width 200, border 2, a shown 12-wide bar, left padding 3 and no spin button: 200 - 2 - 11
  // - 3 = 184.
  area.right = W - look.borderWidth - (look.scrollBarShown ? look.scrollBarWidth - 1 : 0) -
               state_.spinButtonWidth - (state_.spinButtonWidth > 0 ? 4 : 0) - look.leftPadding -
               look.rightPadding;
  if (backgroundImage_.Width() > 0) {
    // The image takes its width, at most the text height, plus 2 pixels of gap.
    area.left += std::min(backgroundImage_.Width(), static_cast<int>(area.bottom - area.top)) + 2;
  }
  if (state_.dockedControl > 0) {
    if (const ControlRecord* docked = ControlRecordAt(windowHandle, state_.dockedControl)) {
      area.right -= docked->rect.right - docked->rect.left + 2;
    }
    if (state_.dockedControlPlaced == 0) {
      state_.dockedControlPlaced = 1;
      PlaceAttachedControl();
    }
  }
  if (state_.spinButtonWidth > 0) {
    if (state_.spinButtonPlaced == 0) {
      state_.spinButtonPlaced = 1;
      spinButton_.Move({.left = area.right + 3, .top = area.top, .width = state_.spinButtonWidth,
                        .height = area.bottom - area.top});
    }
    if (spinButton_.Visible(std::nullopt) == 0) spinButton_.Visible(1);
  }
  const int height = area.bottom - area.top;
  const auto placeBar = [&] {
    if (state_.scrollBarPlaced == 0 && look.scrollBarShown) {
      state_.scrollBarPlaced = 1;
      scrollBar_.Move({.left = W - look.borderWidth - look.scrollBarWidth,
                       .top = look.borderWidth + 1, .width = look.scrollBarWidth,
                       .height = H - 2 * look.borderWidth - 2});
    }
  };
  // Content taller than the area: the range is the hidden part and the thumb scales with the
  // track. Height 100, border 2 and 15-pixel arrows give track 64; content 200 gives thumb 64 * 64
  // / 200 = 20.
  if (content - height > kTolerance) {
    placeBar();
    const int range = content - height;
    const int track = H - 2 * look.borderWidth - 2 - 2 * scrollBar_.ArrowLength();
    const int thumb = std::max(10, content > 0 ? track * track / content : 10);
    scrollBar_.SetRange({.maximum = range, .smallStep = static_cast<int>(doc.LineHeight())});
    scrollBar_.SetThumbLength(thumb);
    if (look.scrollBarShown && scrollBar_.Disabled(std::nullopt) == 1) scrollBar_.Disabled(0);
  } else {
    // Everything fits: the range collapses to 1, the view returns to the top, and a shown bar is
    // disabled.
    scrollBar_.SetRange({.maximum = 1, .position = 1});
    doc.scrollY = 0;
    if (look.scrollBarShown) {
      if (scrollBar_.Disabled(std::nullopt) == 0) scrollBar_.Disabled(1);
      placeBar();
    }
  }
}

// The bar's 1-based position maps to scrollY = position - 1. Moving down passes no argument to
// ComputeVisibleRange, moving up passes 0; direction is 1 only when moving down. The callback gets
// the received value unclamped.
void TextEditor::OnScroll(std::int32_t received) {
  if (!document_) return;
  EditorDocument& doc = *document_;
  const std::int32_t maximum = scrollBar_.Maximum();
  std::int32_t direction = 0;
  // Positions are kept within 1 to the maximum, and at least 1 when the maximum is 0.
  const std::int32_t position = std::clamp(received, 1, std::max(1, maximum));
  const TextPosition& caret = doc.caret;
  if (position - 1 > doc.scrollY) {
    doc.scrollY = position - 1;
    direction = 1;
    doc.ComputeVisibleRange();
    PlaceCaret(caret.paragraph, caret.line, caret.column);
    Redraw(9);
  } else if (position - 1 < doc.scrollY) {
    doc.scrollY = position - 1;
    doc.ComputeVisibleRange(0);
    PlaceCaret(caret.paragraph, caret.line, caret.column);
    Redraw(9);
  }
  if (state_.onScroll) state_.onScroll(windowHandle, controlIndex, received, maximum, direction);
}

// Scrolls vertically and horizontally so line l of paragraph p, column c, is inside the text area.
// Returns 1 and repaints when anything moved; needs an enabled editor and a valid line.
std::int32_t TextEditor::ScrollIntoView(std::int32_t p, std::int32_t l, std::int32_t c) {
  if (!document_ || IsDisabled() == 1) return 0;
  EditorDocument& doc = *document_;
  const ParagraphRecord* para = doc.Paragraph(p);
  if (!para || l < 1 || l > para->LineCount()) return 0;
  const RECT& area = doc.textRect;
  const RECT lr = doc.LineRect(p, l);
  std::int32_t result = 0;
  if (lr.bottom > area.bottom || lr.top < area.top) {
    std::int32_t position;
    if (lr.top < area.top) {
      // A line above the area moves the bar back by the overlap, not below 1.
      position = std::max(1, scrollBar_.Position() - static_cast<int>(area.top - lr.top));
    } else {
      const LineRecord& line = para->lines[static_cast<std::size_t>(l - 1)];
      // Content coordinates: the line's top within the whole text.
      position = doc.LineTop(p, l) + line.height - (area.bottom - area.top);
    }
    scrollBar_.Position(position);
    const int old = doc.scrollY;
    if (position - 1 != old) {
      doc.scrollY = position - 1;
      if (doc.scrollY > old) doc.ComputeVisibleRange();
      else doc.ComputeVisibleRange(0);
    }
    result = 1;
  } else {
    const ParagraphRecord& last = doc.Paragraphs().back();
    const RECT r = doc.LineRect(doc.CountParagraphs(), last.LineCount());
    // When the line is visible but blank space lies below the last line while scrolled, the view
    // moves up by that gap.
    const int gap = area.bottom - r.bottom - 2;
    if (gap > 1 && doc.scrollY > 0) {
      const std::int32_t position = std::max(1, scrollBar_.Position() - gap);
      doc.scrollY = position - 1;
      scrollBar_.Position(position);
      doc.ComputeVisibleRange(0);
      result = 1;
    }
  }
  const int xr = ColumnX(p, l, c, 1);
  const int xl = ColumnX(p, l, c, 0);
  const int areaWidth = area.right - area.left;
  if (xr > area.right) {
    // Shifts just enough to show the column's right edge, never past content width minus area
    // width, never below 0.
    doc.scrollX = std::max(0, std::min(doc.scrollX + xr - static_cast<int>(area.right) + 1,
                                       doc.contentWidth - areaWidth));
    SetHorizontalOffset(doc.scrollX + 1);
    result = 1;
  } else if (xl < area.left) {
    doc.scrollX = std::max(0, doc.scrollX - (static_cast<int>(area.left) - xl));
    SetHorizontalOffset(doc.scrollX + 1);
    result = 1;
  } else if (doc.contentWidth < areaWidth) {
    // Content narrower than the area needs no horizontal offset.
    doc.scrollX = 0;
  }
  if (result == 1) Redraw(9);
  return result;
}

// Takes a 1-based offset, clamps it to the content, and moves the caret to match.
void TextEditor::SetHorizontalOffset(std::int32_t position) {
  if (!document_) return;
  EditorDocument& doc = *document_;
  doc.scrollX = position - 1;
  const int limit = doc.contentWidth - (doc.textRect.right - doc.textRect.left);
  if (doc.scrollX > limit) doc.scrollX = limit;
  if (doc.scrollX < 0) doc.scrollX = 0;
  PlaceCaret(doc.caret.paragraph, doc.caret.line, doc.caret.column);
  Redraw(9);
}

void TextEditor::ScrollDown() { scrollBar_.ScrollByPart(1, ScrollAction::Wheel); }
void TextEditor::ScrollUp() { scrollBar_.ScrollByPart(0, ScrollAction::Wheel); }

// Position 0 only reads; otherwise quiet is handed to the bar's silent setting before it moves.
std::int32_t TextEditor::ScrollPosition(std::int32_t position, std::int32_t quiet) {
  if (position != 0) {
    scrollBar_.Silent(quiet);
    scrollBar_.Position(position);
  }
  return scrollBar_.Position();
}

ScrollInfoValues TextEditor::ScrollInfo() {
  return {scrollBar_.Maximum(), scrollBar_.Position(), scrollBar_.SmallStep(),
          scrollBar_.LargeStep(), scrollBar_.CurrentWheelStep()};
}

void TextEditor::SetScrollInfo(const ScrollRangeUpdate& update) {
  ScrollRangeUpdate full = update;
  // The minimum is never passed on, so callers cannot change it.
  full.minimum = std::nullopt;
  scrollBar_.SetRange(full);
}

VisibleRange TextEditor::Visible() const { return document_ ? document_->visible : VisibleRange{}; }

}  // namespace tovik
