/*
 * Tests the editor's creation and its caption get and set, including through control messages.
 * Typing is covered too: double-byte characters split over two WM_CHAR messages, filtering by
 * input mode and modifier, the maximum length, and IME characters buffered until a timer tick.
 * Further tests cover deleting, caret moves over wrapped lines, the Shift anchor, clipboard
 * shortcuts and mouse selection. The caret's blinking, focus loss inside a change handler and the
 * mouse wheel are tested last. Tests send window messages through fixture helpers, then read the
 * caption, the caret and the document. WrappedEditorTest builds a narrow multi-line editor whose
 * first paragraph wraps, and it stores where that paragraph's first line ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/text_editor_fixture.h"
#include "ui/core/control_message.h"

namespace tovik::test {
namespace {

// A multi-line editor whose first paragraph wraps into at least two lines.
class WrappedEditorTest : public TextEditorTest {
 protected:
  void SetUp() override {
    TextEditorTest::SetUp();
    ASSERT_GT(MakeMultiLine(60, 100), 0);
    editor.Caption(Text("abcdefghijklmnopqrstuvwxyz"));
    ASSERT_GE(Doc().LineCount(1), 2);
    firstLineEnd = Doc().Paragraph(1)->lines[0].charCount;
  }
  int firstLineEnd = 0;
};

TEST_F(TextEditorTest, CreationGivesAnEditorWithItsTextScrollBarAndSpinButton) {
  // The editor takes control index 1, and its scroll bar and spin button are created with it as 2
  // and 3.
  ASSERT_EQ(Make({.text = "12:30"}), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::TextEditor));
  EXPECT_EQ(editor.Caption(), "12:30");
  EXPECT_EQ(editor.VerticalBar().ControlIndex(), 2);
  EXPECT_EQ(editor.Spin().ControlIndex(), 3);
  EXPECT_EQ(editor.VerticalBar().Visible(std::nullopt), 0);  // single-line: no bar
  // Creating again on an object that already has a control returns its existing index instead of
  // making another control.
  EXPECT_EQ(editor.Create(window, {}), 1);
  // The text area is inside the border and the left padding.
  const RECT area = editor.TextRect();
  // A border of 2 plus a left padding of 3 plus one more pixel gives 6; the top has no padding,
  // which gives 3.
  EXPECT_EQ(area.left, 2 + 3 + 1);
  EXPECT_EQ(area.top, 2 + 0 + 1);
}

TEST_F(TextEditorTest, CaptionRoundTripsChineseAndMixedText) {
  ASSERT_GT(MakeMultiLine(), 0);
  for (const Text& text : {Text("倒计时"), Text("ab中c\r\n第二段"), Text("")}) {
    editor.Caption(text);
    EXPECT_EQ(editor.Caption(), text);
    // GetCaption returns the text pointer as the message result.
    EXPECT_EQ(reinterpret_cast<const char*>(Send(ToMessage(ControlMessage::GetCaption))), text);
  }
  Text set = "经由消息";
  Send(ToMessage(ControlMessage::SetCaption), reinterpret_cast<WPARAM>(set.c_str()));
  EXPECT_EQ(editor.Caption(), set);
}

TEST_F(TextEditorTest, TypingInsertsAtTheCaretAndCallsTheChangeHandler) {
  ASSERT_GT(Make(), 0);
  TypeText("ab");
  EXPECT_EQ(editor.Caption(), "ab");
  // The change handler runs once per typed character.
  EXPECT_EQ(Changes(), 2);
  Key(VK_LEFT);
  TypeText("X");
  EXPECT_EQ(editor.Caption(), "aXb");
}

TEST_F(TextEditorTest, EnterAndCtrlEnterOpenAParagraphInAMultiLineEditor) {
  ASSERT_GT(MakeMultiLine(), 0);
  TypeText("a\rb");
  EXPECT_EQ(editor.ParagraphCount(), 2);
  {
    HeldKeys ctrl({VK_CONTROL});
    // Ctrl with a line feed is taken and opens a paragraph, while Ctrl with a letter is refused
    // with 0. The caption then ends in CRLF followed by the empty third paragraph.
    EXPECT_EQ(Type(10), 1);
    EXPECT_EQ(Type('c'), 0);
  }
  EXPECT_EQ(editor.Caption(), "a\r\nb\r\n");
}

TEST_F(TextEditorTest, ADoubleByteCharacterTypedAsTwoMessagesIsOneCharacter) {
  ASSERT_GT(Make(), 0);
  const Text zhong = "中";
  Type(static_cast<unsigned char>(zhong[0]));
  EXPECT_EQ(editor.Caption(), "");  // the lead byte waits for its trail byte
  Type(static_cast<unsigned char>(zhong[1]));
  EXPECT_EQ(editor.Caption(), zhong);
  // One character, not two, shows the lead and trail byte were joined.
  EXPECT_EQ(Doc().CharCount(1), 1);
  TypeText("a");
  EXPECT_EQ(editor.Caption(), zhong + "a");
}

TEST_F(TextEditorTest, RefusedCharactersByModeAndModifier) {
  // result is what WM_CHAR returns. readOnly returns 1 yet inserts nothing, so a result of 1 alone
  // does not prove that text changed.
  struct Case {
    const char* name;
    int mode;
    std::initializer_list<int> held;
    unsigned char c;
    LRESULT result;
    const char* text;
  } const cases[] = {
      {"numericDigit", 3, {}, '7', 1, "7"},
      {"numericDot", 3, {}, '.', 1, "."},
      {"numericLetter", 3, {}, 'a', 0, ""},
      {"lettersDigit", 4, {}, '7', 0, ""},
      {"lettersLetter", 4, {}, 'q', 1, "q"},
      {"readOnly", 1, {}, 'a', 1, ""},
      {"ctrlLetter", 0, {VK_CONTROL}, 'a', 0, ""},
      {"altLetter", 0, {VK_MENU}, 'a', 0, ""},
      {"tab", 0, {}, 9, 0, ""},
  };
  for (const Case& c : cases) {
    TextEditor one;
    ASSERT_GT(one.Create(window, {.inputMode = c.mode}), 0) << c.name;
    // Each case holds its own modifiers only for its loop iteration, as the block around the Ctrl
    // test above shows.
    HeldKeys keys(c.held);
    EXPECT_EQ(SendToControl(one.ControlIndex(), window, WM_CHAR, c.c, 0x001E0001), c.result)
        << c.name;
    EXPECT_EQ(one.Caption(), c.text) << c.name;
  }
}

TEST_F(TextEditorTest, MaximumLengthStopsTypingUnlessASelectionIsReplaced) {
  ASSERT_GT(Make({.maxLength = 3}), 0);
  TypeText("abcd");
  EXPECT_EQ(editor.Caption(), "abc");
  // Selection columns number characters from 1 and include the end, so 2..3 covers "bc". Typing
  // replaces that selection even though the text is already at its maximum of 3.
  editor.SetSelection({{1, 1, 2}, {1, 1, 3}});
  TypeText("Z");
  EXPECT_EQ(editor.Caption(), "aZ");
}

TEST_F(TextEditorTest, ImeCharactersAreBufferedAndInsertedAtAQuietTick) {
  ASSERT_GT(Make(), 0);
  Focus();
  const Text zhong = "中";
  // The lead byte goes into the high byte of the code and the trail byte into the low byte.
  const WPARAM code = (static_cast<unsigned char>(zhong[0]) << 8) | static_cast<unsigned char>(zhong[1]);
  Send(WM_IME_CHAR, code, 1);
  Send(WM_IME_CHAR, 'x', 1);
  Send(WM_IME_CHAR, 0x90, 1);  // 128-255: no lead byte, nothing
  EXPECT_EQ(editor.Caption(), "");
  // Nothing is inserted on the message itself; the characters wait in a buffer for this input
  // timer.
  const UINT_PTR timer = editor.EditorState().inputTimer;
  ASSERT_NE(timer, 0u);
  editor.OnControlTimer(nullptr, WM_TIMER, timer, 0);  // characters came since the last tick
  EXPECT_EQ(editor.Caption(), "");
  editor.OnControlTimer(nullptr, WM_TIMER, timer, 0);
  // The second quiet tick flushes the buffer in arrival order; the 0x90 message added nothing to
  // it.
  EXPECT_EQ(editor.Caption(), zhong + "x");
  EXPECT_EQ(Changes(), 2);  // the insertion and the tick
  // The input timer is stopped once the buffer is flushed.
  EXPECT_EQ(editor.EditorState().inputTimer, 0u);
}

TEST_F(TextEditorTest, BackspaceAndDeleteJoinParagraphsAndDeleteSelections) {
  ASSERT_GT(MakeMultiLine(200), 0);
  editor.Caption(Text("ab\r\ncd"));
  Changes() = 0;
  editor.SetCaretAt(2, 1, 0);
  Key(VK_BACK);
  EXPECT_EQ(editor.Caption(), "abcd");
  EXPECT_EQ(Caret().paragraph, 1);
  EXPECT_EQ(Caret().column, 2);
  EXPECT_EQ(Changes(), 1);
  editor.SetCaretAt(1, 1, 0);
  Key(VK_BACK);  // at the very start: nothing, but the handler runs
  EXPECT_EQ(editor.Caption(), "abcd");
  EXPECT_EQ(Changes(), 2);
  Key(VK_DELETE);
  EXPECT_EQ(editor.Caption(), "bcd");
  editor.SetSelection({{1, 1, 2}, {1, 1, 3}});
  Changes() = 0;
  Key(VK_BACK);
  EXPECT_EQ(editor.Caption(), "b");
  // Backspace on a selection calls the handler twice here, against once for a single character.
  EXPECT_EQ(Changes(), 2);
  editor.Caption(Text("x\r\ny"));
  editor.SetCaretAt(1, 1, 1);
  // Delete at a paragraph's end joins the next paragraph onto it.
  Key(VK_DELETE);
  EXPECT_EQ(editor.Caption(), "xy");
}

TEST_F(WrappedEditorTest, LeftAndRightStepThroughBothCaretPositionsAtAWrap) {
  editor.SetCaretAt(1, 1, firstLineEnd);
  EXPECT_EQ(Caret().line, 1);
  EXPECT_EQ(Caret().column, firstLineEnd);
  Key(VK_RIGHT);  // the same place in the text, on the next line
  EXPECT_EQ(Caret().line, 2);
  EXPECT_EQ(Caret().column, 0);
  Key(VK_RIGHT);
  EXPECT_EQ(Caret().column, 1);
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(Caret().line, 1);
  EXPECT_EQ(Caret().column, firstLineEnd);
}

TEST_F(WrappedEditorTest, HomeEndUpDownAndTheirCtrlForms) {
  // The second paragraph "xy" is too short to wrap, so End and Ctrl+End both land on column 2.
  editor.Caption(Text("abcdefghijklmnopqrstuvwxyz\r\nxy"));
  editor.SetCaretAt(2, 1, 1);
  Key(VK_HOME);
  EXPECT_EQ(Caret().column, 0);
  Key(VK_END);
  EXPECT_EQ(Caret().column, 2);
  KeyWith({VK_CONTROL}, VK_HOME);
  EXPECT_EQ(Caret().paragraph, 1);
  EXPECT_EQ(Caret().line, 1);
  EXPECT_EQ(Caret().column, 0);
  Key(VK_UP);  // from the first line: stays
  EXPECT_EQ(Caret().line, 1);
  KeyWith({VK_CONTROL}, VK_END);
  EXPECT_EQ(Caret().paragraph, 2);
  EXPECT_EQ(Caret().column, 2);
  Key(VK_RIGHT);  // the end of the text stays
  EXPECT_EQ(Caret().column, 2);
  Key(VK_UP);
  EXPECT_EQ(Caret().paragraph, 1);
  // Up from paragraph 2 lands on the last wrapped line of paragraph 1, not on its first line.
  EXPECT_EQ(Caret().line, Doc().LineCount(1));
  Key(VK_DOWN);
  EXPECT_EQ(Caret().paragraph, 2);
}

TEST_F(TextEditorTest, ShiftWithCaretKeysSelectsFromTheAnchorShiftRecorded) {
  ASSERT_GT(Make(), 0);
  editor.Caption(Text("abcdef"));
  editor.SetCaretAt(1, 1, 1);
  KeyWith({VK_SHIFT}, VK_RIGHT);  // no Shift key-down yet: no anchor, no selection
  EXPECT_EQ(editor.SelectedText(), "");
  EXPECT_EQ(Caret().column, 2);
  // The plain Shift key-down sets the anchor at column 2. The two Shift+Right presses then select
  // columns 2 to 4, which is "cd".
  Key(VK_SHIFT);
  KeyWith({VK_SHIFT}, VK_RIGHT);
  KeyWith({VK_SHIFT}, VK_RIGHT);
  EXPECT_EQ(editor.SelectedText(), "cd");
  KeyWith({VK_SHIFT}, VK_LEFT);
  EXPECT_EQ(editor.SelectedText(), "c");
  Key(VK_RIGHT);  // without Shift: the selection goes
  EXPECT_EQ(editor.SelectedText(), "");
}

TEST_F(TextEditorTest, CtrlShortcutsSelectCopyCutAndPasteUnlessDisabled) {
  ASSERT_GT(Make(), 0);
  editor.Caption(Text("hello"));
  KeyWith({VK_CONTROL}, 'A');
  EXPECT_EQ(editor.SelectedText(), "hello");
  KeyWith({VK_CONTROL}, 'X');
  EXPECT_EQ(editor.Caption(), "");
  // Two pastes give the text twice, which shows the cut had filled the clipboard.
  KeyWith({VK_CONTROL}, 'V');
  KeyWith({VK_CONTROL}, 'V');
  EXPECT_EQ(editor.Caption(), "hellohello");
  editor.SetShortcutsDisabled(1);
  KeyWith({VK_CONTROL}, 'A');
  EXPECT_EQ(editor.SelectedText(), "");
}

TEST_F(TextEditorTest, PressPlacesTheCaretAndDragSelects) {
  ASSERT_GT(Make({.width = 200}), 0);
  editor.Caption(Text("abcdef"));
  // The press puts the caret at column 2 and starts mouse selection; the drag to column 5 then
  // covers "cde".
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointAt(1, 1, 2));
  EXPECT_EQ(editor.EditorState().mouseSelecting, 1);
  EXPECT_EQ(Caret().column, 2);
  Send(WM_MOUSEMOVE, MK_LBUTTON, PointAt(1, 1, 5));
  EXPECT_EQ(editor.SelectedText(), "cde");
  Send(WM_LBUTTONUP, 0, PointAt(1, 1, 5));
  EXPECT_EQ(editor.EditorState().mouseSelecting, 0);
  EXPECT_EQ(Caret().column, 5);
  // Back onto the press position: no selection.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointAt(1, 1, 3));
  // A drag to the left of the press selects back to it, which is "bc".
  Send(WM_MOUSEMOVE, MK_LBUTTON, PointAt(1, 1, 1));
  EXPECT_EQ(editor.SelectedText(), "bc");
  Send(WM_MOUSEMOVE, MK_LBUTTON, PointAt(1, 1, 3));
  EXPECT_EQ(editor.SelectedText(), "");
  Send(WM_LBUTTONUP, 0, PointAt(1, 1, 3));
  // Left of the text area: as at its left edge.
  const RECT line = Doc().LineRect(1, 1);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, HostPoint(1, (line.top + line.bottom) / 2));
  EXPECT_EQ(Caret().column, 0);
  Send(WM_LBUTTONUP, 0, HostPoint(1, (line.top + line.bottom) / 2));
}

TEST_F(TextEditorTest, TheCaretBlinksOnItsTimerAndStopsWithTheFocus) {
  ASSERT_GT(Make(), 0);
  Focus();
  ASSERT_EQ(editor.HasFocus(), 1);
  const UINT_PTR blink = editor.EditorState().blinkTimer;
  ASSERT_NE(blink, 0u);
  EXPECT_EQ(editor.EditorState().caretVisible, 1);
  // Each blink tick flips caretVisible.
  editor.OnControlTimer(nullptr, WM_TIMER, blink, 0);
  EXPECT_EQ(editor.EditorState().caretVisible, 0);
  editor.OnControlTimer(nullptr, WM_TIMER, blink, 0);
  EXPECT_EQ(editor.EditorState().caretVisible, 1);
  Send(WM_KILLFOCUS);
  EXPECT_EQ(editor.EditorState().caretVisible, 0);
  const auto& timers = editor.Resources().timers;
  // Losing the focus also removes the blink timer from the control's timer list.
  EXPECT_EQ(std::count(timers.begin(), timers.end(), blink), 0);
}

// What the user does while a change handler waits with messages handled: a click on an empty
// part of the host, which takes the focus from the editor.
LRESULT CALLBACK ClickAwayOnChange(HWND window, INT_PTR) {
  const LPARAM away = MAKELPARAM(350, 250);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, away);
  SendMessageA(window, WM_LBUTTONUP, 0, away);
  return 1;
}

// The pixels are read row by row, so two captures are equal only if every pixel matches.
std::vector<COLORREF> PixelsOf(HDC dc, int width, int height) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  return pixels;
}

TEST_F(TextEditorTest, AKeyWhoseChangeHandlerTookTheFocusAwayLeavesNoCaret) {
  ASSERT_GT(Make({.width = 100, .height = 30, .backAlpha = 255, .caretColor = 0x0000FF,
                  .caretAlpha = 255}),
            0);
  Focus();
  TypeText("1");
  Key(VK_HOME);
  ASSERT_EQ(editor.EditorState().caretVisible, 1);
  editor.SetChangeHandler(&ClickAwayOnChange);
  // Typing 9 at column 0 runs the handler, which moves the focus away while the key is still being
  // handled.
  Type('9');
  ASSERT_EQ(editor.Caption(), "91");
  EXPECT_EQ(editor.HasFocus(), 0);
  EXPECT_EQ(editor.EditorState().caretVisible, 0);
  HDC buffer = RecordOf(editor.ControlIndex()).bufferDc;
  ASSERT_NE(buffer, nullptr);
  const std::vector<COLORREF> typed = PixelsOf(buffer, 100, 30);
  // A fresh drawing of the editor without the focus.
  editor.Refresh();
  // A capture equal to a fresh unfocused drawing shows that no caret pixels were left behind from
  // the key's drawing.
  EXPECT_EQ(typed, PixelsOf(RecordOf(editor.ControlIndex()).bufferDc, 100, 30));
}

TEST_F(TextEditorTest, TheWheelScrollsAMultiLineEditor) {
  ASSERT_GT(MakeMultiLine(120, 60), 0);
  Text text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  editor.Caption(text);
  ASSERT_GT(editor.VerticalBar().Maximum(), 1);
  EXPECT_EQ(Doc().scrollY, 0);
  // A wheel delta of -120 scrolls down; +120 scrolls back, and scrollY stops at 0.
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_GT(Doc().scrollY, 0);
  EXPECT_GT(Doc().visible.firstParagraph, 1);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(Doc().scrollY, 0);
}

}  // namespace
}  // namespace tovik::test
