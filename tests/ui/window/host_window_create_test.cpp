/*
 * Tests HostWindow::Create and what it leaves behind: placement, window styles derived from the
 * options, the window properties and registry record set when the window is attached, the defaults
 * and zero rules of stored fields, class naming with reuse of released records, modal loops,
 * cleanup after failed creation, icons, and windows that follow an owner. A second fixture creates
 * windows with a SkinPainter, where border width, corner size and a shadow window depend on the
 * skin and on whether the window is layered. Both fixtures empty WindowRegistry before
 * InitUiLibrary, so the first window of a test gets record 1 and the class "hbfcWindow_1".
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/gui.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/render/window_creation_helpers.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {
namespace {

// An absent property reads as 0.
INT_PTR Prop(HWND window, const char* name) {
  return reinterpret_cast<INT_PTR>(GetPropA(window, name));
}

RECT WindowRect(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

// The class name is read into a fixed 256-byte buffer and converted to Text.
Text ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

class CreateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override { WindowRegistry::Instance().Clear(); }
};

TEST_F(CreateTest, CentresOnTheWorkAreaOrTheOwnerTruncating) {
  HostWindow plain;
  // No position is given, so the window is centred on the work area; the odd sizes check integer
  // truncation of (W - 301) / 2.
  const HWND window = plain.Create({.width = 301, .height = 201, .layered = 0});
  ASSERT_NE(window, nullptr);
  RECT rect = WindowRect(window);
  EXPECT_EQ(rect.left, (WorkAreaWidth() - 301) / 2);
  EXPECT_EQ(rect.top, (WorkAreaHeight() - 201) / 2);

  test::TestWindow owner(DefWindowProcA, WS_POPUP | WS_VISIBLE, 900, 400);
  // The owner is moved to a known rect so the centring can be computed: 100, 50, 900 by 400.
  MoveWindow(owner.handle(), 100, 50, 900, 400, FALSE);
  HostWindow owned;
  const HWND child = owned.Create({.owner = owner.handle(), .width = 485, .height = 100,
                                   .layered = 0});
  rect = WindowRect(child);
  EXPECT_EQ(rect.left, 307);  // 100 + (900 - 485) / 2 = 307.5
  // 50 + (400 - 100) / 2 = 200.
  EXPECT_EQ(rect.top, 200);
  EXPECT_EQ(owned.State().binding.ownerWindow, owner.handle());
  // The owner option becomes the Win32 owner, not a parent.
  EXPECT_EQ(GetWindow(child, GW_OWNER), owner.handle());
}

TEST_F(CreateTest, StylesFollowTheOptions) {
  struct Case {
    HostWindowOptions options;
    DWORD style;
    DWORD exStyle;
  } cases[] = {
      {{}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU,
       WS_EX_LAYERED | WS_EX_APPWINDOW},
      {{.visible = 0, .clickThrough = 1, .layered = 0, .topmost = 1, .inTaskbar = 0},
       WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU,
       WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW},
      {{.layered = 0, .style = WS_POPUP | WS_BORDER}, WS_POPUP | WS_BORDER, WS_EX_APPWINDOW},
  };
  for (const Case& c : cases) {
    HostWindow object;
    const HWND window = object.Create(c.options);
    ASSERT_NE(window, nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    // Only the expected bits plus visible, border and clip-children are compared; in the third
    // case WS_VISIBLE and WS_CLIPCHILDREN are in the mask but not expected, so a given style is
    // used without the bits the defaults add.
    EXPECT_EQ(style & (c.style | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN), c.style);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                         WS_EX_APPWINDOW),
              c.exStyle);
    // The first case's default options give a layered window, so the property reads 1 there.
    EXPECT_EQ(Prop(window, "FC_Jytm"), c.options.layered ? 1 : 0);
    EXPECT_EQ(object.State().size.awaitingFirstSize, 0);  // cleared by the attach
  }
}

TEST_F(CreateTest, PropertiesAndRecordAfterAttach) {
  HostWindow object;
  const HWND window =
      object.Create({.look = {.outlined = 1, .roundCorners = 1, .cornerSize = 10}, .layered = 1});
  ASSERT_NE(window, nullptr);
  const int index = object.State().binding.registryIndex;
  // The registry was emptied in SetUp, so this is the first record.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(Prop(window, "Fc_lbID"), 1);
  EXPECT_EQ(Prop(window, "CK_Fcck"), 1);
  // The window procedure is replaced by the record's thunk; the property and GWLP_WNDPROC must
  // agree.
  EXPECT_EQ(Prop(window, "Fc_hProc"),
            reinterpret_cast<INT_PTR>(WindowRegistry::Instance()[1].windowProcThunk.Address()));
  EXPECT_EQ(Prop(window, "Fc_hProc"), GetWindowLongPtrA(window, GWLP_WNDPROC));
  // The cursor property equals the class cursor.
  EXPECT_EQ(Prop(window, "Ck_YGbzz"), static_cast<INT_PTR>(GetClassLongPtrA(window, GCLP_HCURSOR)));
  EXPECT_EQ(Prop(window, "CK_bkdkd"), 1);   // outlined: border 2 less one
  EXPECT_EQ(Prop(window, "Ck_tmyjd"), 10);  // layered, outlined, round: the corner size
  EXPECT_EQ(ClassOf(window), "hbfcWindow_1");
  EXPECT_EQ(WindowRegistry::Instance()[1].hwnd, window);
  EXPECT_EQ(WindowRegistry::Instance()[1].object, &object);
  EXPECT_EQ(object.Name(), "0");
  const HostCaption& caption = object.State().caption;
  // Caption font defaults set at creation.
  EXPECT_EQ(caption.fontName, LibraryGlobals().defaultFontName);
  EXPECT_EQ(caption.fontSize, 13);
  EXPECT_EQ(caption.fontColor, 0xFFFFFFu);
  EXPECT_EQ(caption.fontGlowColor, 0x808080u);
  EXPECT_EQ(caption.fontGlow, 1);
  EXPECT_EQ(object.State().paint.paintPending, 1);
}

TEST_F(CreateTest, StoredOptionsAndTheirZeroRules) {
  HostWindow object;
  // backgroundPlacement 3 is given without a background image, so it is not kept; zero
  // captionHeight and outlineAlpha become -1 and 255.
  object.Create(
      {.look = {.backgroundPlacement = 3, .captionHeight = 0, .outlineAlpha = 0}, .layered = 0});
  const HostWindowFields& f = object.State();
  EXPECT_EQ(f.caption.captionHeight, -1);
  EXPECT_EQ(f.frame.outlineAlpha, 255);
  EXPECT_EQ(f.background.backgroundPlacement, 0);  // no image: placement not kept
  EXPECT_EQ(f.background.backgroundColor, -1);
  EXPECT_EQ(f.background.backgroundAlpha, 255);
  EXPECT_EQ(f.frame.dragMove, 1);
  EXPECT_EQ(f.frame.sizingBorder, 3);
  EXPECT_EQ(f.caption.showCaption, 1);
  // No width or height was given, so the 420 by 300 default applies.
  EXPECT_EQ(f.size.windowWidth, 420);
  EXPECT_EQ(f.size.windowHeight, 300);
}

TEST_F(CreateTest, ClassNamesFollowTheRecordAndRecordsAreReused) {
  // Held by unique_ptr so this object can be destroyed late in a following test step.
  auto first = std::make_unique<HostWindow>();
  HostWindow second, third;
  const HWND a = first->Create({.layered = 0});
  const HWND b = second.Create({.layered = 0});
  EXPECT_EQ(ClassOf(a), "hbfcWindow_1");
  EXPECT_EQ(ClassOf(b), "hbfcWindow_2");
  EXPECT_EQ(second.Create({.layered = 0}), nullptr);  // already owns a live window

  // Destruction clears the object's handle and releases record 1 with its thunk, so the next
  // Create reuses record 1 and its class name.
  DestroyWindow(a);
  EXPECT_EQ(first->State().binding.hwnd, nullptr);
  EXPECT_EQ(WindowRegistry::Instance()[1].released, 1);
  EXPECT_FALSE(WindowRegistry::Instance()[1].windowProcThunk);
  const HWND c = third.Create({.layered = 0});
  EXPECT_EQ(ClassOf(c), "hbfcWindow_1");
  EXPECT_EQ(third.State().binding.registryIndex, 1);

  // A torn-down object creates again, and keeps its class name until then.
  EXPECT_EQ(first->State().binding.className, "hbfcWindow_1");
  // After its window is gone the object's caption font size reads 14, not the 13 of a fresh
  // window.
  EXPECT_EQ(first->State().caption.fontSize, 14);
  EXPECT_NE(first->Create({.layered = 0}), nullptr);
  // Records 1 and 2 are held by third and second, so the next free record is 3.
  EXPECT_EQ(first->State().binding.registryIndex, 3);
}

TEST_F(CreateTest, ATakenClassNameGetsTheProcedureAddressAppended) {
  Text name;
  // Returns 1 on success and writes the class name actually used.
  ASSERT_EQ(RegisterWindowClass("TovikTakenClass", DefWindowProcA, &name), 1);
  EXPECT_EQ(name, "TovikTakenClass");
  // The same name with a different procedure gets that procedure's address, in decimal, appended.
  ASSERT_EQ(RegisterWindowClass("TovikTakenClass", DefWindowProcW, &name), 1);
  EXPECT_EQ(name, "TovikTakenClass" +
                      std::to_string(reinterpret_cast<std::uintptr_t>(&DefWindowProcW)));
  // Both classes are removed so later tests can register them again.
  UnregisterWindowClass("TovikTakenClass");
  UnregisterWindowClass(name);
}

// Values captured inside the modal loop and checked after Create returns; held in a global because
// the timer callback receives no user data.
struct ModalSeen {
  HostWindow* modal = nullptr;
  std::vector<HWND> expectedDisabled;
  HWND alreadyOff = nullptr;
  bool disabledAsExpected = false;
  bool offNotListed = false;
  int recordModal = 0;
};
ModalSeen g_modalSeen;

// Runs inside the modal loop: looks at the other windows, then asks the modal window to close.
void CALLBACK InspectAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  // Killed first so the callback runs once.
  KillTimer(nullptr, id);
  ModalSeen& seen = g_modalSeen;
  const Array<HWND>& disabled = seen.modal->State().modalState.disabledWindows;
  seen.disabledAsExpected = true;
  for (HWND w : seen.expectedDisabled) {
    bool listed = false;
    for (HWND d : disabled) listed = listed || d == w;
    // Each expected window must be both listed and really disabled.
    seen.disabledAsExpected = seen.disabledAsExpected && listed && !IsWindowEnabled(w);
  }
  seen.offNotListed = true;
  // A window disabled before the modal loop must not be listed, so it is not enabled again
  // afterwards.
  for (HWND d : disabled) seen.offNotListed = seen.offNotListed && d != seen.alreadyOff;
  // Record 1 belongs to the modal window because the registry was emptied.
  seen.recordModal = WindowRegistry::Instance()[1].modal;
  // Closing ends the modal loop, which lets Create return.
  seen.modal->Close();
}

TEST_F(CreateTest, AModalWindowDisablesExactlyTheEnabledWindowsAndGivesThemBack) {
  test::TestWindow e1(DefWindowProcA), e2(DefWindowProcA), e3(DefWindowProcA),
      off(DefWindowProcA);
  EnableWindow(off.handle(), FALSE);
  HostWindow modal;
  g_modalSeen = {.modal = &modal,
                 .expectedDisabled = {e1.handle(), e2.handle(), e3.handle()},
                 .alreadyOff = off.handle()};
  // A thread timer with no window; it fires through the message loop that Create runs while modal.
  SetTimer(nullptr, 0, 20, &InspectAndClose);
  const HWND window = modal.Create({.layered = 0, .modal = 1});  // returns after Close
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(g_modalSeen.disabledAsExpected);
  EXPECT_TRUE(g_modalSeen.offNotListed);
  EXPECT_EQ(g_modalSeen.recordModal, 1);

  // Messages are pumped until the window is gone, so the enabled state is checked only after
  // destruction has finished.
  EXPECT_TRUE(test::PumpUntil([&] { return !IsWindow(window); }));
  EXPECT_TRUE(IsWindowEnabled(e1.handle()));
  EXPECT_TRUE(IsWindowEnabled(e3.handle()));
  // It was never listed, so it stays disabled.
  EXPECT_FALSE(IsWindowEnabled(off.handle()));
}

TEST_F(CreateTest, AFailedModalCreationEnablesTheWindowsAgainAndReleasesItsRecord) {
  test::TestWindow other(DefWindowProcA);
  HostWindow modal;
  // A child style without a parent makes window creation fail.
  EXPECT_EQ(modal.Create({.layered = 0, .modal = 1, .style = WS_CHILD}), nullptr);
  EXPECT_TRUE(IsWindowEnabled(other.handle()));
  // Record 1 is released even though no window was made.
  EXPECT_EQ(WindowRegistry::Instance()[1].released, 1);
}

bool ClassRegistered(const Text& name) {
  WNDCLASSEXA info = {};
  info.cbSize = sizeof info;
  // Looks the class up in this module.
  return GetClassInfoExA(GetModuleHandleA(nullptr), name.c_str(), &info) != 0;
}

TEST_F(CreateTest, AFailedCreationReleasesItsRecordAndItsClass) {
  HostWindow host;
  EXPECT_EQ(host.Create({.layered = 0, .style = WS_CHILD}), nullptr);
  WindowRecord& record = WindowRegistry::Instance()[1];
  // Failed creation clears the record's object pointer and thunk, unregisters the record's default
  // class and leaves no base procedure.
  EXPECT_EQ(record.released, 1);
  EXPECT_EQ(record.object, nullptr);
  EXPECT_FALSE(record.windowProcThunk);
  EXPECT_FALSE(ClassRegistered(DefaultWindowClassName(1)));
  EXPECT_EQ(host.State().binding.baseWindowProc, nullptr);
  // The record is free for the next window, and the object can try again.
  const HWND window = host.Create({.layered = 0});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ClassOf(window), "hbfcWindow_1");
}

TEST_F(CreateTest, AWindowsClassGoesOnceItsWindowIsGone) {
  auto first = std::make_unique<HostWindow>();
  // A class name given in the options replaces the default one.
  const HWND window = first->Create({.layered = 0, .className = "TovikLifeClass"});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ClassRegistered("TovikLifeClass"));
  DestroyWindow(window);
  // The next window the library makes finds the class gone...
  HostWindow second;
  ASSERT_NE(second.Create({.layered = 0}), nullptr);
  EXPECT_FALSE(ClassRegistered("TovikLifeClass"));
  // ...and so does whoever looks after the object is gone.
  const Text name = second.State().binding.className;
  ASSERT_TRUE(ClassRegistered(name));
  DestroyWindow(second.State().binding.hwnd);
  first.reset();
  // The class is checked only after the first object is destroyed, and by then it is unregistered.
  EXPECT_FALSE(ClassRegistered(name));
}

TEST_F(CreateTest, IconsLoadedByNameAreBothSetAndGoWithTheWindow) {
  HostWindow host;
  // The icon name is passed as given, with a 16-pixel size.
  const HWND window = host.Create({.layered = 0, .iconName = "#129", .iconSize = 16});
  ASSERT_NE(window, nullptr);
  const auto small = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
  const auto large = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  // Two distinct icons are set, one for each size.
  EXPECT_NE(small, large);
  DestroyWindow(window);
  EXPECT_FALSE(DestroyIcon(small));  // already destroyed with the window
  EXPECT_FALSE(DestroyIcon(large));
}

TEST_F(CreateTest, AFollowingWindowIsPlacedFromItsOwnerAndReusesAReleasedEntry) {
  HostWindow owner, firstFollower, secondFollower;
  const HWND ownerWindow = owner.Create({.left = 100, .top = 200, .layered = 0});
  const HWND follower = firstFollower.Create({.owner = ownerWindow, .left = 20, .top = 30,
                                              .width = 100, .height = 80, .followOwner = 1,
                                              .layered = 0});
  RECT rect = WindowRect(follower);
  // Owner position plus the given offset: 100 + 20 = 120, 200 + 30 = 230.
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 230);
  WindowRecord& record = WindowRegistry::Instance()[1];
  ASSERT_EQ(record.attachedWindows.Count(), 1);
  EXPECT_EQ(record.attachedWindows[1].window, follower);
  EXPECT_EQ(record.attachedWindows[1].offsetX, 20);
  EXPECT_EQ(record.attachedWindows[1].offsetY, 30);
  EXPECT_EQ(firstFollower.State().binding.ownerSlot, 1);

  DestroyWindow(follower);
  // The entry is marked released rather than removed, and FreeAttachedSlot reports it as slot 1.
  EXPECT_EQ(record.attachedWindows[1].released, 1);
  EXPECT_EQ(HostWindow::FreeAttachedSlot(ownerWindow), 1);
  const HWND next = secondFollower.Create({.owner = ownerWindow, .left = 5, .top = 6,
                                           .followOwner = 1, .layered = 0});
  // The next follower reuses slot 1: the count stays 1 and the released flag is cleared.
  EXPECT_EQ(record.attachedWindows.Count(), 1);
  EXPECT_EQ(record.attachedWindows[1].window, next);
  EXPECT_EQ(record.attachedWindows[1].released, 0);
  // The desktop has no record, so no free slot is reported.
  EXPECT_EQ(HostWindow::FreeAttachedSlot(GetDesktopWindow()), 0);
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

class SkinnedCreateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    // Every test starts from a skin with border 4 and radius 9.
    skin.SetColorMode(0xFF4080C0, {.borderWidth = 4, .radius = 9});
  }
  void TearDown() override { WindowRegistry::Instance().Clear(); }
  static INT_PTR Prop(HWND window, const char* name) {
    return reinterpret_cast<INT_PTR>(GetPropA(window, name));
  }
  SkinPainter skin;
};

TEST_F(SkinnedCreateTest, APlainSkinnedWindowLeavesItsBorderToTheShadow) {
  HostWindow window;
  const HWND hwnd = window.Create({.visible = 0, .look = {.skin = skin}, .layered = 0});
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(window.Skin(), 1);  // layout mode 1: the frame follows the skin
  // Attach takes the skin's radius for the corners; its geometry update then tells the host
  // that the layout changed, and a plain window draws no border of its own (its shadow window
  // carries the skin's frame).
  EXPECT_EQ(Prop(hwnd, "Ck_tmyjd"), 9);
  EXPECT_EQ(window.State().frame.borderWidth, 0);
  EXPECT_EQ(Prop(hwnd, "CK_bkdkd"), 0);
  // ... which it has: an owned "FCckyy" window.
  const HWND shadow = reinterpret_cast<HWND>(Prop(hwnd, "Yyck_yyWxck"));
  ASSERT_TRUE(IsWindow(shadow));
  char name[32] = {};
  GetClassNameA(shadow, name, sizeof name);
  EXPECT_STREQ(name, "FCckyy");
  EXPECT_EQ(GetWindow(shadow, GW_OWNER), hwnd);
}

TEST_F(SkinnedCreateTest, ALayeredSkinnedWindowKeepsTheSkinsBorderLessOne) {
  HostWindow window;
  const HWND hwnd = window.Create({.visible = 0, .look = {.skin = skin}, .layered = 1});
  ASSERT_NE(hwnd, nullptr);
  // Layered: the skin's border 4 less one gives 3, and the border property also reads 3, unlike
  // the outline case where it is borderWidth less one.
  EXPECT_EQ(window.State().frame.borderWidth, 3);
  EXPECT_EQ(Prop(hwnd, "CK_bkdkd"), 3);
  EXPECT_EQ(Prop(hwnd, "Ck_tmyjd"), 9);
  EXPECT_EQ(Prop(hwnd, "Yyck_yyWxck"), 0);  // a layered window draws its own frame: no shadow
}

TEST_F(SkinnedCreateTest, ALayoutChangeRereadsTheBorderFromTheNewSkin) {
  HostWindow window;
  const HWND hwnd = window.Create({.visible = 0, .look = {.skin = skin}, .layered = 1});
  ASSERT_NE(hwnd, nullptr);
  SkinPainter wider;
  wider.SetColorMode(0xFF4080C0, {.borderWidth = 7, .radius = 3});
  window.SetGeometry({.skin = &wider});  // a later geometry update tells the host
  EXPECT_EQ(window.State().frame.borderWidth, 6);  // layered: the skin's width less one
  EXPECT_EQ(Prop(hwnd, "CK_bkdkd"), 6);
  // The corner property follows the new skin's radius of 3.
  EXPECT_EQ(Prop(hwnd, "Ck_tmyjd"), 3);

  // Set directly on the state, not through Maximize, and cleared afterwards; the border stays 6
  // instead of 2 - 1 = 1.
  window.State().size.maximized = 1;  // maximised windows keep their border
  SkinPainter thin;
  thin.SetColorMode(0xFF4080C0, {.borderWidth = 2});
  window.SetGeometry({.skin = &thin});
  EXPECT_EQ(window.State().frame.borderWidth, 6);
  window.State().size.maximized = 0;
}

TEST_F(SkinnedCreateTest, WithoutASkinTheBorderComesFromTheOutline) {
  HostWindow window;
  const HWND hwnd =
      window.Create({.visible = 0, .look = {.outlined = 1, .roundCorners = 1}, .layered = 0});
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(window.Skin(), 0);
  // Outlined with round corners and no skin: borderWidth 2, border property 1, corner property 5.
  EXPECT_EQ(window.State().frame.borderWidth, 2);
  EXPECT_EQ(Prop(hwnd, "CK_bkdkd"), 1);
  EXPECT_EQ(Prop(hwnd, "Ck_tmyjd"), 5);
}

}  // namespace
}  // namespace tovik
