// A control's screen update through a real host window's composition (not a stand-in).
#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "tests/ui/controls/test_control.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

std::uint32_t CachePixel(HWND window, int x, int y) {
  HDC cache = reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj"));
  if (!cache) return 0;
  BITMAP bitmap = {};
  GetObjectA(GetCurrentObject(cache, OBJ_BITMAP), sizeof bitmap, &bitmap);
  if (!bitmap.bmBits || x >= bitmap.bmWidth || y >= bitmap.bmHeight) return 0;
  GdiFlush();
  const auto* row = static_cast<const std::uint32_t*>(bitmap.bmBits) +
                    static_cast<std::size_t>(bitmap.bmHeight - 1 - y) * bitmap.bmWidth;
  return row[x];
}

TEST(ControlUpdate, ARedrawnControlReachesTheLayeredHostsComposition) {
  WindowRegistry::Instance().Clear();
  InitUiLibrary();
  HostWindow host;
  const HWND window = host.Create({.left = 40, .top = 40, .width = 160, .height = 120,
                                   .backgroundColor = 0x000000, .layered = 1,
                                   .showCaption = 0, .style = WS_POPUP | WS_VISIBLE});
  ASSERT_NE(window, nullptr);
  host.OnPaint(window, nullptr);  // the first paint: renders, presents, marks the window shown
  ASSERT_NE(GetPropA(window, "Fc_Ckscxswc"), nullptr);

  test::TestControl control;
  ASSERT_EQ(control.Create(window, {.left = 20, .top = 30, .width = 40, .height = 20}), 1);
  control.Redraw(9, 0, 0);  // paints its buffer red and puts it on screen
  // The window's image now holds the control, premultiplied and opaque: 0xFFC82828.
  EXPECT_EQ(CachePixel(window, 25, 35), 0xFFC82828u);
  EXPECT_EQ(CachePixel(window, 5, 5) & 0x00FFFFFFu, 0u);  // the black background around it
  DestroyWindow(window);
  WindowRegistry::Instance().Clear();
}

}  // namespace
}  // namespace tovik
