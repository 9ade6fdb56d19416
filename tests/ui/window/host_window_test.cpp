/*
 * Tests HostWindow's numbering of its own operations, the callable stubs it builds for them,
 * copying, destruction, binding element handles to registered windows, and moving or resizing
 * within limits. Every test starts with an empty window registry and an initialised UI library, so
 * the first window a test creates gets registry index 1. ProbeWindow overrides three virtual
 * operations and records each call, which lets a stub called as a plain CALLBACK function be
 * traced back to the override. Stubs take and return word-sized values, so each test casts the
 * pointer it gets to a function type with the right number of words before calling it.
 */
#include "ui/window/host_window.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// Records what the dispatch asks of the operations later work fills.
class ProbeWindow : public HostWindow {
 public:
  // Stores its arguments and returns 7, a value no other probe returns, so a test can tell that a
  // stub handed back this override's result.
  LRESULT OnCaptionCommand(HWND window, INT_PTR index, INT_PTR item) override {
    lastCommand = {window, index, item};
    return 7;
  }
  // Counts calls and returns 11, which keeps the Maximize result apart from the caption command's
  // 7.
  LRESULT Maximize() override {
    ++maximizeCalls;
    return 11;
  }
  // Keeps the optional argument as given, so a test can see whether a stub passed the word as
  // present or absent.
  void Refresh(std::optional<int> render) override { refreshedWith = render; }
  int maximizeCalls = 0;
  std::optional<int> refreshedWith;
  struct Command {
    HWND window = nullptr;
    INT_PTR index = 0, item = 0;
  } lastCommand;
};

class HostWindowTest : public ::testing::Test {
 protected:
  // The registry is cleared before the library starts so that the test's first Create gets
  // registry index 1, as the later checks of index 1 expect.
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  // Clearing again here means no registry entry outlives the objects of a finished test.
  void TearDown() override { WindowRegistry::Instance().Clear(); }
};

// Own operation numbers start at 1 and come after the element's slots in the combined method
// table.
TEST_F(HostWindowTest, OwnSlotsFollowTheElementSlots) {
  EXPECT_EQ(OwnMethodNumber(HostSlot::OnCaptionCommand), 1);
  EXPECT_EQ(OwnMethodNumber(HostSlot::OnShowWindow), 2);
  EXPECT_EQ(OwnMethodNumber(HostSlot::ObjectFromHandle), 46);
  EXPECT_EQ(OwnMethodNumber(HostSlot::OwnMethodThunk), 81);
  EXPECT_EQ(OwnMethodNumber(HostSlot::SetZOrderTopmost), 122);
  // The element part of the table is the element's own.
  EXPECT_EQ(TableEntry(HostWindowMethodTable(), TableEntryOf(UiSlot::HandleMessage)),
            TableEntry(UiElementMethodTable(), TableEntryOf(UiSlot::HandleMessage)));
  // A slot of the host's own operations has a non-zero entry in the table.
  EXPECT_NE(TableEntry(HostWindowMethodTable(), TableEntryOf(HostSlot::OnCaptionCommand)), 0u);
}

TEST_F(HostWindowTest, OwnMethodThunkCallsTheOperationAndIsMadeOnce) {
  ProbeWindow window;
  // Number 1 is OnCaptionCommand, and 3 is the count of words the stub takes.
  void* first = window.OwnMethodThunk(1, 3);
  ASSERT_NE(first, nullptr);
  // Asking again returns the cached stub instead of building a new one.
  EXPECT_EQ(window.OwnMethodThunk(1, 3), first);
  EXPECT_EQ(window.OwnMethodThunk(1, 5), first);  // the word count is not compared
  using ItemClick = LRESULT(CALLBACK*)(HWND, INT_PTR, INT_PTR);
  // The marker is never used as a real window. It is only passed through the stub and compared
  // afterwards.
  const HWND marker = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  // The call goes through the stub into ProbeWindow::OnCaptionCommand, whose 7 comes back
  // unchanged.
  EXPECT_EQ(reinterpret_cast<ItemClick>(first)(marker, 2, 5), 7);
  EXPECT_EQ(window.lastCommand.window, marker);
  EXPECT_EQ(window.lastCommand.index, 2);
  EXPECT_EQ(window.lastCommand.item, 5);
  // Operations without a trampoline, and numbers outside the list, give nothing.
  EXPECT_EQ(window.OwnMethodThunk(OwnMethodNumber(HostSlot::Create), 1), nullptr);
  // Numbers 0 and kHostOwnSlotCount + 1 lie outside the list and give a null stub.
  EXPECT_EQ(window.OwnMethodThunk(0, 3), nullptr);
  EXPECT_EQ(window.OwnMethodThunk(kHostOwnSlotCount + 1, 3), nullptr);
  // Five requests leave one stored stub. The three that failed stored nothing, and the repeats
  // reused the first.
  EXPECT_EQ(window.Resources().ownMethodThunks.size(), 1u);
}

using NoWords = INT_PTR(CALLBACK*)();
using OneWord = INT_PTR(CALLBACK*)(INT_PTR);
using TwoWords = INT_PTR(CALLBACK*)(INT_PTR, INT_PTR);

TEST_F(HostWindowTest, OperationsOnPlainValuesAreBoundByTheirNumber) {
  ProbeWindow window;
  // Turns a slot into its own number and asks the window for a stub taking the given count of
  // words.
  auto stub = [&window](HostSlot slot, int words) {
    return window.OwnMethodThunk(OwnMethodNumber(slot), words);
  };
  // Setters reach the object, getters hand its values back, virtual ones reach the override.
  ASSERT_NE(stub(HostSlot::CaptionHeight, 1), nullptr);
  // CaptionHeight with one word acts as a setter and returns the value: 42 goes in, 42 comes back,
  // and 42 is stored in the caption state.
  EXPECT_EQ(reinterpret_cast<OneWord>(stub(HostSlot::CaptionHeight, 1))(42), 42);
  EXPECT_EQ(window.State().caption.captionHeight, 42);
  reinterpret_cast<OneWord>(stub(HostSlot::SetCaptionCommandsBlocked, 1))(1);
  EXPECT_EQ(window.State().caption.captionCommandsBlocked, 1);
  // Maximize is virtual, so the stub reaches ProbeWindow's override: it returns 11 and bumps the
  // counter.
  EXPECT_EQ(reinterpret_cast<NoWords>(stub(HostSlot::Maximize, 0))(), 11);
  EXPECT_EQ(window.maximizeCalls, 1);
  reinterpret_cast<OneWord>(stub(HostSlot::Refresh, 1))(1);
  EXPECT_EQ(window.refreshedWith, std::optional<int>(1));  // a word always counts as given
  // The focused control is set directly so that the getter stub has a known value, 3, to hand
  // back.
  window.State().input.focusedControl = 3;
  EXPECT_EQ(reinterpret_cast<NoWords>(stub(HostSlot::FocusedControlIndex, 0))(), 3);
  // The words are signed, so -5 arrives as -5 in backgroundPictureX and is not wrapped to a large
  // unsigned value.
  reinterpret_cast<TwoWords>(stub(HostSlot::SetBackgroundImageOffset, 2))(-5, 9);
  EXPECT_EQ(window.State().background.backgroundPictureX, -5);
  EXPECT_EQ(window.State().background.backgroundPictureY, 9);
  // The window was never made to capture, so the getter reports 0.
  EXPECT_EQ(reinterpret_cast<NoWords>(stub(HostSlot::IsCapturing, 0))(), 0);

  // Texts, byte buffers, option structs and records do not travel as words.
  for (HostSlot slot : {HostSlot::Create, HostSlot::TakeOverWindow, HostSlot::ResizeByEdge,
                        HostSlot::SetFont, HostSlot::Snapshot, HostSlot::ControlRect,
                        HostSlot::InnerRect, HostSlot::SetCursorFromBytes,
                        HostSlot::AddRoundRectPath, HostSlot::DrawBackground}) {
    // The slot number is streamed with a failure so that the log names the slot that did get a
    // stub.
    EXPECT_EQ(stub(slot, 1), nullptr) << OwnMethodNumber(slot);
  }
}

TEST_F(HostWindowTest, ACopyHasTheSettingsButNeitherWindowNorStubs) {
  HostWindow original;
  // The caption text and a caption height of 30 are what the copies below must carry over.
  const HWND window =
      original.Create({.caption = "原", .look = {.captionHeight = 30}, .layered = 0});
  ASSERT_NE(window, nullptr);
  // One stub is made on the original so the copies can be checked not to share or duplicate it.
  original.OwnMethodThunk(1, 3);
  {
    // The copy constructor takes the settings but leaves the window handle null and the stub list
    // empty.
    HostWindow copy(original);
    EXPECT_EQ(copy.State().binding.hwnd, nullptr);
    EXPECT_EQ(copy.WindowHandle(), nullptr);
    EXPECT_TRUE(copy.Resources().ownMethodThunks.empty());
    EXPECT_EQ(copy.State().caption.captionHeight, 30);
    EXPECT_EQ(copy.CaptionText(), "原");
    // Copy assignment into a fresh object drops the handle in the same way as the copy
    // constructor.
    HostWindow assigned;
    assigned = original;
    EXPECT_EQ(assigned.State().binding.hwnd, nullptr);
    EXPECT_EQ(assigned.State().caption.captionHeight, 30);
  }
  // The copies went without touching the window or the original's stub.
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(original.Resources().ownMethodThunks.size(), 1u);
  // Registry entry 1 still points at the original, so destroying the copies removed nothing from
  // the registry.
  EXPECT_EQ(WindowRegistry::Instance()[1].object, &original);
}

// Destroying the object at the end of the scope destroys its window and marks registry entry 1 as
// released.
TEST_F(HostWindowTest, DestroyingTheOwnerOfALiveWindowDestroysTheWindow) {
  HWND window = nullptr;
  {
    HostWindow object;
    window = object.Create({.layered = 0});
    ASSERT_TRUE(IsWindow(window));
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(WindowRegistry::Instance()[1].released, 1);
}

TEST_F(HostWindowTest, BindingTakesOnlyLiveRegisteredWindows) {
  HostWindow a, b;
  const HWND windowA = a.Create({.layered = 0});
  ASSERT_NE(windowA, nullptr);
  // The handle starts bound to b, although b has no window.
  ElementHandle<HostWindow> variable(&b);

  // The desktop window is not in the registry, so nothing is bound and the handle keeps b.
  EXPECT_EQ(HostWindow::FromHandle(variable, GetDesktopWindow()), nullptr);
  EXPECT_EQ(variable.ObjectPointer(), &b);
  // windowA belongs to a, so the handle is rebound to a and the object it held before, b, is
  // returned.
  EXPECT_EQ(HostWindow::FromHandle(variable, windowA), &b);
  EXPECT_EQ(variable.ObjectPointer(), &a);

  variable.BindTo(&b);
  // With a null handle, the fallback word is tried as a registry index or as an element address.
  // These three values match neither, so the result is null and the binding is left alone.
  for (INT_PTR fallback : {INT_PTR{0}, INT_PTR{-1}, INT_PTR{0x12345678}}) {
    EXPECT_EQ(HostWindow::ObjectFromHandle(variable, nullptr, fallback), nullptr) << fallback;
    EXPECT_EQ(variable.ObjectPointer(), &b) << fallback;
  }
  // Fallback 1 is a's registry index: the handle moves to a, and the previous object, b, comes
  // back.
  EXPECT_EQ(HostWindow::ObjectFromHandle(variable, nullptr, 1), &b);  // registry index 1
  EXPECT_EQ(variable.ObjectPointer(), &a);
  // Here the fallback is b's address, so the handle goes back to b and returns a.
  EXPECT_EQ(HostWindow::ObjectFromHandle(variable, nullptr, reinterpret_cast<INT_PTR>(&b)), &a);
  EXPECT_EQ(variable.ObjectPointer(), &b);

  // A null object is not assigned and gives 0. A live one gives 1 and is bound.
  EXPECT_EQ(HostWindow::AssignIfSet(variable, nullptr), 0);
  EXPECT_EQ(HostWindow::AssignIfSetCopy(variable, &a), 1);
  EXPECT_EQ(variable.ObjectPointer(), &a);
  // The object is destroyed right away, so only its former address is left to compare.
  auto temporary = std::make_unique<HostWindow>();
  const auto goneAddress = reinterpret_cast<std::uintptr_t>(temporary.get());
  temporary.reset();
  // The address is only compared against the live elements, never read.
  EXPECT_EQ(HostWindow::AssignIfSet(variable, reinterpret_cast<HostWindow*>(goneAddress)), 0);
  EXPECT_EQ(variable.ObjectPointer(), &a);
}

TEST_F(HostWindowTest, SettingAMinimumWidthWidensTheWindowThroughTheElement) {
  HostWindow object;
  const HWND window = object.Create({.left = 10, .top = 10, .width = 200, .height = 100,
                                     .layered = 0});
  object.State().size.minWidth = 400;
  // Asking for width 300 under a stored minimum of 400 makes the window 400 wide.
  object.Width(300);
  RECT rect = {};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 400);
  // A stored left goes to the window through Move.
  object.Left(40);
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 40);
}

TEST_F(HostWindowTest, MoveKeepsWhatIsNotGivenAndAppliesTheLimits) {
  HostWindow object;
  const HWND window = object.Create({.left = 100, .top = 80, .width = 300, .height = 200,
                                     .layered = 0});
  object.State().size.minWidth = 250;
  // The cases run in order on one window, so each expected rectangle builds on the one before.
  // expected.right and expected.bottom hold the width and height.
  struct Case {
    MoveUpdate update;
    RECT expected;  // left, top, width, height
  } cases[] = {
      {{.left = 120}, {120, 80, 300, 200}},
      {{.height = 20}, {120, 80, 300, 30}},
      {{.height = 31}, {120, 80, 300, 31}},
      {{.width = 250}, {120, 80, 250, 31}},
      {{.width = 100}, {120, 80, 250, 31}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(object.Move(c.update), 1);
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right - rect.left, c.expected.right);
    EXPECT_EQ(rect.bottom - rect.top, c.expected.bottom);
  }
  HostWindow empty;
  // An object that has no window does nothing on Move and returns 0.
  EXPECT_EQ(empty.Move({.left = 1}), 0);
}

}  // namespace
}  // namespace tovik
