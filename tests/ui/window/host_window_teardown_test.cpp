/*
 * Checks that a HostWindow gives back what it holds once its window is gone, while keeping what
 * the next Create reads. Each test drives Create, Close and DestroyWindow and then reads the
 * object's State() and Resources(), the owner's WindowRecord, the shared WindowRegistry and the
 * messages posted to the window. SetUp and TearDown clear the registry, so every test starts from
 * an empty one. The leak test repeats a full open-and-close cycle and compares process-wide
 * holdings measured before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "tests/support/gui.h"
#include "tests/support/leak_cycles.h"
#include "tests/ui/controls/test_control.h"
#include "tests/ui/window/compose_fixture.h"
#include "tests/ui/window/process_holdings.h"
#include "ui/core/owned_dc.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

using test::Holdings;
using test::Measure;

class TeardownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override { WindowRegistry::Instance().Clear(); }
  // A non-layered window that stays hidden and has no caption; each test starts from these options
  // and changes only what it checks.
  static HostWindowOptions Hidden() {
    return {.left = 40, .top = 40, .width = 160, .height = 100, .visible = 0, .layered = 0,
            .showCaption = 0};
  }
};

// The first message posted to the window that closing could have asked for.
UINT FirstCloseRequest(HWND window) {
  MSG msg;
  // PM_REMOVE drains the window's queue, so this can be asked once per window. Messages that are
  // neither answer are skipped and lost.
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_NULL) return WM_NULL;
    if (msg.message == WM_SYSCOMMAND && msg.wParam == SC_CLOSE) return WM_SYSCOMMAND;
  }
  // WM_USER matches neither expected answer, so an empty queue fails the comparison.
  return WM_USER;  // nothing was posted
}

TEST_F(TeardownTest, CloseAsksAModalWindowWithWmNullAndAnyOtherWithSysCommand) {
  for (int modal : {1, 0}) {
    HostWindow host;
    const HWND window = host.Create(Hidden());
    ASSERT_NE(window, nullptr);
    // The flag is set directly, so the choice Close makes is tested without running a modal loop.
    host.State().modalState.modal = modal;
    EXPECT_NE(host.Close(), 0);
    EXPECT_EQ(FirstCloseRequest(window), modal ? static_cast<UINT>(WM_NULL)
                                               : static_cast<UINT>(WM_SYSCOMMAND));
    // Cleared again so the window is destroyed as a non-modal one.
    host.State().modalState.modal = 0;
    DestroyWindow(window);
    // Without a window nothing is asked, not even of the thread, and nothing is reported.
    EXPECT_EQ(host.Close(), 0);
    // The flag stays set even though this Close returned 0.
    EXPECT_EQ(host.State().binding.closing, 1);
    MSG msg;
    // A handle of -1 peeks only at messages posted with no window, which is where a thread-wide
    // request would land.
    EXPECT_FALSE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
  }
}

TEST_F(TeardownTest, ARunningCrossFadeIsStoppedAndItsOldBackgroundDeleted) {
  HostWindow host;
  const HWND window = host.Create(Hidden());
  ASSERT_NE(window, nullptr);
  // A cross-fade needs an old background, so a fresh memory DC is installed by hand before the
  // fade starts.
  host.Resources().fadeOldDc = CreateMemoryDc(RECT{0, 0, 160, 100});
  const HDC old = host.Resources().fadeOldDc.Get();
  host.StartBackgroundFade(20);
  ASSERT_NE(host.State().paint.fadeTimer, 0u);
  DestroyWindow(window);
  EXPECT_EQ(host.State().paint.fadeTimer, 0u);
  EXPECT_EQ(host.State().paint.fadeAlpha, 0);
  EXPECT_FALSE(host.Resources().fadeOldDc);
  // A type of 0 shows that the DC was deleted and not merely dropped from the resources.
  EXPECT_EQ(GetObjectType(old), 0u);
}

TEST_F(TeardownTest, AFollowerGoingFirstReleasesOnlyItsOwnEntry) {
  HostWindow owner, first, second;
  const HWND ownerWindow = owner.Create(Hidden());
  HostWindowOptions following = Hidden();
  following.owner = ownerWindow;
  following.followOwner = 1;
  const HWND a = first.Create(following);
  const HWND b = second.Create(following);
  WindowRecord& record = *WindowRecordOf(ownerWindow);
  // Follower entries start at index 1: a takes slot 1 and b takes slot 2.
  ASSERT_EQ(record.attachedWindows.Count(), 2);
  DestroyWindow(a);
  // Entries are marked released, not removed or compacted, so b keeps slot 2.
  EXPECT_EQ(record.attachedWindows[1].released, 1);
  EXPECT_EQ(record.attachedWindows[2].released, 0);
  EXPECT_EQ(record.attachedWindows[2].window, b);
  DestroyWindow(b);
  DestroyWindow(ownerWindow);
}

struct ForeignOwnerLog {
  int teardowns = 0;
  LPARAM window = 0;
};
ForeignOwnerLog g_foreign;

LRESULT CALLBACK ForeignOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Counts message 1078 and keeps its lParam, which in the asking case must be the destroyed
  // window's handle.
  if (message == 1078) {
    ++g_foreign.teardowns;
    g_foreign.window = lParam;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(TeardownTest, AForeignOwnerThatAsksIsToldOfTheTeardown) {
  for (bool asks : {true, false}) {
    g_foreign = {};
    test::TestWindow foreign(&ForeignOwnerProc);
    // Only an owner carrying this property with a non-zero value gets the message; the other pass
    // expects silence.
    if (asks) SetPropA(foreign.handle(), "Hw_lbID", reinterpret_cast<HANDLE>(INT_PTR{3}));
    HostWindow host;
    HostWindowOptions options = Hidden();
    options.owner = foreign.handle();
    const HWND window = host.Create(options);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
    EXPECT_EQ(g_foreign.teardowns, asks ? 1 : 0);
    EXPECT_EQ(g_foreign.window, asks ? reinterpret_cast<LPARAM>(window) : 0);
    RemovePropA(foreign.handle(), "Hw_lbID");
  }
}

TEST_F(TeardownTest, TheObjectIsEmptyAfterwardsButKeepsWhatTheNextCreateReads) {
  HostWindow host;
  HostWindowOptions options = Hidden();
  options.look.captionButtons = 5;
  options.look.backgroundColor = 0x123456;
  const HWND window = host.Create(options);
  ASSERT_NE(window, nullptr);
  host.State().background.backgroundSkin.SetColorMode(0xFF102030);
  MemoryDc layer = CreateMemoryDc(RECT{0, 0, 10, 10});
  ASSERT_EQ(host.AddDcLayer(layer.Get(), 10, 10), 1);
  void* stub = host.OwnMethodThunk(1, 3);
  ASSERT_NE(stub, nullptr);
  // Copied before teardown, so the comparison below does not depend on the object after it is
  // emptied.
  const Text className = host.State().binding.className;

  DestroyWindow(window);
  const HostWindowFields& f = host.State();
  EXPECT_EQ(f.binding.hwnd, nullptr);
  EXPECT_EQ(host.WindowHandle(), nullptr);
  EXPECT_EQ(f.background.backgroundSkin.IsSet(), 0);
  EXPECT_EQ(f.background.backgroundColor, 0);
  EXPECT_TRUE(f.background.layers.empty());
  EXPECT_TRUE(host.Resources().ownMethodThunks.empty());
  EXPECT_EQ(*static_cast<const std::uint8_t*>(stub), 0xCC);  // a freed stub slot traps
  EXPECT_FALSE(host.Resources().renderDc);
  EXPECT_FALSE(host.Resources().compositeDc);
  EXPECT_FALSE(host.Resources().captionDc);
  EXPECT_EQ(f.binding.className, className);  // unregistered only by the next Create
  EXPECT_EQ(f.caption.captionButtons, 5);
  EXPECT_EQ(f.caption.fontSize, 14);
  EXPECT_EQ(f.caption.fontColor, 0xFFFFFFu);
  EXPECT_EQ(f.caption.fontGlow, 1);
  // Registry slot 1 is only marked released. The Create below takes index 1 again.
  EXPECT_EQ(WindowRegistry::Instance()[1].released, 1);
  EXPECT_NE(host.Create(Hidden()), nullptr);  // and the object makes a window again
  EXPECT_EQ(host.State().binding.registryIndex, 1);
}

void CALLBACK CountTick(HWND, INT_PTR) {}

// One window of the program's kind, opened and closed the way the program does it: controls
// with a child, fades still running, a control timer and user timers left on, a background
// cross-fade under way. Every tenth window is shown, painted and composed; the others stay
// hidden and unpainted, which spares the display and keeps the test quick.
class LeakCycle {
 public:
  void Run(int cycle) {
    // The cycle number picks the variant: every tenth cycle is shown with a caption, and odd
    // cycles are layered, so a run covers both kinds.
    const bool shown = cycle % 10 == 0;
    const HWND window = host_.Create({.left = 700,
                                      .top = 420,
                                      .width = 160,
                                      .height = 100,
                                      .visible = shown ? 1 : 0,
                                      .caption = shown ? "循环" : "",
                                      .look = {.backgroundColor = 0x302010, .backgroundAlpha = 255},
                                      .dragMove = 0,
                                      .layered = cycle % 2,
                                      .showCaption = shown ? 1 : 0});
    ASSERT_NE(window, nullptr);
    // Control indexes count from 1 in creation order. The child names index 1 as its parent and
    // gets index 2.
    ASSERT_EQ(parent_.Create(window, {.left = 10, .top = 10, .width = 80, .height = 60}), 1);
    ASSERT_EQ(child_.Create(window, {.parentIndex = 1, .left = 5, .top = 5, .width = 40,
                                     .height = 20}),
              2);
    if (shown) {
      // The property is set once the window is first on screen, so the fades and timers below
      // start on a painted window.
      ASSERT_TRUE(test::PumpUntil([&] { return GetPropA(window, "Fc_Ckscxswc") != nullptr; }));
    }
    parent_.StartFade(Image(80, 60));
    child_.StartFade(Image(40, 20));
    ASSERT_NE(parent_.StartTimer(10), 0u);
    child_.SetTimerHandler(&CountTick);
    child_.Timer(10);
    host_.SetTimerHandler(&CountTick);
    host_.Timer(10);
    host_.Resources().fadeOldDc = CreateMemoryDc(RECT{0, 0, 160, 100});
    host_.StartBackgroundFade(10);
    host_.Close();  // everything still running
    // Close only posts a request, so the queue is pumped until the window is really gone.
    ASSERT_TRUE(test::PumpUntil([&] { return !IsWindow(window); }));
    // The handle being cleared shows the object has finished its teardown and is ready for the
    // next cycle's Create.
    ASSERT_EQ(host_.State().binding.hwnd, nullptr);
  }

 private:
  static HDC Image(int width, int height) {
    const RECT rect = {0, 0, width, height};
    // The DC is handed to StartFade. The brush is deleted here, so any GDI growth over the cycles
    // comes from what the window and controls keep.
    HDC dc = CreateOwnedDc(rect);
    HBRUSH brush = CreateSolidBrush(RGB(0, 90, 200));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    return dc;
  }
  HostWindow host_;
  test::TestControl parent_, child_;
};

TEST_F(TeardownTest, OpenAndCloseCyclesGiveEverythingBack) {
  LeakCycle cycle;
  // Cycles 0 to 3 include a shown one and both layered kinds, so every path has run once before
  // the first measure.
  for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(cycle.Run(i));  // caches settle
  const Holdings before = Measure();
  for (int i = 0; i < test::kLeakCycles; ++i) ASSERT_NO_FATAL_FAILURE(cycle.Run(i));
  const Holdings after = Measure();
  std::printf("gdi %u -> %u, user %u -> %u, committed %zu -> %zu, allocations %d -> %d, heap blocks %ld -> %ld\n",
              before.gdiObjects, after.gdiObjects, before.userObjects, after.userObjects,
              static_cast<size_t>(before.committed), static_cast<size_t>(after.committed),
              before.allocations, after.allocations, before.heapBlocks, after.heapBlocks);
  // Object counts, allocations and heap blocks must not grow at all. Committed memory only has to
  // stay within 256 * 1024 bytes of the start.
  EXPECT_LE(after.gdiObjects, before.gdiObjects);
  EXPECT_LE(after.userObjects, before.userObjects);
  EXPECT_LE(after.allocations, before.allocations);
  EXPECT_LE(after.heapBlocks, before.heapBlocks);
  EXPECT_LT(after.committed, before.committed + 256 * 1024);

  // The measures are not blind: a window, a brush and a small block left open show.
  test::TestWindow open(DefWindowProcA);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // The block lives until the test ends, so the measure below still sees it.
  auto block = std::make_unique<char[]>(24);
  const Holdings meanwhile = Measure();
  // The brush is deleted only after the measure, which therefore counts it.
  DeleteObject(brush);
  EXPECT_GT(meanwhile.userObjects, after.userObjects);
  EXPECT_GT(meanwhile.gdiObjects, after.gdiObjects);
  EXPECT_GT(meanwhile.heapBlocks, after.heapBlocks);
}

}  // namespace
}  // namespace tovik
