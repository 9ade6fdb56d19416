// A control's screen update through a real host window's composition (not a stand-in).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/gui.h"
#include "tests/support/import_hook.h"
#include "tests/ui/controls/test_control.h"
#include "tests/ui/window/compose_fixture.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

using test::PixelOf;

std::uint32_t CachePixel(HWND window, int x, int y) {
  return PixelOf(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), x, y);
}

// What the library asked of the platform while the hooks were on.
struct PlatformLog {
  std::vector<std::optional<RECT>> pushes;  // the dirty rectangle of each layered push
  std::vector<SIZE> images;                 // each DIB section made
};
PlatformLog platformLog;
using PushFunction = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
using ImageFunction = HBITMAP(WINAPI*)(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD);
PushFunction originalPush = nullptr;
ImageFunction originalImage = nullptr;

BOOL WINAPI RecordPush(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
  platformLog.pushes.push_back(info->prcDirty ? std::optional<RECT>(*info->prcDirty)
                                              : std::nullopt);
  return originalPush(window, info);
}

HBITMAP WINAPI RecordImage(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                           HANDLE section, DWORD offset) {
  platformLog.images.push_back({info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight)});
  return originalImage(dc, info, usage, bits, section, offset);
}

// Records layered pushes and new DIB sections for its lifetime.
class PlatformRecorder {
 public:
  PlatformRecorder() {
    platformLog = {};
    originalPush = push_.Original<PushFunction>();
    originalImage = image_.Original<ImageFunction>();
  }
  bool Installed() const { return push_.Installed() && image_.Installed(); }

 private:
  test::ImportHook push_{"user32.dll", "UpdateLayeredWindowIndirect",
                         reinterpret_cast<void*>(&RecordPush)};
  test::ImportHook image_{"gdi32.dll", "CreateDIBSection", reinterpret_cast<void*>(&RecordImage)};
};

bool SameRect(const std::optional<RECT>& a, const RECT& b) { return a && EqualRect(&*a, &b); }

class ControlUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override {
    control.reset();
    if (IsWindow(window)) DestroyWindow(window);
    WindowRegistry::Instance().Clear();
  }
  // A shown 300 x 200 host after its first paint, with one control at (20, 30, 60, 50).
  void MakeHost(int layered) {
    window = host.Create({.left = 40,
                          .top = 40,
                          .width = 300,
                          .height = 200,
                          .look = {.backgroundColor = 0x000000},
                          .layered = layered,
                          .showCaption = 0,
                          .style = WS_POPUP | WS_VISIBLE});
    ASSERT_NE(window, nullptr);
    host.OnPaint(window, nullptr);  // renders, presents, marks the window shown
    ASSERT_NE(GetPropA(window, "Fc_Ckscxswc"), nullptr);
    control = std::make_unique<test::TestControl>();
    ASSERT_EQ(control->Create(window, {.left = 20, .top = 30, .width = 40, .height = 20}), 1);
    control->Redraw(9, 0, 0);
  }
  HDC Buffer() { return WindowRecordOf(window)->Control(1)->bufferDc; }

  HostWindow host;
  std::unique_ptr<test::TestControl> control;
  HWND window = nullptr;
};

class ControlUpdateOnHost : public ControlUpdate, public ::testing::WithParamInterface<int> {};

TEST_F(ControlUpdate, ARedrawnControlReachesTheLayeredHostsComposition) {
  MakeHost(1);
  // The window's image holds the control, premultiplied and opaque: 0xFFC82828.
  EXPECT_EQ(CachePixel(window, 25, 35), 0xFFC82828u);
  EXPECT_EQ(CachePixel(window, 5, 5) & 0x00FFFFFFu, 0u);  // the black background around it
}

TEST_P(ControlUpdateOnHost, AnUpdateRedrawsOnlyTheControlsAreaAndMakesNoWindowImage) {
  const int layered = GetParam();
  MakeHost(layered);
  const SIZE size = test::DcImageSizeOf(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")));
  ASSERT_EQ(size.cx, 300);
  std::vector<std::uint32_t> before = test::PixelsOf(
      reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), size);

  test::Fill(Buffer(), 0xFF00FF00);
  {
    PlatformRecorder recorder;
    ASSERT_TRUE(recorder.Installed());
    control->UpdateOnScreen();
    EXPECT_TRUE(platformLog.images.empty());  // not even a control-sized one
    if (layered) {
      ASSERT_EQ(platformLog.pushes.size(), 1u);
      EXPECT_TRUE(SameRect(platformLog.pushes[0], RECT{20, 30, 60, 50}));
    } else {
      EXPECT_TRUE(platformLog.pushes.empty());
    }
  }
  // Inside the control's area its new picture, outside it every pixel as it was.
  const std::vector<std::uint32_t> after = test::PixelsOf(
      reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), size);
  int changedOutside = 0, wrongInside = 0;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size.cx + x;
      const bool inside = x >= 20 && x < 60 && y >= 30 && y < 50;
      if (inside && after[i] != 0xFF00FF00u) ++wrongInside;
      if (!inside && after[i] != before[i]) ++changedOutside;
    }
  }
  EXPECT_EQ(wrongInside, 0);
  EXPECT_EQ(changedOutside, 0);
  if (!layered) {
    HDC screen = GetDC(window);
    EXPECT_EQ(GetPixel(screen, 30, 40), RGB(0, 255, 0));
    ReleaseDC(window, screen);
  }

  // Updates hold no GDI object.
  for (int i = 0; i < 5; ++i) control->UpdateOnScreen();
  const unsigned baseline = test::GdiObjectsInUse();
  for (int i = 0; i < 200; ++i) control->UpdateOnScreen();
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

INSTANTIATE_TEST_SUITE_P(LayeredAndPlain, ControlUpdateOnHost, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param ? "Layered" : "Plain";
                         });

// A composition that was not pushed (here made directly) goes to the screen with the next
// control update, so the screen still ends up showing the whole composition.
TEST_F(ControlUpdate, ALayeredUpdateAlsoPushesWhatTheCacheChangedSinceItsLastPush) {
  struct Case {
    const char* name;
    std::optional<RECT> composed;  // nothing: the whole window
    RECT pushed;
  };
  const Case cases[] = {
      {"nothing composed in between", RECT{}, {20, 30, 60, 50}},
      {"a corner composed", RECT{0, 0, 10, 10}, {0, 0, 60, 50}},
      {"the whole window composed", std::nullopt, {0, 0, 300, 200}},
  };
  MakeHost(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.composed) {
      ComposeInPlace(window);
    } else if (!IsRectEmpty(&*c.composed)) {
      ComposeInPlace(window, {.rect = *c.composed});
    }
    PlatformRecorder recorder;
    ASSERT_TRUE(recorder.Installed());
    control->UpdateOnScreen();
    ASSERT_EQ(platformLog.pushes.size(), 1u);
    EXPECT_TRUE(SameRect(platformLog.pushes[0], c.pushed));
  }
}

}  // namespace
}  // namespace tovik
