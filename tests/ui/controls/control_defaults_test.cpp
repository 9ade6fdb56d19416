// Default message handling and fonts of a control.
#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"
#include "ui/core/control_message.h"
#include "ui/core/ini_document.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

using ControlDefaultsTest = ControlTest;

// The key mask the handler last received, or -1 until a handler has run.
int lastKeys = -1;
// Answers 7, so the handler's answer can be told apart from the default 1.
LRESULT CALLBACK KeyAnswer(HWND, INT_PTR, WPARAM, int keys) {
  lastKeys = keys;
  return 7;
}

// The thread's own key state, which GetKeyState reads: other tests' input cannot change it.
void HoldKeys(std::initializer_list<BYTE> keys, bool down) {
  // GetKeyboardState fills the array first, so other keys keep their state. 0x80, the high bit,
  // marks a key as down.
  BYTE state[256] = {};
  GetKeyboardState(state);
  for (BYTE key : keys) state[key] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

TEST_F(ControlDefaultsTest, KeysFocusAndWheelFollowTheDefaultHandling) {
  TestControl parent, label, check;
  parent.Create(window);
  label.Create(window, {.parentIndex = 1, .type = 1});
  check.Create(window, {.type = 4});
  EXPECT_EQ(SendToControl(2, window, WM_KEYDOWN, 'A', 0), 1);  // no handler: 1
  label.SetKeyDownHandler(&KeyAnswer);
  HoldKeys({VK_CONTROL, VK_SHIFT}, true);
  // With Ctrl and Shift held, the handler gets mask 3 and its 7 becomes the message result.
  EXPECT_EQ(SendToControl(2, window, WM_KEYDOWN, 'A', 0), 7);
  HoldKeys({VK_CONTROL, VK_SHIFT}, false);
  EXPECT_EQ(lastKeys, 3);

  label.redraws.clear();
  check.redraws.clear();
  // Losing focus redraws the type 4 control with code 9 and leaves the type 1 control undrawn.
  SendToControl(2, window, WM_KILLFOCUS, 0, 0);
  SendToControl(3, window, WM_KILLFOCUS, 0, 0);
  EXPECT_TRUE(label.redraws.empty());
  EXPECT_EQ(check.redraws, std::vector<int>{9});

  parent.heard.clear();
  // 120 in the high word is one wheel notch. It reaches the parent only after SetWheelToParent is
  // set to 1.
  SendToControl(2, window, WM_MOUSEWHEEL, 120 << 16, 0);
  EXPECT_EQ(parent.Count(WM_MOUSEWHEEL), 0);
  SendToControl(2, window, ToMessage(ControlMessage::SetWheelToParent), 1, 0);
  SendToControl(2, window, WM_MOUSEWHEEL, 120 << 16, 0);
  EXPECT_EQ(parent.Count(WM_MOUSEWHEEL), 1);
}

// A control's font is searched for in order. The UiFontTable section named from the host's handle
// comes first, with keys for the control's type number and then for 0. The section built from 0
// comes next, and the library default comes last.
TEST_F(ControlDefaultsTest, FontsComeFromTheControlThePendingTableTheWindowOrTheDefault) {
  UiLibraryGlobals& globals = LibraryGlobals();
  UiFontTable().Clear();
  TestControl plain, button, label, other;
  plain.Create(window, {.type = 7});
  EXPECT_EQ(plain.Font(), globals.defaultFontSpec);

  const Text section = "待补字体" + std::to_string(reinterpret_cast<INT_PTR>(window));
  UiFontTable().Write(section, "组件16字体名称", "宋体");
  UiFontTable().Write(section, "组件16字体大小", "20");
  UiFontTable().Write(section, "组件16字体发光", "1");
  UiFontTable().Write(section, "组件0字体名称", "黑体");
  UiFontTable().Write("待补字体0", "组件45字体名称", "微软雅黑");
  button.Create(window, {.type = 16});
  label.Create(window, {.type = 1});
  other.Create(window, {.type = 45});
  const FontSpec buttonFont = button.Font();
  EXPECT_EQ(buttonFont.name, "宋体");
  EXPECT_EQ(buttonFont.size, 20);
  EXPECT_EQ(buttonFont.glow, 1);
  // A glow with no colour given gets colour 0 and radius 4.
  EXPECT_EQ(buttonFont.glowColor, 0u);
  EXPECT_EQ(buttonFont.glowRadius, 4);
  EXPECT_EQ(label.Font().name, "黑体");
  EXPECT_EQ(other.Font().name, "黑体");  // the window's own entry comes before "待补字体0"
  // Once taken, the table no longer matters to that control.
  UiFontTable().Write(section, "组件16字体名称", "楷体");
  EXPECT_EQ(button.Font().name, "宋体");

  // SetFont with only a size of 0: the default size and face, and FontApplied.
  plain.heard.clear();
  // Size 0 means the default size and face, and the control hears FontApplied once.
  plain.SetFont({.size = 0});
  EXPECT_EQ(plain.Font().size, globals.defaultFontSpec.size);
  EXPECT_EQ(plain.Font().name, globals.defaultFontName);
  EXPECT_EQ(plain.Count(ToMessage(ControlMessage::FontApplied)), 1);
  plain.heard.clear();
  // With no arguments, nothing is applied.
  plain.SetFont();
  EXPECT_EQ(plain.Count(ToMessage(ControlMessage::FontApplied)), 0);
  plain.SetFontDefaultFace({.size = 18});
  EXPECT_EQ(plain.Font().glowRadius, 2);

  // FontChanged with a size of 0 keeps the own size and takes colour and style.
  RecordOf(1).font = FontSpec{.name = "", .size = 0, .style = 3, .color = 0x0000FF};
  SendToControl(1, window, ToMessage(ControlMessage::FontChanged));
  EXPECT_EQ(plain.ControlFields().fontSize, 18);
  EXPECT_EQ(plain.ControlFields().fontStyle, 3);
  EXPECT_EQ(plain.ControlFields().fontColor, 0x0000FFu);
  EXPECT_EQ(TextIsTrue("真"), 1);
  EXPECT_EQ(TextIsTrue("假"), 0);
  EXPECT_EQ(TextIsTrue(""), 0);
  // Clears the shared table so its entries do not reach later tests.
  UiFontTable().Clear();
}

// cursorOwned decides teardown: a made cursor is destroyed and a system cursor is not. Both fields
// end up null.
TEST_F(ControlDefaultsTest, DestroyingAControlDestroysOnlyACursorItMade) {
  TestControl shared, own;
  shared.Create(window);
  own.Create(window);
  // LoadCursor of a system cursor answers a shared handle.
  const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  shared.Fields().cursor = hand;
  const BYTE andMask[4 * 32] = {}, xorMask[4 * 32] = {};
  // A 32 by 32 cursor with blank masks, made by this process so that it can be destroyed.
  const HCURSOR made = CreateCursor(GetModuleHandleA(nullptr), 0, 0, 32, 32, andMask, xorMask);
  ASSERT_NE(made, nullptr);
  own.Fields().cursor = made;
  own.Fields().cursorOwned = true;
  EXPECT_EQ(SendToControl(2, window, ToMessage(ControlMessage::GetCursor)),
            reinterpret_cast<LRESULT>(made));
  shared.Destroy();
  own.Destroy();
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(hand, &info));  // the shared system cursor lives on
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  EXPECT_FALSE(DestroyCursor(made));  // already destroyed by the teardown
  EXPECT_EQ(own.ControlFields().cursor, nullptr);
  EXPECT_EQ(shared.ControlFields().cursor, nullptr);
}

}  // namespace
}  // namespace tovik::test
