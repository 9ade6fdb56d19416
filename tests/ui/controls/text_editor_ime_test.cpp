/*
 * Tests how the text editor handles WM_IME_COMPOSITION. Five imm32 imports are replaced with fakes
 * that all share one FakeIme record, which SetUp resets before each test. The fake context hands
 * out a fixed handle and counts how often that handle is released. It also records where the
 * composition window is placed and answers the result-string query from the record's text or its
 * error. Compose stores the text and sends the message, after which each test checks the caption,
 * the release count and the placement.
 */
#include <windows.h>

#include <imm.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/import_hook.h"
#include "tests/ui/controls/text_editor_fixture.h"

namespace tovik::test {
namespace {

// What the fake input method answers.
struct FakeIme {
  Text result;
  LONG error = 0;  // non-zero: every length question answers it
  int releases = 0;
  POINT placed{-1, -1};
};
FakeIme& Ime() {
  static FakeIme ime;
  return ime;
}

const HIMC kContext = reinterpret_cast<HIMC>(static_cast<INT_PTR>(0x5150));

HIMC WINAPI FakeGetContext(HWND) { return kContext; }
BOOL WINAPI FakeReleaseContext(HWND, HIMC context) {
  Ime().releases += context == kContext ? 1 : 0;
  return TRUE;
}
BOOL WINAPI FakeGetWindow(HIMC, LPCOMPOSITIONFORM form) {
  *form = {};
  return TRUE;
}
BOOL WINAPI FakeSetWindow(HIMC, LPCOMPOSITIONFORM form) {
  Ime().placed = form->ptCurrentPos;
  return TRUE;
}
// Only the result string is served; any other index answers 0, as an empty string.
LONG WINAPI FakeGetString(HIMC, DWORD index, LPVOID buffer, DWORD size) {
  if (index != GCS_RESULTSTR) return 0;
  if (Ime().error != 0) return Ime().error;
  const Text& text = Ime().result;
  // A null buffer is the size query and gets the full byte count; a real buffer gets at most size
  // bytes, and the count copied is returned.
  if (!buffer) return static_cast<LONG>(text.size());
  const DWORD n = std::min<DWORD>(size, static_cast<DWORD>(text.size()));
  std::memcpy(buffer, text.data(), n);
  return static_cast<LONG>(n);
}

class TextEditorImeTest : public TextEditorTest {
 protected:
  void SetUp() override {
    TextEditorTest::SetUp();
    // The record is a function-local static that outlives each test, so without this reset
    // results, errors and release counts would carry over.
    Ime() = {};
  }
  void Compose(const Text& result, LPARAM lParam = 0x1C00) {
    Ime().result = result;
    Send(WM_IME_COMPOSITION, 0x3F, lParam);
  }
  // The hooks are fixture members, so they stay installed for the whole test and are removed with
  // the fixture.
  ImportHook getContext{"imm32.dll", "ImmGetContext", reinterpret_cast<void*>(&FakeGetContext)};
  ImportHook release{"imm32.dll", "ImmReleaseContext", reinterpret_cast<void*>(&FakeReleaseContext)};
  ImportHook getWindow{"imm32.dll", "ImmGetCompositionWindow", reinterpret_cast<void*>(&FakeGetWindow)};
  ImportHook setWindow{"imm32.dll", "ImmSetCompositionWindow", reinterpret_cast<void*>(&FakeSetWindow)};
  ImportHook getString{"imm32.dll", "ImmGetCompositionStringA", reinterpret_cast<void*>(&FakeGetString)};
};

TEST_F(TextEditorImeTest, AResultIsInsertedWithoutSpacesAndTheWindowFollowsTheCaret) {
  ASSERT_TRUE(getString.Installed());
  ASSERT_GT(Make({.width = 300}), 0);
  Compose("a 中\xA1\xA1文");
  // Both the ASCII space and the two bytes between the two Chinese characters are gone, while the
  // characters themselves stay.
  EXPECT_EQ(editor.Caption(), "a中文");
  // One release shows the context taken to read the result was given back.
  EXPECT_EQ(Ime().releases, 1);
  // Any other lparam only moves the composition window, to the caret behind the text.
  Compose("zz", GCS_COMPSTR);
  EXPECT_EQ(editor.Caption(), "a中文");
  EXPECT_EQ(Ime().releases, 2);
  // The fake records a host-coordinate point: the editor's origin plus the caret offset, truncated
  // from float to LONG.
  const RECT rect = editor.RectInHost();
  EXPECT_GT(editor.EditorState().caretX, static_cast<float>(editor.TextRect().left));
  EXPECT_EQ(Ime().placed.x, rect.left + static_cast<LONG>(editor.EditorState().caretX));
  EXPECT_EQ(Ime().placed.y, rect.top + static_cast<LONG>(editor.EditorState().caretY));
}

TEST_F(TextEditorImeTest, TheSpaceRemovalWalksCharactersNotBytes) {
  ASSERT_GT(Make({.width = 300}), 0);
  // A trail byte 0xA1 followed by a lead byte 0xA1 is no full-width space.
  const Text text = "\xB0\xA1\xA1\xB0";
  Compose(text);
  EXPECT_EQ(editor.Caption(), text);
}

TEST_F(TextEditorImeTest, AnErrorAnswerIsNoText) {
  ASSERT_GT(Make(), 0);
  Ime().error = IMM_ERROR_GENERAL;
  Compose("ignored");
  EXPECT_EQ(editor.Caption(), "");
  // The context is released even when the string query fails.
  EXPECT_EQ(Ime().releases, 1);
}

TEST_F(TextEditorImeTest, TheInputModeAndTheMaximumLengthApply) {
  ASSERT_GT(Make({.inputMode = 3, .maxLength = 3}), 0);
  Compose("1中2a34");
  // Input mode 3 drops the non-digits, and the maximum length of 3 then keeps only 1, 2 and 3 of
  // the four digits.
  EXPECT_EQ(editor.Caption(), "123");
  TextEditor readOnly;
  ASSERT_GT(readOnly.Create(window, {.top = 100, .inputMode = 1}), 0);
  Ime().result = "x";
  SendToControl(readOnly.ControlIndex(), window, WM_IME_COMPOSITION, 0x3F, 0x1C00);
  EXPECT_EQ(readOnly.Caption(), "");
  readOnly.ClearState();
}

}  // namespace
}  // namespace tovik::test
