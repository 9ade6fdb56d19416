/*
 * Drives PopupMenu only through messages sent to its window and through the fixture's Hover and
 * Click helpers. Each test checks visibility, the hot row, recorded click-handler calls and the
 * library-wide popupMenuOpen flag, which must return to 0 whenever the whole chain is hidden. The
 * groups cover showing, hover and sub-menus, choosing by mouse and by access key, keyboard
 * movement, the ways a menu closes, and handlers that destroy or delete the menu mid-dispatch.
 * They also cover a host window's reaction and repeated open and close cycles that must leave no
 * window, registry record or GDI object behind.
 */
#include <memory>

#include "tests/support/leak_cycles.h"
#include "tests/ui/controls/popup_menu_fixture.h"
#include "tests/ui/window/compose_fixture.h"
#include "ui/core/window_property.h"

namespace tovik::test {
namespace {

// Reference to the library-wide open flag, which the fixture's SetUp resets to 0.
int& OpenFlag() { return LibraryGlobals().popupMenuOpen; }

// The thread's key state with only these keys down; restored by the destructor.
class HeldKeys {
 public:
  explicit HeldKeys(const std::vector<int>& keys) {
    // The current state is saved first, then every key not listed is set to up.
    GetKeyboardState(saved_);
    BYTE state[256] = {};
    // 0x80, the high bit, marks a key as down in a keyboard state array.
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  // Restoring on scope exit keeps the fake keys out of later cases and tests.
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256] = {};
};

class PopupMenuInput : public PopupMenuTest {
 protected:
  // A menu "A", "B", separator, "More" (opens `sub`), "Gone" (disabled); `sub` holds "X", "Y".
  void MakeChain() {
    // sub is filled first, so its window handle exists when menu's row 4 names it.
    Make(sub, {{.caption = "X"}, {.caption = "Y"}});
    Make(menu, {{.caption = "&A"},
                {.caption = "&B"},
                {.separator = 1},
                {.caption = "More", .submenu = sub.WindowHandle()},
                {.caption = "Gone", .disabled = 1}});
    // Both menus record into MenuClicks, so a test can tell which one chose a row by the recorded
    // window handle.
    menu.SetClickHandler(&RecordClick);
    sub.SetClickHandler(&RecordClick);
  }

  PopupMenu menu, sub;
};

// --- Showing -------------------------------------------------------------------------------

TEST_F(PopupMenuInput, PopupAtShowsTheMenuAtThePointAndDrawsIt) {
  MakeChain();
  Open(menu, 20100, 20200);
  EXPECT_TRUE(Visible(menu));
  RECT r = {};
  GetWindowRect(menu.WindowHandle(), &r);
  EXPECT_EQ(r.left, 20100);
  EXPECT_EQ(r.top, 20200);
  EXPECT_EQ(menu.Closed(), 0);
  // Showing draws into a buffer DC that HideChain releases again.
  EXPECT_NE(menu.BufferDc(), nullptr);
  EXPECT_EQ(OpenFlag(), 1);
  // 21270 is 10 pixels from the work area's right edge at 21280, so the menu opens leftward with
  // its right edge on the point. yOffset 7 moves the top to 20107.
  menu.PopupAt({.x = 21270, .y = 20100, .yOffset = 7, .activate = false});
  GetWindowRect(menu.WindowHandle(), &r);
  EXPECT_EQ(r.right, 21270);  // opened to the left of the point
  EXPECT_EQ(r.top, 20107);
}

TEST_F(PopupMenuInput, HidingReleasesTheBufferAndClearsTheFlag) {
  MakeChain();
  Open(menu);
  menu.HideChain();
  EXPECT_FALSE(Visible(menu));
  EXPECT_EQ(menu.BufferDc(), nullptr);
  EXPECT_EQ(menu.Closed(), 1);
  EXPECT_EQ(OpenFlag(), 0);
}

// --- Hover and sub-menus -------------------------------------------------------------------

TEST_F(PopupMenuInput, HoverMovesTheHotRowAndSkipsWhatCannotBeChosen) {
  MakeChain();
  Open(menu);
  Hover(menu, 2);
  EXPECT_EQ(menu.HotItem(), 2);
  Hover(menu, 1);
  EXPECT_EQ(menu.HotItem(), 1);
  // lastHotItem keeps the last row that was hot.
  EXPECT_EQ(menu.lastHotItem, 1);
  Hover(menu, 5);  // disabled
  // Rows that cannot be chosen clear the hot row to 0 rather than keeping the previous one.
  EXPECT_EQ(menu.HotItem(), 0);
  Hover(menu, 3);  // separator
  EXPECT_EQ(menu.HotItem(), 0);
}

TEST_F(PopupMenuInput, SubmenuOpensBesideItsRowAndHidesWhenAnotherRowGetsHot) {
  MakeChain();
  Open(menu);
  // Hovering row 4, More, is enough to open sub.
  Hover(menu, 4);
  ASSERT_TRUE(Visible(sub));
  RECT parent = {}, child = {};
  GetWindowRect(menu.WindowHandle(), &parent);
  GetWindowRect(sub.WindowHandle(), &child);
  // The sub-menu overlaps its parent by 3 pixels, and its top sits 1 pixel above row 4's top on
  // screen.
  EXPECT_EQ(child.left, parent.right - 3);
  EXPECT_EQ(child.top, parent.top + menu.ItemRect(4).top - 1);
  // sub takes its parent's closeOnLeave setting.
  EXPECT_EQ(sub.CloseOnLeave(), menu.CloseOnLeave());
  Hover(menu, 1);
  EXPECT_FALSE(Visible(sub));
  EXPECT_TRUE(Visible(menu));
  EXPECT_EQ(OpenFlag(), 1);  // its parent is still shown
}

TEST_F(PopupMenuInput, SubmenuClosesWithItsParent) {
  MakeChain();
  Open(menu);
  Hover(menu, 4);
  ASSERT_TRUE(Visible(sub));
  menu.HideChain();
  // HideChain on the parent also hides the shown sub-menu and releases its buffer.
  EXPECT_FALSE(Visible(menu));
  EXPECT_FALSE(Visible(sub));
  EXPECT_EQ(sub.BufferDc(), nullptr);
  EXPECT_EQ(OpenFlag(), 0);
}

TEST_F(PopupMenuInput, HideChainFromASubmenuHidesItsParents) {
  MakeChain();
  Open(menu);
  Hover(menu, 4);
  // Hiding from the child walks up and hides the parent as well.
  sub.HideChain();
  EXPECT_FALSE(Visible(sub));
  EXPECT_FALSE(Visible(menu));
  EXPECT_EQ(OpenFlag(), 0);
}

// --- Choosing ------------------------------------------------------------------------------

TEST_F(PopupMenuInput, ClickChoosesTheRowOnceAfterHidingTheMenu) {
  MakeChain();
  Open(menu);
  Click(menu, 2);
  ASSERT_EQ(MenuClicks().size(), 1u);
  // The handler receives the menu window and the row index, 2 for B.
  EXPECT_EQ(MenuClicks()[0].menu, menu.WindowHandle());
  EXPECT_EQ(MenuClicks()[0].index, 2);
  EXPECT_FALSE(Visible(menu));
  EXPECT_EQ(OpenFlag(), 0);
  // A second release without a press chooses nothing.
  Send(menu.WindowHandle(), WM_LBUTTONUP, 0, RowPoint(menu, 2));
  EXPECT_EQ(MenuClicks().size(), 1u);
}

TEST_F(PopupMenuInput, PressAndReleaseMustBeOnTheSameEnabledRow) {
  MakeChain();
  Open(menu);
  const HWND window = menu.WindowHandle();
  // A press on row 1 and a release on row 2 choose nothing. A press and release on the separator,
  // row 3, choose nothing either, and the menu stays open.
  Hover(menu, 1);
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(menu, 1));
  Hover(menu, 2);
  Send(window, WM_LBUTTONUP, 0, RowPoint(menu, 2));
  Hover(menu, 3);  // separator
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(menu, 3));
  Send(window, WM_LBUTTONUP, 0, RowPoint(menu, 3));
  EXPECT_TRUE(MenuClicks().empty());
  EXPECT_TRUE(Visible(menu));
}

// The press and release carry their own point: a move the system merged away, or one the menu
// saw before it showed under the pointer, must not decide the row.
TEST_F(PopupMenuInput, PressAndReleaseChooseTheRowAtTheirOwnPoint) {
  struct Case {
    const char* name;
    int hoveredFirst;  // 0: no move at all
  };
  // In both cases the row comes from the press at row 2: once with no move before it, once after a
  // move over row 1.
  for (const Case& c : {Case{"no move first", 0}, Case{"a move over another row first", 1}}) {
    SCOPED_TRACE(c.name);
    MenuClicks().clear();
    PopupMenu shown;
    const HWND window = Make(shown, {{.caption = "A"}, {.caption = "B"}, {.caption = "C"}});
    shown.SetClickHandler(&RecordClick);
    Open(shown);
    if (c.hoveredFirst) Hover(shown, c.hoveredFirst);
    Send(window, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(shown, 2));
    // The press itself moved the hot row to 2.
    EXPECT_EQ(shown.HotItem(), 2);
    Send(window, WM_LBUTTONUP, 0, RowPoint(shown, 2));
    EXPECT_EQ(MenuClicks().size(), 1u);
    // Guarded, so a missing click fails the size check above instead of reading an empty vector.
    if (!MenuClicks().empty()) {
      EXPECT_EQ(MenuClicks()[0].index, 2);
    }
    EXPECT_FALSE(Visible(shown));
  }
}

TEST_F(PopupMenuInput, ClickInASubmenuClosesTheChainAndNamesTheSubmenu) {
  MakeChain();
  Open(menu);
  Hover(menu, 4);
  Click(sub, 2);
  ASSERT_EQ(MenuClicks().size(), 1u);
  EXPECT_EQ(MenuClicks()[0].menu, sub.WindowHandle());
  EXPECT_EQ(MenuClicks()[0].index, 2);
  EXPECT_FALSE(Visible(sub));
  EXPECT_FALSE(Visible(menu));
  EXPECT_EQ(OpenFlag(), 0);
}

TEST_F(PopupMenuInput, AccessKeyChoosesItsRowAndLowerCaseKeysNeverMatch) {
  Make(menu, {{.caption = "&open"}, {.caption = "&Save"}, {.caption = "&Save too"}});
  menu.SetClickHandler(&RecordClick);
  Open(menu);
  // 'O' is the O key's virtual-key code. The lowercase o in "&open" does not match it.
  Send(menu.WindowHandle(), WM_KEYUP, 'O');
  EXPECT_TRUE(MenuClicks().empty());
  EXPECT_TRUE(Visible(menu));
  Send(menu.WindowHandle(), WM_KEYUP, 'S');
  ASSERT_EQ(MenuClicks().size(), 1u);
  EXPECT_EQ(MenuClicks()[0].index, 2);  // the first match only
  EXPECT_FALSE(Visible(menu));
}

TEST_F(PopupMenuInput, AccessKeyWithoutAHandlerJustCloses) {
  Make(menu, {{.caption = "&Quit"}});
  Open(menu);
  // No handler is set. The key still closes the menu.
  Send(menu.WindowHandle(), WM_KEYUP, 'Q');
  EXPECT_FALSE(Visible(menu));
}

// held lists the keys down during the key-up. chosen says whether the row should fire.
struct ModifierCase {
  const char* name;
  std::vector<int> held;
  bool chosen;
};

class PopupMenuModifiers : public PopupMenuInput,
                           public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(PopupMenuModifiers, RowWithCtrlNeedsCtrl) {
  // The row asks for VK_CONTROL as its modifiers value.
  Make(menu, {{.caption = "&K", .modifiers = VK_CONTROL}});
  menu.SetClickHandler(&RecordClick);
  Open(menu);
  {
    // The keys are held only for the key-up and are restored before the checks.
    HeldKeys keys(GetParam().held);
    Send(menu.WindowHandle(), WM_KEYUP, 'K');
  }
  EXPECT_EQ(MenuClicks().size(), GetParam().chosen ? 1u : 0u);
  // A chosen row closes the menu. An unchosen one leaves it shown.
  EXPECT_EQ(Visible(menu), !GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PopupMenuModifiers,
    ::testing::Values(ModifierCase{"none", {}, false}, ModifierCase{"ctrl", {VK_CONTROL}, true},
                      ModifierCase{"ctrlShift", {VK_CONTROL, VK_SHIFT}, true},
                      ModifierCase{"shift", {VK_SHIFT}, false},
                      ModifierCase{"ctrlAlt", {VK_CONTROL, VK_MENU}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuModifiers, CodesOrTogether) {
  // The value ORs the held keys' virtual-key codes. VK_CONTROL | VK_MENU is 17 | 18 = 19, while
  // VK_CONTROL | VK_SHIFT is 17 | 16 = 17, the same as Ctrl alone. This matches the table above,
  // where ctrl+shift chooses a Ctrl row and ctrl+alt does not.
  const std::pair<std::vector<int>, std::int32_t> cases[] = {
      {{}, 0},          {{VK_CONTROL}, 17},          {{VK_SHIFT}, 16},
      {{VK_MENU}, 18},  {{VK_CONTROL, VK_MENU}, 19}, {{VK_CONTROL, VK_SHIFT}, 17}};
  for (const auto& [held, value] : cases) {
    HeldKeys keys(held);
    EXPECT_EQ(MenuModifiers(), value);
  }
}

// --- Keyboard ------------------------------------------------------------------------------

TEST_F(PopupMenuInput, UpAndDownSkipSeparatorsDisabledAndHiddenRows) {
  // Rows 1 to 6 are A, separator, disabled B, C, hidden D and E, so only 1, 4 and 6 can be hot.
  Make(menu, {{.caption = "A"},
              {.separator = 1},
              {.caption = "B", .disabled = 1},
              {.caption = "C"},
              {.caption = "D", .hidden = 1},
              {.caption = "E"}});
  menu.SetClickHandler(&RecordClick);
  Open(menu);
  const HWND window = menu.WindowHandle();
  std::vector<int> hot;
  for (int i = 0; i < 4; ++i) {
    Send(window, WM_KEYDOWN, VK_DOWN);
    hot.push_back(menu.HotItem());
  }
  for (int i = 0; i < 3; ++i) {
    Send(window, WM_KEYDOWN, VK_UP);
    hot.push_back(menu.HotItem());
  }
  // Down from no hot row gives 1, 4, 6, then wraps to 1. Up from 1 wraps to 6, then 4, then 1.
  EXPECT_EQ(hot, (std::vector<int>{1, 4, 6, 1, 6, 4, 1}));
  Send(window, WM_KEYDOWN, VK_DOWN);
  // Down from 1 lands on 4, and Return chooses it.
  Send(window, WM_KEYDOWN, VK_RETURN);
  ASSERT_EQ(MenuClicks().size(), 1u);
  EXPECT_EQ(MenuClicks()[0].index, 4);
  EXPECT_FALSE(Visible(menu));
}

TEST_F(PopupMenuInput, EscapeClosesEverything) {
  MakeChain();
  Open(menu);
  Hover(menu, 4);
  ASSERT_TRUE(Visible(sub));
  // Escape sent to the sub-menu closes its parent too and chooses nothing.
  Send(sub.WindowHandle(), WM_KEYDOWN, VK_ESCAPE);
  EXPECT_FALSE(Visible(sub));
  EXPECT_FALSE(Visible(menu));
  EXPECT_TRUE(MenuClicks().empty());
  EXPECT_EQ(OpenFlag(), 0);
}

TEST_F(PopupMenuInput, RightOpensTheHotRowsSubmenu) {
  MakeChain();
  Open(menu);
  const HWND window = menu.WindowHandle();
  // Three Downs land on 1, 2 and 4, skipping the separator at 3.
  Send(window, WM_KEYDOWN, VK_DOWN);
  Send(window, WM_KEYDOWN, VK_DOWN);
  Send(window, WM_KEYDOWN, VK_DOWN);
  ASSERT_EQ(menu.HotItem(), 4);
  EXPECT_FALSE(Visible(sub));
  // Right opens the hot row's sub-menu without any hover.
  Send(window, WM_KEYDOWN, VK_RIGHT);
  EXPECT_TRUE(Visible(sub));
  Send(window, WM_KEYDOWN, VK_UP);  // leaving the row hides it again
  EXPECT_FALSE(Visible(sub));
}

// --- Closing -------------------------------------------------------------------------------

TEST_F(PopupMenuInput, LosingActivationClosesUnlessTheHotRowOpensASubmenu) {
  MakeChain();
  Open(menu);
  Hover(menu, 4);
  // While row 4, whose sub-menu is open, is hot, losing activation leaves the menu shown. Once row
  // 1 is hot, the same message closes it.
  Send(menu.WindowHandle(), WM_ACTIVATE, WA_INACTIVE);
  EXPECT_TRUE(Visible(menu));
  Hover(menu, 1);
  Send(menu.WindowHandle(), WM_ACTIVATE, WA_INACTIVE);
  EXPECT_FALSE(Visible(menu));
  EXPECT_EQ(OpenFlag(), 0);
}

TEST_F(PopupMenuInput, SwitchingApplicationsClosesTheChainEvenOnActivation) {
  MakeChain();
  Open(menu);
  Hover(menu, 4);
  // Even with wParam TRUE, application activation sent to the sub-menu hides the whole chain.
  Send(sub.WindowHandle(), WM_ACTIVATEAPP, TRUE);
  EXPECT_FALSE(Visible(sub));
  EXPECT_FALSE(Visible(menu));
}

TEST_F(PopupMenuInput, LeavingClosesOnlyWithCloseOnLeaveAndNoOpenSubmenu) {
  MakeChain();
  // closeOnLeave is 1 here, unlike in the fixture's Open.
  menu.PopupAt({.x = 20100, .y = 20100, .closeOnLeave = 1, .activate = false});
  const HWND window = menu.WindowHandle();
  Hover(menu, 4);
  Send(window, WM_MOUSEHOVER);
  Send(window, WM_MOUSELEAVE);
  EXPECT_TRUE(Visible(menu));  // its sub-menu is open
  // The leave clears the hot row, while lastHotItem still records 4.
  EXPECT_EQ(menu.HotItem(), 0);
  EXPECT_EQ(menu.lastHotItem, 4);
  Hover(menu, 1);
  Send(window, WM_MOUSEHOVER);
  EXPECT_EQ(menu.IsHovered(), 1);
  Send(window, WM_MOUSELEAVE);
  // With row 1 hot and no sub-menu open, the leave closes the chain.
  EXPECT_FALSE(Visible(menu));
  EXPECT_EQ(OpenFlag(), 0);
  // A late leave after the chain was hidden draws nothing.
  Send(window, WM_MOUSELEAVE);
  EXPECT_EQ(menu.BufferDc(), nullptr);
}

// Returning 1 takes over the close, so the menu stays shown.
LRESULT CALLBACK KeepOpen(HWND) { return 1; }

TEST_F(PopupMenuInput, CloseHandlerThatTakesOverKeepsTheMenuShownButClosed) {
  MakeChain();
  menu.SetCloseHandler(&KeepOpen);
  Open(menu);
  menu.HideChain();
  // The handler's 1 kept the menu visible, yet it counts as closed.
  EXPECT_TRUE(Visible(menu));
  EXPECT_EQ(menu.Closed(), 1);
  menu.HideChain(true);  // already closed: nothing
  EXPECT_TRUE(Visible(menu));
  Open(menu);
  // After reopening, HideChain(true) hides the menu even though the handler still returns 1.
  menu.HideChain(true);
  EXPECT_FALSE(Visible(menu));
}

// --- Handlers that end the menu ------------------------------------------------------------

PopupMenu* destroyTarget = nullptr;
// Destroys the menu from inside its own click handler, through the pointer the test sets.
void CALLBACK DestroyFromHandler(HWND, INT_PTR) { destroyTarget->Destroy(); }

TEST_F(PopupMenuInput, RowHandlerMayDestroyTheMenu) {
  MakeChain();
  menu.SetClickHandler(&DestroyFromHandler);
  destroyTarget = &menu;
  Open(menu);
  const HWND window = menu.WindowHandle();
  const int index = menu.RegistryIndex();
  // The handler destroys the window mid-dispatch. The menu must then clear its handle, release its
  // registry record and reset the flag.
  Click(menu, 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(menu.WindowHandle(), nullptr);
  EXPECT_EQ(WindowRegistry::Instance()[index].released, 1);
  EXPECT_EQ(OpenFlag(), 0);
  // The access-key path calls the handler before closing.
  Make(menu, {{.caption = "&Z"}});
  menu.SetClickHandler(&DestroyFromHandler);
  Open(menu);
  Send(menu.WindowHandle(), WM_KEYUP, 'Z');
  EXPECT_EQ(menu.WindowHandle(), nullptr);
  EXPECT_EQ(OpenFlag(), 0);
}

std::unique_ptr<PopupMenu>* ownedMenu = nullptr;
// Deletes the PopupMenu object itself from inside the handler.
void CALLBACK DeleteFromHandler(HWND, INT_PTR) { ownedMenu->reset(); }

TEST_F(PopupMenuInput, RowHandlerMayDeleteTheMenuObject) {
  auto owned = std::make_unique<PopupMenu>();
  ownedMenu = &owned;
  Make(*owned, {{.caption = "&A"}, {.caption = "B"}});
  owned->SetClickHandler(&DeleteFromHandler);
  Open(*owned);
  const HWND window = owned->WindowHandle();
  // 'A' is row 1's access key, so the handler runs and owned is null once SendMessageA returns.
  Send(window, WM_KEYUP, 'A');
  EXPECT_EQ(owned, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(OpenFlag(), 0);
}

TEST_F(PopupMenuInput, ShownMenuObjectGoingAwayClosesItsSubmenuAndUnlinksIt) {
  Make(sub, {{.caption = "X"}});
  auto owned = std::make_unique<PopupMenu>();
  Make(*owned, {{.caption = "More", .submenu = sub.WindowHandle()}});
  Open(*owned);
  Hover(*owned, 1);
  ASSERT_TRUE(Visible(sub));
  // Deleting the shown parent hides its sub-menu and clears the parent property on sub's window.
  owned.reset();
  EXPECT_FALSE(Visible(sub));
  EXPECT_EQ(Property(sub.WindowHandle(), kMenuParentProperty), 0);
  EXPECT_EQ(OpenFlag(), 0);
  sub.HideChain();  // no parent to walk to any more
  // sub remains a live window after HideChain.
  EXPECT_TRUE(IsWindow(sub.WindowHandle()));
}

LRESULT CALLBACK DeleteOnClose(HWND) {
  ownedMenu->reset();
  return 0;
}

TEST_F(PopupMenuInput, CloseHandlerMayDeleteTheMenuObjectWhenTheMouseLeaves) {
  auto owned = std::make_unique<PopupMenu>();
  ownedMenu = &owned;
  Make(*owned, {{.caption = "A"}});
  owned->SetCloseHandler(&DeleteOnClose);
  owned->PopupAt({.x = 20100, .y = 20100, .closeOnLeave = 1, .activate = false});
  const HWND window = owned->WindowHandle();
  // closeOnLeave plus a leave with row 1 hot calls the close handler, which deletes the menu
  // object.
  Hover(*owned, 1);
  Send(window, WM_MOUSEHOVER);
  Send(window, WM_MOUSELEAVE);
  EXPECT_EQ(owned, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(OpenFlag(), 0);
}

TEST_F(PopupMenuInput, DestroyingTheOwnerWhileOpenLeavesNothingBehind) {
  auto owner = std::make_unique<TestWindow>(DefWindowProcA);
  // Both menus are owned by a plain test window.
  Make(sub, {{.caption = "X"}}, {.owner = owner->handle()});
  Make(menu, {{.caption = "More", .submenu = sub.WindowHandle()}}, {.owner = owner->handle()});
  Open(menu);
  Hover(menu, 1);
  ASSERT_TRUE(Visible(sub));
  const HWND windows[] = {menu.WindowHandle(), sub.WindowHandle()};
  const int indices[] = {menu.RegistryIndex(), sub.RegistryIndex()};
  // Destroying the owner takes its owned menu windows with it. Both menus must then drop their
  // handles and release their records and thunks.
  owner.reset();
  for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
  for (int index : indices) {
    EXPECT_EQ(WindowRegistry::Instance()[index].released, 1);
    EXPECT_FALSE(WindowRegistry::Instance()[index].windowProcThunk);
  }
  EXPECT_EQ(menu.WindowHandle(), nullptr);
  EXPECT_EQ(sub.WindowHandle(), nullptr);
  EXPECT_EQ(OpenFlag(), 0);
}

// --- Host windows --------------------------------------------------------------------------

TEST_F(PopupMenuInput, HostClearsTheFlagOnMouseActivation) {
  // The host is created hidden, not layered and without a caption.
  HostWindow host;
  const HWND window = host.Create({.left = 20, .top = 20, .width = 100, .height = 80,
                                   .visible = 0, .layered = 0, .showCaption = 0});
  MakeChain();
  Open(menu);
  ASSERT_EQ(OpenFlag(), 1);
  // WM_MOUSEACTIVATE on the host clears the flag while the menu is still shown. The later
  // HideChain leaves it at 0.
  Send(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window),
       MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(OpenFlag(), 0);
  menu.HideChain();
  EXPECT_EQ(OpenFlag(), 0);
  DestroyWindow(window);
}

// --- Leaks ---------------------------------------------------------------------------------

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
  // The LPARAM carries a pointer to the counter. Returning TRUE keeps the enumeration going.
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

// Counts every window belonging to the current thread, menus included.
int ThreadWindowCount() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST_F(PopupMenuInput, OpenAndCloseCyclesWithASubmenuLeaveNothing) {
  // Each cycle rebuilds both menus on the same objects and shifts x by i % 7. It hovers sub row 1
  // or 2 by i % 2, then closes by i % 3: a click in sub, Escape, or application deactivation.
  auto cycle = [this](int i) {
    MakeChain();
    Open(menu, 20100 + i % 7, 20100);
    Hover(menu, 4);
    Hover(sub, 1 + i % 2);
    switch (i % 3) {
      case 0: Click(sub, 1); break;
      case 1: Send(menu.WindowHandle(), WM_KEYDOWN, VK_ESCAPE); break;
      default: Send(menu.WindowHandle(), WM_ACTIVATEAPP, FALSE); break;
    }
    EXPECT_FALSE(Visible(menu));
    EXPECT_FALSE(Visible(sub));
    menu.Destroy();
    sub.Destroy();
  };
  // Warm-up runs i = 0 to 4. Clicks happen at i = 0 and 3, giving 2 before the baseline is taken.
  for (int i = 0; i < 5; ++i) cycle(i);
  PumpFor(20);
  const int windows = ThreadWindowCount();
  const int records = WindowRegistry::Instance().Count();
  const unsigned gdiObjects = GdiObjectsInUse();
  for (int i = 0; i < kLeakCycles; ++i) cycle(i);
  PumpFor(20);
  EXPECT_EQ(ThreadWindowCount(), windows);
  EXPECT_EQ(WindowRegistry::Instance().Count(), records);
  // Every record left in the registry must be released, with its thunk gone.
  for (int i = 1; i <= WindowRegistry::Instance().Count(); ++i) {
    EXPECT_EQ(WindowRegistry::Instance()[i].released, 1);
    EXPECT_FALSE(WindowRegistry::Instance()[i].windowProcThunk);
  }
  EXPECT_LE(GdiObjectsInUse(), gdiObjects);
  EXPECT_EQ(OpenFlag(), 0);
  // The measured run restarts i at 0 and clicks whenever i % 3 == 0, which is (kLeakCycles + 2) /
  // 3 times. For example, 30 cycles add 10 to the 2 from the warm-up.
  EXPECT_EQ(MenuClicks().size(), 2u + (kLeakCycles + 2u) / 3u);  // every third cycle clicks
}

}  // namespace
}  // namespace tovik::test
