/*
 * Tests how a HostWindow takes over windows it did not create: top-level ones through
 * TakeOverWindow and child ones through TakeOverChildWindow. The foreign window class registered
 * here sends every message through ForeignProc, which appends it to one shared static log, so a
 * test can check that messages the host does not consume still reach the window's original
 * procedure. Each test then checks style bits, window properties read back by name, the
 * WindowRegistry record and the host's State(). The fixture clears the log and the registry before
 * InitUiLibrary, so no record or logged message from an earlier test can match. RecordingHost
 * captures the caption bar the take-over asks for instead of building it.
 */
#include <windows.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// A private message that the host leaves alone; ForeignProc answers it itself, so its reply proves
// that the original procedure was reached.
constexpr UINT kProbe = WM_USER + 7;

// One call to ForeignProc: the target window and the raw message arguments.
struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// A function-local static shared by every foreign window; SetUp empties it, and tests empty it
// again just before the step they inspect.
std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// The procedure of windows the library did not make: it logs and answers the probe itself.
LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before handling, so messages sent during destruction such as WM_NCDESTROY are recorded
  // too.
  Log().push_back({window, message, wParam, lParam});
  // The reply depends on wParam (wParam 3 gives 0x1237), so it cannot be confused with a default 0
  // from DefWindowProcA or from the host.
  if (message == kProbe) return 0x1234 + static_cast<LRESULT>(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Linear scan for any entry with this window and message; order and arguments are not checked.
bool Saw(HWND window, UINT message) {
  for (const Seen& s : Log()) {
    if (s.window == window && s.message == message) return true;
  }
  return false;
}

// A window of a class registered here, optionally inside a parent.
class ForeignWindow {
 public:
  // The rect is converted to position plus width and height; with WS_CHILD and a parent its
  // coordinates are relative to that parent.
  ForeignWindow(DWORD style, RECT rect, HWND parent = nullptr, const char* text = "foreign") {
    // The lambda runs once per process, so the class is registered on the first construction and
    // reused by every later one.
    static const ATOM atom = [] {
      WNDCLASSEXA wc = {};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = ForeignProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = "TovikForeignWindow";
      return RegisterClassExA(&wc);
    }();
    (void)atom;
    hwnd_ = CreateWindowExA(0, "TovikForeignWindow", text, style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  }
  // Guarded by IsWindow because several tests call DestroyWindow themselves before this object
  // leaves scope.
  ~ForeignWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  // Not copyable, so each handle has one owner and is destroyed at most once.
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  HWND handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Records the caption bar it is asked to build.
class RecordingHost : public HostWindow {
 public:
  // Replaces the base behaviour: nothing is built, only the registry index and the button mask are
  // stored; builtButtons starts at -1 so a call that passes 0 differs from no call.
  void BuildCaptionButtons(std::int32_t index, std::int32_t buttons) override {
    builtFor = index;
    builtButtons = buttons;
  }
  std::int32_t builtFor = 0;
  std::int32_t builtButtons = -1;
};

// Property values are stored as HANDLEs; an absent property reads as 0.
INT_PTR Prop(HWND window, const char* name) {
  return reinterpret_cast<INT_PTR>(GetPropA(window, name));
}
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
}
// False when the root has no WindowRecord; otherwise true only if the child handle appears in its
// childWindows.
bool Lists(HWND root, HWND child) {
  const WindowRecord* record = WindowRecordOf(root);
  if (!record) return false;
  for (HWND listed : record->childWindows) {
    if (listed == child) return true;
  }
  return false;
}

class TakeOverTest : public ::testing::Test {
 protected:
  // The log and the registry are emptied before InitUiLibrary so stale records and messages cannot
  // satisfy an assertion; TearDown empties the registry again.
  void SetUp() override {
    Log().clear();
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override { WindowRegistry::Instance().Clear(); }

  // A hidden, non-layered, captionless 300 by 200 popup made by the library, used as root or
  // owner.
  static HostWindowOptions PlainHost(int left, int top) {
    return {.left = left, .top = top, .width = 300, .height = 200, .visible = 0,
            .layered = 0, .showCaption = 0, .style = WS_POPUP};
  }
};

constexpr DWORD kFramedVisible = 0x16CE0000;  // caption, sizing frame, minimise box, visible

TEST_F(TakeOverTest, ALayeredTakeOverDropsTheFrameAndRegistersTheWindow) {
  // The caption given here is what CaptionText must report after the take-over.
  ForeignWindow foreign(kFramedVisible, {40, 30, 340, 230}, nullptr, "外来窗口");
  const HWND window = foreign.handle();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(StyleOf(window), kFramedVisible);
  RecordingHost host;
  // captionHeight 0 and outlineAlpha 0 are passed to exercise the zero rules: afterwards they read
  // -1 and 255.
  ASSERT_EQ(
      host.TakeOverWindow(
          {.window = window, .look = {.captionButtons = 5, .captionHeight = 0, .outlineAlpha = 0}}),
      window);
  EXPECT_EQ(StyleOf(window), 0x040A0000u);  // stripped, then WS_SYSMENU on, WS_CLIPCHILDREN off
  EXPECT_NE(ExStyleOf(window) & WS_EX_LAYERED, 0u);
  // The same index must appear in the "Fc_lbID" property and in RecordingHost::builtFor.
  const int index = host.State().binding.registryIndex;
  ASSERT_GE(index, 1);
  EXPECT_EQ(Prop(window, "Fc_lbID"), index);
  EXPECT_EQ(Prop(window, "CK_Fcck"), 1);
  EXPECT_EQ(Prop(window, "FC_Jytm"), 1);
  // The window's previous procedure is kept both as a property and in binding.baseWindowProc;
  // unconsumed messages go to it.
  EXPECT_EQ(Prop(window, "Fc_hProc"), reinterpret_cast<INT_PTR>(&ForeignProc));
  EXPECT_EQ(host.State().binding.baseWindowProc, &ForeignProc);
  EXPECT_EQ(WindowRecordOf(window)->object, &host);
  EXPECT_EQ(host.CaptionText(), Text("外来窗口"));
  // A taken-over window keeps its own class, so the host records no class name.
  EXPECT_TRUE(host.State().binding.className.empty());
  EXPECT_EQ(host.State().frame.outlineAlpha, 255);
  EXPECT_EQ(host.State().caption.captionHeight, -1);
  // Size and position come from the foreign rect: 340 - 40 = 300, 230 - 30 = 200, left 40.
  EXPECT_EQ(host.State().size.windowWidth, 300);
  EXPECT_EQ(host.State().size.windowHeight, 200);
  EXPECT_EQ(host.State().size.floatRect.left, 40.0f);
  EXPECT_EQ(host.builtFor, index);
  EXPECT_EQ(host.builtButtons, 5);
  // A layered take-over ends with awaitingFirstSize 0; the plain take-over below leaves it at 1.
  EXPECT_EQ(host.State().size.awaitingFirstSize, 0);
}

TEST_F(TakeOverTest, APlainTakeOverKeepsTheFrameStyle) {
  ForeignWindow foreign(kFramedVisible, {40, 30, 340, 230});
  const HWND window = foreign.handle();
  HostWindow host;
  ASSERT_EQ(host.TakeOverWindow({.window = window, .layered = 0}), window);
  // A plain take-over keeps the caption and sizing-frame bits; only WS_SYSMENU is added and
  // WS_CLIPCHILDREN removed.
  EXPECT_EQ(StyleOf(window), (kFramedVisible | WS_SYSMENU) & ~WS_CLIPCHILDREN);
  EXPECT_EQ(ExStyleOf(window) & WS_EX_LAYERED, 0u);
  // A property set to 0 and an absent one both read 0 here.
  EXPECT_EQ(Prop(window, "FC_Jytm"), 0);
  EXPECT_EQ(host.State().size.awaitingFirstSize, 1);
}

// Both kinds of take-over: what the host does not consume reaches the window's own
// procedure, also after the window goes, and a window the library knows is refused.
TEST_F(TakeOverTest, UnconsumedMessagesReachTheOriginalProcedureAndKnownWindowsAreRefused) {
  HostWindow root;
  // A library-made root serves as the parent for the child case.
  const HWND rootWindow = root.Create(PlainHost(100, 100));
  ASSERT_NE(rootWindow, nullptr);
  struct Case {
    const char* what;
    // Each case supplies its own take-over call so one loop body checks both entry points.
    std::function<HWND(HostWindow&, HWND)> takeOver;
    DWORD style;
    HWND parent;
  } cases[] = {
      {"top-level",
       [](HostWindow& h, HWND w) { return h.TakeOverWindow({.window = w, .layered = 0}); },
       WS_POPUP, nullptr},
      {"child", [](HostWindow& h, HWND w) { return h.TakeOverChildWindow({.window = w}); },
       WS_CHILD, rootWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForeignWindow foreign(c.style, {10, 10, 110, 60}, c.parent);
    const HWND window = foreign.handle();
    {
      HostWindow host;
      ASSERT_EQ(c.takeOver(host, window), window);
      Log().clear();
      // The host does not consume the probe, so the reply 0x1234 + 3 can only come from
      // ForeignProc.
      EXPECT_EQ(SendMessageA(window, kProbe, 3, 0), 0x1234 + 3);
      EXPECT_TRUE(Saw(window, kProbe));

      HostWindow second;
      // Once a window is taken over, every entry point refuses it for another object, which stays
      // unbound.
      EXPECT_EQ(c.takeOver(second, window), nullptr);
      EXPECT_EQ(second.TakeOverWindow({.window = window}), nullptr);
      EXPECT_EQ(second.TakeOverChildWindow({.window = window}), nullptr);
      EXPECT_EQ(second.State().binding.hwnd, nullptr);
      // An object that still holds a live window takes no other.
      ForeignWindow other(c.style, {0, 0, 50, 50}, c.parent);
      // The refused take-over leaves no registry-index property on the other window.
      EXPECT_EQ(c.takeOver(host, other.handle()), nullptr);
      EXPECT_EQ(Prop(other.handle(), "Fc_lbID"), 0);

      // Read before destruction, because the host's binding is cleared when the window goes.
      const int index = host.State().binding.registryIndex;
      Log().clear();
      // ForeignProc still receives WM_NCDESTROY, the record is marked released and the host's
      // handle is cleared, while the host object itself outlives the window.
      DestroyWindow(window);
      EXPECT_TRUE(Saw(window, WM_NCDESTROY));
      EXPECT_EQ(WindowRegistry::Instance()[index].released, 1);
      EXPECT_EQ(host.State().binding.hwnd, nullptr);
    }
  }
  // Windows the library made or names are known too.
  HostWindow host;
  // rootWindow was created by the library, so it is refused.
  EXPECT_EQ(host.TakeOverWindow({.window = rootWindow}), nullptr);
  ForeignWindow named(WS_POPUP, {0, 0, 50, 50});
  // A foreign window carrying "Hw_lbID" counts as known even without a registry record; both entry
  // points refuse it.
  SetPropA(named.handle(), "Hw_lbID", reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(host.TakeOverWindow({.window = named.handle()}), nullptr);
  EXPECT_EQ(host.TakeOverChildWindow({.window = named.handle(), .parent = rootWindow}), nullptr);
  // The refused child take-over did not reparent it.
  EXPECT_EQ(GetParent(named.handle()), nullptr);
}

TEST_F(TakeOverTest, AFollowingWindowKeepsItsPositionAsOffsetFromTheOwner) {
  HostWindow owner;
  const HWND ownerWindow = owner.Create(PlainHost(100, 50));
  ForeignWindow foreign(WS_POPUP, {30, 20, 130, 80});
  const HWND window = foreign.handle();
  HostWindow host;
  ASSERT_EQ(host.TakeOverWindow({.window = window, .owner = ownerWindow, .followOwner = 1,
                                 .layered = 0}),
            window);
  RECT rect = {};
  GetWindowRect(window, &rect);
  // The window is placed at the owner's position plus its own rect: 100 + 30 = 130, 50 + 20 = 70,
  // and its width of 100 is kept.
  EXPECT_EQ(rect.left, 130);
  EXPECT_EQ(rect.top, 70);
  EXPECT_EQ(rect.right - rect.left, 100);
  const WindowRecord* record = WindowRecordOf(ownerWindow);
  ASSERT_EQ(record->attachedWindows.Count(), 1);
  // attachedWindows is indexed from 1; the stored offset is the foreign window's original left and
  // top, taken as relative to the owner.
  const AttachedWindow& entry = record->attachedWindows[1];
  EXPECT_EQ(entry.window, window);
  EXPECT_EQ(entry.offsetX, 30);
  EXPECT_EQ(entry.offsetY, 20);
  // ownerSlot is the 1-based entry in the owner's attachedWindows.
  EXPECT_EQ(host.State().binding.ownerSlot, 1);
  EXPECT_EQ(host.State().binding.followsOwner, 1);

  // A foreign owner that names itself hears of the window; one that does not is not followed.
  ForeignWindow namedOwner(WS_POPUP, {200, 100, 400, 300});
  // With this property the foreign owner counts as one that names itself.
  SetPropA(namedOwner.handle(), "Hw_lbID", reinterpret_cast<HANDLE>(1));
  ForeignWindow second(WS_POPUP, {7, 9, 57, 59});
  HostWindow secondHost;
  Log().clear();
  secondHost.TakeOverWindow({.window = second.handle(), .owner = namedOwner.handle(),
                             .followOwner = 1, .layered = 0});
  bool told = false;
  for (const Seen& s : Log()) {
    // The owner must receive message 1077 with the offset packed as y in the high word and x in
    // the low word, (9 << 16) | 7, and the following window's handle in lParam.
    told = told || (s.window == namedOwner.handle() && s.message == 1077 &&
                    s.wParam == ((9u << 16) | 7u) &&
                    s.lParam == reinterpret_cast<LPARAM>(second.handle()));
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(secondHost.State().binding.followsOwner, 1);

  ForeignWindow plainOwner(WS_POPUP, {200, 100, 400, 300});
  ForeignWindow third(WS_POPUP, {7, 9, 57, 59});
  HostWindow thirdHost;
  thirdHost.TakeOverWindow({.window = third.handle(), .owner = plainOwner.handle(),
                            .followOwner = 1, .layered = 0});
  // An owner without the property is not followed, yet the window is still placed from it: 200 + 7
  // = 207.
  EXPECT_EQ(thirdHost.State().binding.followsOwner, 0);
  GetWindowRect(third.handle(), &rect);
  EXPECT_EQ(rect.left, 207);  // moved all the same
}

TEST_F(TakeOverTest, APopupWithAParentBecomesAChildHostOfItsRoot) {
  HostWindow root;
  const HWND rootWindow = root.Create(PlainHost(100, 100));
  ForeignWindow popup(WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, {0, 0, 80, 40});
  const HWND window = popup.handle();
  const DWORD before = StyleOf(window);
  RecordingHost host;
  ASSERT_EQ(host.TakeOverChildWindow(
                {.window = window, .parent = rootWindow, .look = {.captionButtons = 1}}),
            window);
  // The popup bit and WS_CLIPCHILDREN are dropped and WS_CHILD set; WS_VISIBLE survives.
  EXPECT_EQ(StyleOf(window), (before & ~(WS_POPUP | WS_CLIPCHILDREN)) | WS_CHILD);
  EXPECT_NE(StyleOf(window) & WS_VISIBLE, 0u);
  EXPECT_EQ(GetParent(window), rootWindow);
  EXPECT_EQ(host.State().binding.reparentedPopup, 1);
  EXPECT_EQ(host.State().binding.isChildHost, 1);
  EXPECT_EQ(host.State().binding.ownerWindow, rootWindow);
  EXPECT_EQ(host.State().frame.layered, 0);
  // The root's handle is stored in "Fc_Fjb"; a child host gets no "FC_Jytm" property at all, not
  // even one set to 0.
  EXPECT_EQ(Prop(window, "Fc_Fjb"), reinterpret_cast<INT_PTR>(rootWindow));
  EXPECT_EQ(Prop(window, "Fc_Cjwzj"), 1);
  EXPECT_EQ(GetPropA(window, "FC_Jytm"), nullptr);
  EXPECT_EQ(Prop(window, "Fc_hProc"), reinterpret_cast<INT_PTR>(&ForeignProc));
  EXPECT_EQ(host.builtButtons, 1);
  EXPECT_TRUE(Lists(rootWindow, window));
  EXPECT_EQ(host.State().caption.showCaption, 0);

  // A torn-down child host leaves its root's list.
  DestroyWindow(window);
  // Destroying the child removes it from the root's list, leaving a count of 0.
  EXPECT_FALSE(Lists(rootWindow, window));
  EXPECT_EQ(WindowRecordOf(rootWindow)->childWindows.Count(), 0);
}

TEST_F(TakeOverTest, APopupWithoutAParentIsRefusedUnchanged) {
  ForeignWindow popup(WS_POPUP | WS_CLIPCHILDREN, {0, 0, 80, 40});
  const HWND window = popup.handle();
  const DWORD before = StyleOf(window);
  HostWindow host;
  // No parent is given and the popup has none, so it is refused before any change to its style or
  // properties.
  EXPECT_EQ(host.TakeOverChildWindow({.window = window}), nullptr);
  EXPECT_EQ(StyleOf(window), before);
  EXPECT_EQ(GetPropA(window, "Fc_Fjb"), nullptr);
  EXPECT_EQ(GetPropA(window, "Fc_lbID"), nullptr);
  EXPECT_EQ(host.State().binding.hwnd, nullptr);
}

TEST_F(TakeOverTest, ADeepChildBelongsToItsTopLevelHost) {
  HostWindow root;
  const HWND rootWindow = root.Create(PlainHost(100, 100));
  ForeignWindow middle(WS_CHILD | WS_VISIBLE, {10, 10, 210, 160}, rootWindow);
  ForeignWindow inner(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {5, 6, 105, 56},
                      middle.handle());
  HostWindow host;
  ASSERT_EQ(host.TakeOverChildWindow(
                {.window = inner.handle(), .look = {.outlined = 1, .roundCorners = 1}}),
            inner.handle());
  // The owner is the top-level root reached through the middle window, not the direct parent; the
  // middle foreign window is not listed.
  EXPECT_EQ(host.State().binding.ownerWindow, rootWindow);
  EXPECT_EQ(Prop(inner.handle(), "Fc_Fjb"), reinterpret_cast<INT_PTR>(rootWindow));
  EXPECT_TRUE(Lists(rootWindow, inner.handle()));
  EXPECT_FALSE(Lists(rootWindow, middle.handle()));
  EXPECT_EQ(StyleOf(inner.handle()) & WS_CLIPCHILDREN, 0u);
  EXPECT_EQ(host.State().binding.reparentedPopup, 0);
  // Its rectangle is taken relative to its direct parent.
  EXPECT_EQ(host.State().size.floatRect.left, 5.0f);
  EXPECT_EQ(host.State().size.windowWidth, 100);
  // Outlined with round corners: a 2-pixel border.
  EXPECT_EQ(host.State().frame.borderWidth, 2);
  // The border property is one less than borderWidth (2 - 1 = 1); with no corner size given the
  // corner property reads 5.
  EXPECT_EQ(Prop(inner.handle(), "CK_bkdkd"), 1);
  EXPECT_EQ(Prop(inner.handle(), "Ck_tmyjd"), 5);
}

TEST_F(TakeOverTest, AChildHostOfALayeredRootReadsPixelsOfTheRootsImage) {
  HostWindow root;
  HostWindowOptions options = PlainHost(100, 100);
  options.layered = 1;
  options.look.backgroundColor = RGB(90, 60, 30);
  const HWND rootWindow = root.Create(options);
  ForeignWindow child(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, rootWindow);
  HostWindow host;
  ASSERT_EQ(host.TakeOverChildWindow(
                {.window = child.handle(), .look = {.backgroundColor = RGB(1, 2, 3)}}),
            child.handle());
  // The root is composed afresh, at the root's coordinates.
  EXPECT_EQ(host.PixelAt(150, 150), RGB(90, 60, 30));
  // (400, 400) lies outside the 300 by 200 root image, so no colour is returned; (150, 150) gives
  // the root's background, not the child's RGB(1, 2, 3).
  EXPECT_EQ(host.PixelAt(400, 400), CLR_INVALID);
}

TEST_F(TakeOverTest, AForeignRootThatNamesItselfHearsOfTheChildHost) {
  ForeignWindow rootWindow(WS_POPUP, {0, 0, 300, 200});
  SetPropA(rootWindow.handle(), "Hw_lbID", reinterpret_cast<HANDLE>(2));
  ForeignWindow child(WS_CHILD, {10, 10, 60, 60}, rootWindow.handle());
  HostWindow host;
  Log().clear();
  ASSERT_EQ(
      host.TakeOverChildWindow({.window = child.handle(),
                                .look = {.backgroundColor = 0x102030, .backgroundAlpha = 200}}),
      child.handle());
  bool told = false;
  for (const Seen& s : Log()) {
    // The root must receive message 1079 with alpha 200 in the high 16 bits and colour 0x102030
    // below, and the child's handle in lParam.
    told = told || (s.window == rootWindow.handle() && s.message == 1079 &&
                    s.wParam == ((200u << 16) | 0x102030u) &&
                    s.lParam == reinterpret_cast<LPARAM>(child.handle()));
  }
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace tovik
