// Every operation of the text editor called through its stub, in its word form: the editor's
// own and its document's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "services/clipboard_text.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/ui/dib_pixels.h"
#include "tests/ui/controls/stub_calls.h"
#include "tests/ui/controls/test_control.h"
#include "ui/controls/text_editor.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// Distinct functions whose addresses the handler cases compare with the editor's stored handlers;
// only the key filter returns 1.
LRESULT CALLBACK OnChange(HWND, INT_PTR) { return 0; }
LRESULT CALLBACK OnSelection(HWND, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR) { return 0; }
LRESULT CALLBACK OnKeyFilter(HWND, INT_PTR, INT_PTR) { return 1; }
LRESULT CALLBACK OnStep(HWND, INT_PTR, INT_PTR) { return 0; }
LRESULT CALLBACK OnWheel(HWND, INT_PTR, INT_PTR, INT_PTR, INT_PTR) { return 0; }
LRESULT CALLBACK OnScrolled(HWND, INT_PTR, INT_PTR, INT_PTR, INT_PTR) { return 0; }

// Hears the drag hook the library leaves to derived classes.
class HookedEditor : public TextEditor {
 public:
  // Records the coordinates so the MouseMoveHook case can check that 7 and 8 reached the override;
  // both fields start at 0, so the check cannot pass without the call.
  void MouseMoveHook(std::int32_t x, std::int32_t y) override {
    hookX = x;
    hookY = y;
  }
  std::int32_t hookX = 0, hookY = 0;
};

// The fourth paragraph wraps into several lines.
Text Paragraphs(int count) {
  // Paragraphs 1 to 4 are fixed and each later one holds its own number, so Paragraphs(12) gives
  // twelve paragraphs, the last being "12".
  Text text = "abc\r\ndefgh\r\nij\r\nthe fourth paragraph is long enough to wrap";
  for (int p = 5; p <= count; ++p) text += "\r\n" + std::to_string(p);
  return text;
}

// Copies the wide string's raw bytes with no terminator; with the two-byte wchar_t of Windows,
// L"abc" becomes 6 bytes.
Bytes WideBytes(const std::wstring& text) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return Bytes(data, data + text.size() * sizeof(wchar_t));
}

// Compares all three coordinates of a position.
bool Is(const TextPosition& at, int p, int l, int c) {
  return at.paragraph == p && at.line == l && at.column == c;
}

class TextEditorStubTest : public ControlTest {
 protected:
  // The stub helpers take slots as plain integers.
  static std::int32_t Slot(TextEditorSlot s) { return static_cast<std::int32_t>(s); }
  // Multi-line, 120 x 100 at (10, 10), twelve paragraphs: taller than its text area.
  void Make() {
    ASSERT_GT(editor.Create(window, {.left = 10, .top = 10, .width = 120, .height = 100,
                                     .text = Paragraphs(12), .multiLine = true}),
              0);
    // Focus is given through TakeFocus and also by delivering WM_SETFOCUS to the control's
    // handler, so the editor starts each test as the focused control.
    editor.TakeFocus(0);
    SendToControl(editor.ControlIndex(), window, WM_SETFOCUS, 0, 0);
  }
  void SetUp() override {
    ControlTest::SetUp();
    // All keys up, so a Shift or Ctrl left down by an earlier test cannot change what a key case
    // does.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
  }
  void TearDown() override {
    // The editor's state is cleared before the base class's teardown runs.
    editor.ClearState();
    ControlTest::TearDown();
  }
  EditorDocument& Doc() { return *editor.Document(); }
  const TextEditorState& State() { return editor.EditorState(); }
  std::uint32_t BufferAt(int x, int y) {
    // Reads one pixel of the control's back buffer; the cases look only at its top byte.
    return DibView(RecordOf(editor.ControlIndex()).bufferDc).At(x, y);
  }
  void BlackenBuffer() {
    // Zeroes the whole 120 x 100 buffer, top byte included, so a non-zero top byte afterwards
    // means something was drawn there.
    PatBlt(RecordOf(editor.ControlIndex()).bufferDc, 0, 0, 120, 100, BLACKNESS);
  }

  HookedEditor editor;
};

// The text editor's one operation without a stub: Create takes 33 words, past a stub's 31.
std::vector<std::int32_t> Unbound() { return {static_cast<std::int32_t>(TextEditorSlot::Create)}; }

TEST_F(TextEditorStubTest, EveryOperationButCreateWorksThroughItsStub) {
  using S = TextEditorSlot;
  Make();
  TestControl docked;
  // A plain control for AttachControl to dock; its index is that case's first argument word.
  const std::int32_t dockedIndex = docked.Create(window, {.left = 200, .top = 200, .width = 20,
                                                          .height = 14});
  ASSERT_GT(dockedIndex, 0);
  TextEditor line;  // single-line: the spin mode is its alone
  ASSERT_GT(line.Create(window, {.left = 10, .top = 150, .width = 100, .height = 24}), 0);
  // The text area as created, kept so the Relayout case can restore it after WrapParagraph narrows
  // it and PlaceLines moves its top down by 7.
  const RECT area = Doc().textRect;
  const RECT second = Doc().LineRect(2, 1);
  // The right edge of character 3 of paragraph 2; PositionAt at this x and the middle of the
  // line's rectangle must answer column 3.
  const int thirdRight = editor.ColumnX(2, 1, 3, 1);
  // Both line-count slots must answer this; at least two lines shows that paragraph 4 wraps.
  const int fourthLines = Doc().LineCount(4);
  ASSERT_GE(fourthLines, 2);
  // Written through by the position, width, line/column and caret-index cases; the LineColumnOf
  // and CaretIndex cases zero them first, so a value left by an earlier case cannot pass.
  std::int32_t outParagraph = 0, outLine = 0, outColumn = 0, outWidth = 0;
  // Captured by the NoOpHook case just before its call, so its check shows the call left the text
  // alone.
  Text before;

  // Cases run in list order on this one editor, each starting from what the earlier ones left, so
  // moving or removing one changes what later checks see. A case gives the slot, a description,
  // the argument words, the expected return or kAnyResult, and a check run after the call. An
  // optional step runs before the call, as with the narrowed textRect before WrapParagraph, and an
  // optional check reads the returned word. For example, Home leaves the caret at {1,1,0}, so
  // OnChar's x makes paragraph 1 "xabc", and the selection cases count characters in that text.
  const std::vector<StubCase> cases = {
      // Hit testing and the document's geometry, before anything moves.
      {Slot(S::PositionAt), "the position under a point",
       {thirdRight, (second.top + second.bottom) / 2, StubWord(&outParagraph),
        StubWord(&outLine), StubWord(&outColumn)},
       0, [&] { return outParagraph == 2 && outLine == 1 && outColumn == 3; }},
      {Slot(S::ColumnX), "a column's right edge and width", {2, 1, 2, 1, StubWord(&outWidth)},
       editor.ColumnX(2, 1, 2, 1),
       [&] { return outWidth == static_cast<int>(Doc().Paragraph(2)->charWidths[1]); }},
      {Slot(S::CharIndexAt), "character index", {2, 1, 3}, 3, [] { return true; }},
      {Slot(S::LineColumnOf), "line and column of an index",
       {2, 4, StubWord(&outLine), StubWord(&outColumn)}, kAnyResult,
       [&] { return outLine == 1 && outColumn == 4; }, [&] { outLine = outColumn = 0; }},
      {Slot(S::LineCount), "lines of a paragraph", {4}, fourthLines, [] { return true; }},
      {Slot(S::CountParagraphs), "paragraphs", {}, 12, [] { return true; }},
      {Slot(S::ParagraphCount), "paragraphs, the editor's count", {}, 12, [] { return true; }},
      {Slot(S::ParagraphLineCount), "lines of a paragraph, the editor's count", {4}, fourthLines,
       [] { return true; }},
      {Slot(S::LineCharCount), "characters of a line", {2, 1}, 5, [] { return true; }},
      {Slot(S::CharCount), "characters of a paragraph", {2, 1}, 5, [] { return true; }},
      {Slot(S::CharCount), "characters of all paragraphs", {0, 0}, Doc().CharCount(),
       [] { return true; }},
      // These two, like IsSelected, also answer 0 in a case further down: no other slot
      // gives both answers.
      {Slot(S::HasText), "has text", {}, 1, [] { return true; }},
      {Slot(S::IsMultiLine), "multi-line", {}, 1, [] { return true; }},
      {Slot(S::MeasureChars), "characters measured", {1, 1, 1, 3, 1}, 1,
       [&] { return Doc().Paragraph(1)->charWidths[2] > 0; }},
      {Slot(S::ComputeVisibleRange), "visible range", {0, 1}, kAnyResult,
       [&] { return Doc().visible.firstParagraph == 1 && Doc().visible.lastParagraph >= 3; },
       [&] { Doc().visible = {}; }},
      {Slot(S::WrapParagraph), "every paragraph wrapped for a narrow area", {0}, kAnyResult,
       [&] { return Doc().LineCount(2) > 1; },
       [&] { Doc().textRect.right = Doc().textRect.left + 20; }},
      {Slot(S::PlaceLines), "paragraphs placed from the first", {1, 1}, 12,
       [&] { return Doc().Paragraph(1)->top == area.top + 7; },
       [&] { Doc().textRect.top = area.top + 7; }},
      {Slot(S::Relayout), "relaid for the whole area again", {}, kAnyResult,
       [&] { return Doc().LineCount(2) == 1 && Doc().Paragraph(1)->top == area.top; },
       [&] { Doc().textRect = area; }},
      {Slot(S::InsertRawText), "raw characters inserted", {0, StubWord(L"xyz")}, kAnyResult,
       [&] { return Doc().RawText() == L"xyz"; }},
      {Slot(S::DeleteRawText), "raw characters deleted", {1, 2}, kAnyResult,
       [&] { return Doc().RawText() == L"z"; }},
      {Slot(S::SyncScrollBar), "the bar's range from the content", {}, kAnyResult,
       [&] { return editor.VerticalBar().Maximum() != 999 && editor.VerticalBar().Maximum() > 1; },
       [&] { editor.VerticalBar().SetRange({.maximum = 999}); }},

      // Scrolling.
      {Slot(S::OnScroll), "the bar's report scrolls the text", {0, 0, 5}, kAnyResult,
       [&] { return Doc().scrollY == 4; }},
      {Slot(S::ScrollPosition), "scroll position", {3, 1}, 3,
       [&] { return editor.VerticalBar().Position() == 3; }},
      {Slot(S::ScrollDown), "a wheel step down", {}, kAnyResult,
       [&] { return editor.VerticalBar().Position() > 3; }},
      {Slot(S::ScrollUp), "a wheel step up", {}, kAnyResult,
       [&] { return editor.VerticalBar().Position() == 3; }},
      {Slot(S::SetHorizontalOffset), "no horizontal offset past the content", {40}, kAnyResult,
       [&] { return Doc().scrollX == 0; }, [&] { Doc().scrollX = 5; }},
      {Slot(S::ScrollIntoView), "the first paragraph brought into view", {1, 1, 0}, 1,
       [&] { return Doc().scrollY == 0; }},

      // The caret.
      {Slot(S::SetCaretIndex), "caret by index", {2, 3}, 1,
       [&] { return Is(Doc().caret, 2, 1, 3); }},
      {Slot(S::CaretIndex), "caret index read", {StubWord(&outParagraph), StubWord(&outColumn)},
       kAnyResult, [&] { return outParagraph == 2 && outColumn == 3; },
       [&] { outParagraph = outColumn = 0; }},
      {Slot(S::SetCaretAt), "caret at a line", {2, 1, 4}, 1,
       [&] { return Is(Doc().caret, 2, 1, 4); }},
      {Slot(S::PlaceCaret), "caret placed at a column", {2, 1, 3},
       static_cast<INT_PTR>(Doc().LineHeight()),
       [&] { return State().caretX == static_cast<float>(editor.ColumnX(2, 1, 3, 1)); }},
      {Slot(S::CaretLeft), "left past a paragraph's start", {0}, 2,
       [&] { return Is(Doc().caret, 1, 1, 3); }, [&] { Doc().caret = {2, 1, 0}; }},
      {Slot(S::CaretRight), "right past a paragraph's end", {1}, 2,
       [&] { return Is(Doc().caret, 2, 1, 0); }},
      {Slot(S::CaretUp), "up into the paragraph before", {}, 1,
       [&] { return Doc().caret.paragraph == 1; }},
      {Slot(S::CaretDown), "down into the paragraph after", {}, 1,
       [&] { return Doc().caret.paragraph == 2; }},
      {Slot(S::OnKeyDown), "End key", {VK_END}, kAnyResult,
       [&] { return Is(Doc().caret, 1, 1, 3); }, [&] { editor.SetCaretIndex(1, 0); }},
      {Slot(S::PressKey), "Home key", {VK_HOME}, kAnyResult,
       [&] { return Is(Doc().caret, 1, 1, 0); }},
      {Slot(S::StopCaretBlink), "blink stopped", {}, kAnyResult,
       [&] { return State().caretVisible == 0; }},
      {Slot(S::StartCaretBlink), "blink started", {}, kAnyResult,
       [&] { return State().caretVisible == 1 && State().blinkTimer != 0; }},
      {Slot(S::ShowCaret), "caret shown", {}, 1,
       [&] { return State().caretVisible == 1 && State().blinkTimer != 0; },
       [&] { editor.StopCaretBlink(); }},
      {Slot(S::DrawCaret), "the caret-free picture back in the buffer", {}, kAnyResult,
       [&] { return BufferAt(60, 90) >> 24 != 0; }, [&] { BlackenBuffer(); }},
      {Slot(S::Render), "the editor painted", {9}, kAnyResult,
       [&] { return BufferAt(60, 90) >> 24 != 0; }, [&] { BlackenBuffer(); }},

      // Typing and selecting.
      {Slot(S::OnChar), "a typed character", {'x', 0x001E0001}, kAnyResult,
       [&] { return Doc().Paragraph(1)->text == L"xabc"; }},
      {Slot(S::SetSelection), "a selection", {1, 1, 1, 2, 1, 2}, kAnyResult,
       [&] { return Is(Doc().selection.start, 1, 1, 1) && Is(Doc().selection.end, 2, 1, 2); }},
      {Slot(S::IsSelected), "a selected character", {2, 1}, 1, [] { return true; }},
      {Slot(S::IsSelected), "past the selection's end", {2, 3}, 0, [] { return true; }},
      {Slot(S::IsSelected), "a paragraph after it", {3, 0}, 0, [] { return true; }},
      {Slot(S::IsSelected), "in its first paragraph", {1, 3}, 1, [] { return true; }},
      {Slot(S::ClearSelection), "selection cleared", {}, kAnyResult,
       [&] { return Doc().selection.start.paragraph == 0; }},
      {Slot(S::SelectAll), "everything selected", {}, kAnyResult,
       [&] { return Is(Doc().selection.start, 1, 1, 1) && Doc().selection.end.paragraph == 12; }},
      {Slot(S::DragSelect), "a drag from the caret", {2, 1, 3}, kAnyResult,
       [&] { return Is(Doc().selection.end, 2, 1, 3); },
       [&] {
         // The drag starts from caret index 1, just after the x of "xabc", with no earlier
         // selection; DragSelect to {2,1,3} must end the selection on character 3 of paragraph 2.
         editor.ClearSelection();
         // Later cases count from this text: the anchor {1,1,1} makes ExtendSelection start at
         // character 2, and deleting {1,1,2} to {2,1,4} removes "abc", the break and "defg",
         // leaving "xh" and 11 paragraphs. DeleteChars then leaves "j" of "ij", DeleteRange leaves
         // "h", and DeleteParagraphs leaves 9 paragraphs.
         editor.SetCaretIndex(1, 1);
       }},
      {Slot(S::ExtendSelection), "the selection extended from the anchor", {3, 1, 1},
       kAnyResult,
       [&] { return Is(Doc().selection.start, 1, 1, 2) && Is(Doc().selection.end, 3, 1, 1); },
       [&] { Doc().anchor = {1, 1, 1}; }},
      {Slot(S::DeleteSelection), "the selection deleted", {1}, kAnyResult,
       [&] { return Doc().Paragraph(1)->text == L"xh" && Doc().CountParagraphs() == 11; },
       [&] { editor.SetSelection({{1, 1, 2}, {2, 1, 4}}); }},
      {Slot(S::DeleteChars), "characters deleted", {2, 1, 1, 1, 1, 1}, kAnyResult,
       [&] { return Doc().Paragraph(2)->text == L"j"; }},
      {Slot(S::DeleteRange), "a range deleted", {1, 1, 1, 1, 1, 1}, kAnyResult,
       [&] { return Doc().Paragraph(1)->text == L"h"; }},
      {Slot(S::DeleteParagraphs), "paragraphs deleted", {3, 4, 1, 1, 0}, kAnyResult,
       [&] { return Doc().CountParagraphs() == 9; }},
      {Slot(S::InputMode), "read-only input", {1, 1}, 1,
       [&] { return Doc().InputMode() == EditorInputMode::ReadOnly; }},
      {Slot(S::MouseMoveHook), "the drag hook", {7, 8}, kAnyResult,
       [&] { return editor.hookX == 7 && editor.hookY == 8; }},
      {Slot(S::NoOpHook), "nothing", {}, 0, [&] { return editor.Caption() == before; },
       [&] { before = editor.Caption(); }},

      // Properties and handlers.
      {Slot(S::SetChangeHandler), "change handler", {StubWord(&OnChange)}, kAnyResult,
       [&] { return State().onChange == &OnChange; }},
      {Slot(S::SetSelectionHandler), "selection handler", {StubWord(&OnSelection)}, kAnyResult,
       [&] { return State().onSelectionChange == &OnSelection; }},
      {Slot(S::SetKeyFilterHandler), "key filter", {StubWord(&OnKeyFilter)}, kAnyResult,
       [&] { return State().onKeyFilter == &OnKeyFilter; }},
      {Slot(S::SetSpinHandler), "spin handler", {StubWord(&OnStep)}, kAnyResult,
       [&] { return State().onSpin == &OnStep; }},
      {Slot(S::SetWheelHandler), "wheel handler", {StubWord(&OnWheel)}, kAnyResult,
       [&] { return State().onWheel == &OnWheel; }},
      {Slot(S::SetScrollHandler), "scroll handler", {StubWord(&OnScrolled)}, kAnyResult,
       [&] { return State().onScroll == &OnScrolled; }},
      {Slot(S::SetSelectionColors), "selection colours",
       {0x111111, 1, 50, 1, 0x222222, 1, 60, 1, 0},
       kAnyResult,
       [&] {
         // The four values checked are the first, third, fifth and seventh argument words.
         const TextEditorFields& look = State().look;
         return look.selectionColor == 0x111111 && look.selectionAlpha == 50 &&
                look.selectedTextColor == 0x222222 && look.selectedTextAlpha == 60;
       }},
      {Slot(S::SetAccentColor), "accent colour", {0x00FF00, 100, 200}, kAnyResult,
       [&] {
         // One colour word sets both the border and the caret colour; the second word becomes the
         // selection alpha and the third the caret alpha.
         const TextEditorFields& look = State().look;
         return look.borderColor == 0x00FF00 && look.caretColor == 0x00FF00 &&
                look.selectionAlpha == 100 && look.caretAlpha == 200;
       }},
      {Slot(S::CaretColor), "caret colour", {0x0000FF, 1}, 0x0000FF,
       [&] { return State().look.caretColor == 0x0000FF; }},
      {Slot(S::CaretColor), "caret colour read", {0, 0}, 0x0000FF,
       [&] { return State().look.caretColor == 0x0000FF; }},
      {Slot(S::CaretAlpha), "caret alpha", {99, 1}, 99,
       [&] { return State().look.caretAlpha == 99; }},
      {Slot(S::SetDisabledTextColor), "disabled text colour", {0x123456, 0x1FF}, kAnyResult,
       [&] {
         // The alpha word 0x1FF is stored as 0xFF, its low byte.
         const TextEditorFields& look = State().look;
         return look.disabledTextColor == 0x123456 && look.disabledTextAlpha == 0xFF;
       }},
      {Slot(S::Spacing), "line and paragraph spacing", {3, 1, 5, 1}, 5,
       [&] { return Doc().LineSpacing() == 3 && Doc().ParagraphSpacing() == 5; }},
      {Slot(S::SetAlignment), "alignment", {1}, kAnyResult,
       [&] { return State().look.alignment == 1; }},
      {Slot(S::MaxLength), "maximum length", {50, 1}, 50, [&] { return Doc().maxLength == 50; }},
      {Slot(S::LeftPadding), "left padding", {6, 1}, 6,
       [&] { return State().look.leftPadding == 6; }},
      {Slot(S::TopPadding), "top padding", {4, 1}, 4, [&] { return State().look.topPadding == 4; }},
      {Slot(S::SetShortcutsDisabled), "shortcuts off", {1}, kAnyResult,
       [&] { return State().shortcutsDisabled == 1; }},
      {Slot(S::AttachControl), "a docked control", {dockedIndex, 20, 1}, 1,
       [&] { return State().dockedControl == dockedIndex && State().dockedControlY == 20; }},
      {Slot(S::PlaceAttachedControl), "the docked control placed", {}, kAnyResult,
       [&] {
         // The setup first moves the docked control to (300, 250), so a top of 20, the
         // dockedControlY from AttachControl, shows that PlaceAttachedControl moved it back; its
         // width of 20 is unchanged.
         const RECT r = RecordOf(dockedIndex).rect;
         return r.top == 20 && r.right - r.left == 20;
       },
       [&] { docked.Move({.left = 300, .top = 250}); }},
      {Slot(S::ClearText), "text cleared", {}, kAnyResult,
       [&] { return Doc().CountParagraphs() == 1 && editor.HasText() == 0; }},
      {Slot(S::HasText), "no text once cleared", {}, 0, [] { return true; }},
      {Slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return editor.Document() == nullptr && State().onChange == nullptr; }},
  };
  // The last case, ClearState, leaves the editor without a document.
  RunStubCases(editor, cases);

  // The spin mode belongs to single-line editors.
  const std::vector<StubCase> spinCases = {
      {Slot(S::SpinMode), "spin mode with its range", {1, 1, 0, 1, 10, 1}, 1,
       [&] { return line.EditorState().spinMode == 1 && line.EditorState().spinMaximum == 10; }},
      {Slot(S::OnSpin), "the upper part counts up", {0, 0, -1}, kAnyResult,
       [&] { return line.Caption() == "1"; }},
      {Slot(S::IsMultiLine), "a single-line editor", {}, 0, [] { return true; }},
  };
  // The single-line editor gets its own list: SpinMode sets a range with maximum 10, and OnSpin's
  // count up makes the caption "1".
  RunStubCases(line, spinCases);

  // Texts, records, drawing and floating-point results, on an editor of three paragraphs.
  TextEditor texts;
  // A separate three-paragraph editor, so the text cases start from known text rather than from
  // what the first list left.
  ASSERT_GT(texts.Create(window, {.left = 140, .top = 10, .width = 200, .height = 120,
                                  .text = "abc\r\ndefgh\r\nij", .multiLine = true}),
            0);
  // The checks below read through this reference even after AllText sets a new text, so setting
  // the text keeps the same document object.
  const EditorDocument& t = *texts.Document();
  ASSERT_EQ(t.CountParagraphs(), 3);
  // Byte texts passed by word: abc is 6 bytes and abcabc 12.
  const CountedBytes abc(WideBytes(L"abc")), abcabc(WideBytes(L"abcabc"));
  float abcWidth = 0;
  const std::vector<FloatStubCase> floats = {
      {Slot(S::MeasureText), "a text measured, nothing else given", {abc.Word(), 0, 0, 0, 0, 0, 0},
       [&](float width) {
         // Kept so the next case can require the doubled text to measure more than a pixel wider;
         // the order of these two cases matters.
         abcWidth = width;
         return width > 0;
       }},
      {Slot(S::MeasureText), "a text twice as long", {abcabc.Word(), 0, 0, 0, 0, 0, 0},
       [&](float width) { return width > abcWidth + 1; }},
      {Slot(S::SelectionStartFraction), "where the selection starts in its line", {2, 1},
       [&](float f) { return f > 0 && f < 1 && f == texts.SelectionStartFraction(2, 1); },
       [&] { texts.SetSelection({{2, 1, 2}, {2, 1, 4}}); }},
      {Slot(S::SelectionEndFraction), "where it ends", {2, 1},
       [&](float f) {
         // Each fraction is also compared with the method called directly, so the stub must return
         // the very same float.
         return f > texts.SelectionStartFraction(2, 1) && f == texts.SelectionEndFraction(2, 1);
       }},
      {Slot(S::SelectionEndFraction), "a line without a selected part", {1, 1},
       [](float f) { return f == -1.0f; }},
  };
  // The selection "efg" set by the fraction cases, characters 2 to 4 of "defgh", stays in place
  // for SelectionRegion and SelectedText in the next list.
  RunFloatStubCases(texts, floats);

  const RECT firstLine = t.LineRect(1, 1), secondLine = t.LineRect(2, 1);
  std::vector<CharPoint> secondPoints;
  // One point per character: "defgh" gives 5, the reference for the CharPoints case.
  ASSERT_EQ(t.CharPoints(2, 1, secondPoints), 1);
  ASSERT_EQ(secondPoints.size(), 5u);
  CharPoint points[4];
  // Prefilled with -7 so that the case allowing 3 points can see the fourth slot left unwritten.
  for (CharPoint& p : points) p = {-7, -7};
  // The drawing target for DrawParagraph and DrawLine, sized like the texts editor; each drawing
  // case's setup begins the canvas on it, and its check ends drawing before reading pixels.
  MemoryDc surface = CreateMemoryDc(RECT{0, 0, 200, 120});
  Canvas canvas;
  FontSpec red = texts.Font();
  // In a COLORREF, 0x0000FF is pure red; the reddish test reads the DIB's 0xAARRGGBB order and
  // wants red above 0x40 with no green or blue.
  red.color = 0x0000FF;
  GpRegion* region = nullptr;
  // Holds the first AllText result, so the ParagraphText case can check that it is still readable
  // after another operation's text result.
  INT_PTR allText = 0;
  // A heap copy of "T1" for InsertText; that case's check overwrites and frees it before reading
  // paragraph 3, which must still hold "ijT1".
  char* typed = new char[8]{'T', '1', 0};
  const CountedBytes picture(SolidPng(6, 6, 0xFF00C000));
  // Prefilled with -1: ScrollInfo gets no address for info[2], so info[2] must stay -1.
  std::int32_t info[5] = {-1, -1, -1, -1, -1};
  std::array<std::int32_t, 3> barBefore{};
  std::int32_t visible[4] = {-1, -1, -1, -1};
  // Find writes its six numbers both into an array and through six separate addresses, and both
  // sets must match.
  std::int32_t foundArray[6] = {}, found[6] = {};
  INT_PTR foundSource = 0;
  // Scans every pixel of r on the surface and stops at the first one that passes test.
  auto inRect = [&](const RECT& r, auto test) {
    DibView view(surface.Get());
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (test(view.At(x, y))) return true;
      }
    }
    return false;
  };
  auto inked = [](std::uint32_t pixel) { return (pixel >> 24) != 0; };
  auto reddish = [](std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 0x40 && (pixel & 0xFFFF) == 0;
  };
  ScrollBar& bar = texts.VerticalBar();
  const std::vector<StubCase> textCases = {
      {Slot(S::LineRect), "a line's rectangle, a record the caller frees", {2, 1}, kAnyResult,
       [] { return true; }, nullptr,
       [&](INT_PTR record) {
         // LineRect answers with a heap RECT record, compared here with the rectangle read
         // directly from the document.
         return HeapRecordHolds<RECT>(
             record, [&](const RECT& r) { return EqualRect(&r, &secondLine) != 0; });
       }},
      {Slot(S::CharPoints), "a line's points, as many as there is room for",
       {2, 1, StubWord(points), 3}, 1,
       [&] {
         for (int i = 0; i < 3; ++i) {
           if (points[i].x != secondPoints[i].x || points[i].y != secondPoints[i].y) return false;
         }
         // The fourth slot must stay -7, and x must grow from the first character to the second.
         return points[3].x == -7 && points[1].x > points[0].x;
       }},
      {Slot(S::CharPoints), "no points for a line out of range", {2, 5, StubWord(points), 3}, 0,
       [] { return true; }},
      {Slot(S::DrawParagraph), "the first paragraph drawn on the caller's canvas",
       {1, StubWord(&canvas), 0, 0}, kAnyResult,
       [&] {
         // Drawing ends before the pixels are read; paragraph 1 may ink only the first line's
         // rectangle.
         canvas.EndDrawing();
         return inRect(firstLine, inked) && !inRect(secondLine, inked);
       },
       [&] { ASSERT_TRUE(canvas.BeginOnDc(surface.Get())); }},
      {Slot(S::DrawLine), "the second line drawn in the given font",
       {2, 1, StubWord(&canvas), StubWord(&red), 1}, kAnyResult,
       [&] {
         canvas.EndDrawing();
         // Red must reach the second line's rectangle and stay out of the first line's.
         return inRect(secondLine, reddish) && !inRect(firstLine, reddish);
       },
       [&] { ASSERT_TRUE(canvas.BeginOnDc(surface.Get())); }},
      {Slot(S::SelectionRegion), "the selection's region, the caller deletes it",
       {StubWord(&region)}, 1,
       [&] {
         // Noted before the region is deleted; the pointer returns to null so the later
         // no-selection case can see SelectionRegion leave it null.
         const bool made = region != nullptr;
         gdip::GdipDeleteRegion(region);
         region = nullptr;
         return made;
       }},
      {Slot(S::SelectedText), "the selected text", {}, kAnyResult, [] { return true; }, nullptr,
       [](INT_PTR text) { return TextResult(text) == "efg"; }},
      {Slot(S::SelectionRegion), "no region without a selection", {StubWord(&region)}, 0,
       [&] { return region == nullptr; }, [&] { texts.ClearSelection(); }},
      {Slot(S::AllText), "the whole text read", {0, 0, 0, 0}, kAnyResult, [] { return true; },
       nullptr,
       [&](INT_PTR text) {
         // Kept for the next case's check.
         allText = text;
         return TextResult(text) == "abc\r\ndefgh\r\nij";
       }},
      {Slot(S::ParagraphText), "a paragraph's text; the whole text still readable", {2},
       kAnyResult, [&] { return TextResult(allText) == "abc\r\ndefgh\r\nij"; }, nullptr,
       [](INT_PTR text) { return TextResult(text) == "defgh"; }},
      {Slot(S::ParagraphText), "no paragraph 0", {0}, kAnyResult, [] { return true; }, nullptr,
       [](INT_PTR text) { return TextResult(text) == "-1"; }},
      {Slot(S::LineText), "one line", {2, 1, 1}, kAnyResult, [] { return true; }, nullptr,
       [](INT_PTR text) { return TextResult(text) == "defgh"; }},
      {Slot(S::LineText), "every line, none given", {1, 7, 0}, kAnyResult, [] { return true; },
       nullptr, [](INT_PTR text) { return TextResult(text) == "abc"; }},
      {Slot(S::TextOfParagraphs), "the paragraphs from the second", {2, 0}, kAnyResult,
       [] { return true; }, nullptr,
       [](INT_PTR text) { return TextResult(text) == "defgh\r\nij"; }},
      {Slot(S::TextToUtf16), "UTF-16 bytes of a text", {StubWord("hi")}, kAnyResult,
       [] { return true; }, nullptr,
       [](INT_PTR bytes) { return CountedResult(bytes) == Bytes{'h', 0, 'i', 0}; }},
      {Slot(S::PasswordChar), "no mask yet: the default, the text unused", {StubWord("#"), 1},
       kAnyResult, [] { return true; }, nullptr,
       [](INT_PTR text) { return TextResult(text) == "*"; }},
      {Slot(S::PasswordChar), "a new mask", {StubWord("#"), 1}, kAnyResult, [] { return true; },
       nullptr, [](INT_PTR text) { return TextResult(text) == "#"; }},
      {Slot(S::PasswordChar), "the mask read", {StubWord("?"), 0}, kAnyResult,
       [] { return true; }, nullptr, [](INT_PTR text) { return TextResult(text) == "#"; }},
      {Slot(S::InsertText), "a text whose buffer is freed right after the call",
       {StubWord(typed), 3, 1, 2, 1}, 1,
       [&] {
         // Nulled after the delete, so the delete[] after RunStubCases does nothing once this
         // check has run.
         std::memset(typed, 'X', 2);
         delete[] typed;
         typed = nullptr;
         return t.Paragraph(3)->text == L"ijT1";
       }},
      {Slot(S::LastInsertedText), "the text last inserted", {}, kAnyResult, [] { return true; },
       nullptr, [](INT_PTR text) { return TextResult(text) == "T1"; }},
      {Slot(S::InsertParagraph), "a paragraph inserted second", {StubWord(L"new"), 2, 1},
       kAnyResult, [&] { return t.CountParagraphs() == 4 && t.Paragraph(2)->text == L"new"; }},
      {Slot(S::InsertIntoParagraph), "characters inserted into it", {2, 1, StubWord(L"Q"), 0, 0},
       kAnyResult, [&] { return t.Paragraph(2)->text == L"nQew"; }},
      {Slot(S::AppendToParagraph), "a text appended to it", {StubWord("zz"), 2, 1}, kAnyResult,
       [&] { return t.Paragraph(2)->text == L"nQewzz"; }},
      {Slot(S::AppendToParagraph), "a text appended to the last", {StubWord("!"), 0, 0},
       kAnyResult, [&] { return t.Paragraph(4)->text == L"ijT1!"; }},
      {Slot(S::SetParagraphText), "a paragraph's text replaced", {2, StubWord("ABCDEF")},
       kAnyResult, [&] { return t.Paragraph(2)->text == L"ABCDEF"; }},
      {Slot(S::RangeText), "the first three characters", {1, 1, 0, 1, 1, 3}, kAnyResult,
       [] { return true; }, nullptr, [](INT_PTR text) { return TextResult(text) == "abc"; }},
      {Slot(S::AllText), "the whole text set", {StubWord("one\r\ntwo"), 1, 0, 1}, kAnyResult,
       [&] { return t.CountParagraphs() == 2 && t.Paragraph(2)->text == L"two"; }, nullptr,
       [](INT_PTR text) { return TextResult(text) == "one\r\ntwo"; }},
      {Slot(S::Find), "a text found and selected",
       {StubWord(&foundSource), StubWord("wo"), 0, 0, 0, 0, StubWord(foundArray),
        StubWord(&found[0]), StubWord(&found[1]), StubWord(&found[2]), StubWord(&found[3]),
        StubWord(&found[4]), StubWord(&found[5])},
       1,
       [&] {
         const std::int32_t expected[6] = {2, 1, 2, 2, 1, 3};
         return std::equal(found, found + 6, expected) &&
                std::equal(foundArray, foundArray + 6, expected) &&
                TextResult(foundSource) == "one\r\ntwo" && texts.SelectedText() == "wo";
       }},
      {Slot(S::Find), "found without regard to case", {0, StubWord("ONE"), 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       1, [&] { return texts.SelectedText() == "one"; }},
      {Slot(S::Find), "not found", {0, StubWord("three"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
       [&] { return texts.SelectedText() == "one"; }},
      {Slot(S::VisibleRange), "the visible range", {StubWord(&visible[0]), StubWord(&visible[1]),
                                                    StubWord(&visible[2]), StubWord(&visible[3])},
       kAnyResult,
       [&] {
         const VisibleRange v = texts.Visible();
         // AllText left two paragraphs, so the last visible paragraph is 2.
         return visible[0] == v.firstParagraph && visible[1] == v.firstLine &&
                visible[2] == v.lastParagraph && visible[3] == v.lastLine && visible[2] == 2;
       }},
      {Slot(S::SetScrollInfo), "the bar's maximum and small step, the rest kept",
       {300, 1, 0, 0, 2, 1, 0, 0, 0, 0}, kAnyResult,
       [&] {
         // barBefore, taken just before the call, holds the position, large step and wheel step;
         // these must come through unchanged while the maximum becomes 300 and the small step 2.
         return bar.Maximum() == 300 && bar.SmallStep() == 2 && bar.Position() == barBefore[0] &&
                bar.LargeStep() == barBefore[1] && bar.CurrentWheelStep() == barBefore[2];
       },
       [&] { barBefore = {bar.Position(), bar.LargeStep(), bar.CurrentWheelStep()}; }},
      {Slot(S::ScrollInfo), "the bar's values through five out-addresses, one not wanted",
       {StubWord(&info[0]), StubWord(&info[1]), 0, StubWord(&info[3]), StubWord(&info[4])},
       kAnyResult,
       [&] {
         // The returned word must also be the wheel step.
         return info[0] == 300 && info[1] == bar.Position() && info[2] == -1 &&
                info[3] == bar.LargeStep() && info[4] == bar.CurrentWheelStep() && info[4] > 1;
       },
       nullptr, [&](INT_PTR wheel) { return wheel == bar.CurrentWheelStep(); }},
      {Slot(S::SetBackgroundImage), "a background picture drawn", {picture.Word()}, kAnyResult,
       [&] {
         const RECT& area = t.textRect;
         // A point 3 pixels into the 6 x 6 picture, placed as if centred vertically in the text
         // area and starting one pixel past the border; its pixel must be exactly the picture's
         // colour.
         const int y = area.top + (area.bottom - area.top - 6) / 2 + 3;
         const int x = texts.EditorState().look.borderWidth + 1 + 3;
         return DibView(RecordOf(texts.ControlIndex()).bufferDc).At(x, y) == 0xFF00C000u;
       }},
  };
  RunStubCases(texts, textCases);
  // Frees the buffer only if the InsertText check did not run; otherwise typed is null and this
  // does nothing.
  delete[] typed;

  // A text result lives until the same operation's next result: repeated calls keep one.
  void* allTextStub = texts.MethodCallback(Slot(S::AllText), 4);
  ASSERT_NE(allTextStub, nullptr);
  // Fifty more calls must leave the number of held results unchanged, each result replacing the
  // last one of the same operation.
  const std::size_t kept = texts.Resources().stubResults.size();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(TextResult(CallStubWords(allTextStub, {0, 0, 0, 0})), "one\r\ntwo");
  }
  EXPECT_EQ(texts.Resources().stubResults.size(), kept);

  // Create has no stub on the editor.
  ExpectNoStubs(editor, Unbound());
  std::vector<std::int32_t> elsewhere = Unbound();
  // Slots exercised outside the three StubCase lists (Create, the clipboard slots and the float
  // slots) are passed as covered elsewhere.
  for (S s : {S::Copy, S::Cut, S::Paste}) elsewhere.push_back(Slot(s));  // the clipboard test
  for (std::int32_t s : SlotsOf(floats)) elsewhere.push_back(s);
  ExpectEverySlotNamed(Slot(S::SetAccentColor), {&cases, &spinCases, &textCases}, elsewhere);
}

// Takes turns on the session's one clipboard (see tests/CMakeLists.txt).
TEST_F(TextEditorStubTest, ClipboardOperationsWorkThroughTheirStubs) {
  using S = TextEditorSlot;
  Make();
  // Each case's selection or caret comes from its setup: Copy takes "ab" of "abc" and leaves the
  // text, Cut takes "def" from "defgh" and leaves "gh", and Paste at index 1 of "ij" makes
  // "idefj".
  const std::vector<StubCase> cases = {
      {Slot(S::Copy), "copied, the text kept", {}, kAnyResult,
       [&] { return ReadClipboardText() == "ab" && Doc().Paragraph(1)->text == L"abc"; },
       [&] { editor.SetSelection({{1, 1, 1}, {1, 1, 2}}); }},
      {Slot(S::Cut), "cut", {}, kAnyResult,
       [&] { return ReadClipboardText() == "def" && Doc().Paragraph(2)->text == L"gh"; },
       [&] { editor.SetSelection({{2, 1, 1}, {2, 1, 3}}); }},
      {Slot(S::Paste), "the cut text pasted", {}, kAnyResult,
       [&] { return Doc().Paragraph(3)->text == L"idefj"; },
       [&] { editor.SetCaretIndex(3, 1); }},
  };
  RunStubCases(editor, cases);
}

}  // namespace
}  // namespace tovik::test
