/*
 * Exercises a host window's property operations against real windows: the caption font, the
 * topmost style, the brush mode, encoded snapshots, per-pixel reads of the composed image,
 * clipping around controls, collecting control rectangles and the mouse position. CountingHost
 * overrides Refresh and RedrawCaption and counts the calls, so a test can tell whether a property
 * change asked for a redraw. Most hosts come from the fixture's MakeHost; the pixel tests write
 * straight into the composed cache that the host reads from.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "graphics/image_holder.h"
#include "graphics/image_encoding.h"
#include "tests/support/fake_cursor.h"
#include "tests/ui/window/compose_fixture.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/library_startup.h"

namespace tovik::test {
namespace {

// Counts the redraws the property operations ask for.
class CountingHost : public HostWindow {
 public:
  // Counts the call and then forwards it, so the real refresh still runs and later assertions see
  // a normally drawn window.
  void Refresh(std::optional<int> render) override {
    ++refreshes;
    HostWindow::Refresh(render);
  }
  // Does not forward to the base, so counting a caption redraw never draws anything.
  void RedrawCaption() override { ++captionRedraws; }
  int refreshes = 0;
  int captionRedraws = 0;
};

class HostPropertiesTest : public ComposeFixture {
 protected:
  // Returns the region kind that GetClipBox reports, such as NULLREGION or SIMPLEREGION, and fills
  // box with the clip's bounding rectangle.
  static int ClipKind(HDC dc, RECT* box) { return GetClipBox(dc, box); }
};

TEST_F(HostPropertiesTest, CaptionFontKeepsWhatIsNotGivenAndTheDefaultFace) {
  CountingHost host;
  host.Create(Plain(200, 100, 0));
  host.SetFont({.size = 20, .style = 1, .glow = 0, .redraw = 0});
  // Only the colour and the redraw flag are given here, so the size, style and glow from the
  // previous call must survive, and the face stays the library default.
  host.SetFont({.color = 0x123456, .redraw = 0});
  const HostCaption& caption = host.State().caption;
  EXPECT_EQ(caption.fontColor, 0x123456u);
  EXPECT_EQ(caption.fontSize, 20);
  EXPECT_EQ(caption.fontStyle, 1);
  EXPECT_EQ(caption.fontGlow, 0);
  EXPECT_EQ(caption.fontName, LibraryGlobals().defaultFontName);
  // Both calls passed redraw 0, so no caption redraw was asked for yet.
  EXPECT_EQ(host.captionRedraws, 0);
  // A size of 0 falls back to 14, and because redraw is not given the caption is redrawn once.
  host.SetFont({.size = 0});
  EXPECT_EQ(caption.fontSize, 14);
  EXPECT_EQ(host.captionRedraws, 1);
}

TEST_F(HostPropertiesTest, TopmostSetsAndClearsTheStyleButNotForAChildHost) {
  HostWindow host;
  HostWindowOptions options = Plain(200, 100, 0);
  options.visible = 1;
  // Far from where tests running alongside rest the mouse: a topmost window would cover them.
  options.left = 1000;
  options.top = 650;
  const HWND window = host.Create(options);
  // Reads the real extended style, so the checks below look at what the window system holds and
  // not only at what Topmost returns.
  auto exStyle = [window] { return GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST; };
  EXPECT_EQ(host.Topmost(), 0);
  EXPECT_EQ(host.Topmost(1), 1);
  EXPECT_NE(exStyle(), 0);
  EXPECT_EQ(host.Topmost(), 1);
  EXPECT_EQ(host.Topmost(0), 0);
  EXPECT_EQ(exStyle(), 0);
  EXPECT_EQ(host.Topmost(), 0);
  // Waits up to 2000 ms for the shown window to become the foreground window.
  EXPECT_TRUE(PumpUntil([window] { return GetForegroundWindow() == window; }, 2000));

  // As a child host, Topmost(1) answers 0 and leaves the style alone.
  host.State().binding.isChildHost = 1;
  EXPECT_EQ(host.Topmost(1), 0);
  EXPECT_EQ(exStyle(), 0);
  // Even with WS_EX_TOPMOST forced on directly, a child host still reads as not topmost, so
  // Topmost() does not simply report the style bit.
  SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) | WS_EX_TOPMOST);
  EXPECT_EQ(host.Topmost(), 0);
}

TEST_F(HostPropertiesTest, BrushModeReadsStoresAndRefreshesOnlyWhenAsked) {
  CountingHost host;
  const HWND window = host.Create(Plain(200, 100, 0));
  // Creating the host may already refresh it, so the count starts from zero here.
  host.refreshes = 0;
  // An argument of 0 only reads the mode: it returns the stored value and asks for no refresh.
  EXPECT_EQ(host.BrushMode(0), 0);
  EXPECT_EQ(host.refreshes, 0);
  EXPECT_EQ(host.BrushMode(2), 2);
  EXPECT_EQ(host.refreshes, 1);
  EXPECT_EQ(host.BrushMode(3, {.redraw = 0}), 3);
  EXPECT_EQ(host.refreshes, 1);
  // The mode is kept in the window's record, so other code reads the same value.
  EXPECT_EQ(WindowRecordOf(window)->brushMode, 3);
  EXPECT_EQ(host.BrushMode(0), 3);

  HostWindow& other = MakeHost(Plain(50, 50, 0));
  // The window option sets the mode on another host's window and leaves this host's own value
  // untouched.
  EXPECT_EQ(host.BrushMode(1, {.window = other.State().binding.hwnd, .redraw = 0}), 1);
  EXPECT_EQ(WindowRecordOf(other.State().binding.hwnd)->brushMode, 1);
  TestWindow stranger(DefWindowProcA, WS_POPUP);
  // A window the library never created has no record, so the answer is -1; a host that was never
  // created answers -1 too.
  EXPECT_EQ(host.BrushMode(0, {.window = stranger.handle()}), -1);
  HostWindow unbound;
  EXPECT_EQ(unbound.BrushMode(0), -1);
}

struct Decoded {
  UINT width = 0, height = 0;
  ARGB centre = 0;
};

// Loads the encoded bytes back through GDI+ and reads the width, the height and the middle pixel;
// if loading fails, all three stay 0.
Decoded Decode(const Bytes& bytes) {
  ImageHolder holder;
  Decoded out;
  if (holder.LoadBytes(bytes) != Gdiplus::Ok) return out;
  gdip::GdipGetImageWidth(holder.Image(), &out.width);
  gdip::GdipGetImageHeight(holder.Image(), &out.height);
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(holder.Image()), out.width / 2, out.height / 2,
                           &out.centre);
  return out;
}

TEST_F(HostPropertiesTest, SnapshotEncodesTheComposedWindowAtTheAskedSize) {
  HostWindowOptions options = Plain(420, 300, 0);
  options.look.backgroundColor = RGB(200, 30, 40);
  HostWindow& host = MakeHost(options);

  const Bytes bmp = host.Snapshot();
  // With no format given, the result is a BMP, whose file header starts with the bytes 'B' and
  // 'M'.
  ASSERT_GT(bmp.size(), 2u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  Decoded image = Decode(bmp);
  EXPECT_EQ(image.width, 420u);
  EXPECT_EQ(image.height, 300u);
  // An ARGB value holds red in bits 16 to 23, so RGB(200, 30, 40) reads back as 0xC81E28 once the
  // alpha is masked off.
  EXPECT_EQ(image.centre & 0xFFFFFF, 0xC81E28u);

  const Bytes half = host.Snapshot({.width = 210, .height = 150});
  image = Decode(half);
  EXPECT_EQ(image.width, 210u);
  EXPECT_EQ(image.height, 150u);
  // A half-size snapshot is scaled from the same composed image, so its centre keeps the
  // background colour.
  EXPECT_EQ(image.centre & 0xFFFFFF, 0xC81E28u);

  const Bytes png = host.Snapshot({.format = kPngFormat, .width = 40, .height = 30});
  ASSERT_GT(png.size(), 8u);
  // A PNG signature holds the letters P, N and G at offsets 1 to 3.
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');
  EXPECT_EQ(Decode(png).width, 40u);

  // A format identifier that no encoder matches gives empty bytes rather than a failure.
  EXPECT_TRUE(host.Snapshot({.format = "{00000000-0000-0000-0000-000000000001}"}).empty());
}

TEST_F(HostPropertiesTest, TransparencyAndPixelsReadTheComposedImage) {
  HostWindowOptions options = Plain(60, 40, 1);
  options.look.backgroundColor = RGB(10, 20, 30);
  HostWindow& layered = MakeHost(options);
  const HWND window = layered.State().binding.hwnd;
  ComposeInPlace(window);
  // The window property holds the memory DC of the composed image; writing into its pixels changes
  // what IsTransparentAt reads.
  DibView cache(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")));
  ASSERT_NE(cache.bits, nullptr);
  cache.At(1, 1) = 0x00000000;  // fully transparent
  cache.At(2, 2) = 0xFF000000;  // opaque black
  cache.At(3, 3) = 0xFFFFFFFF;
  struct Case {
    int x, y, transparent;
  } cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 0}, {-1, 0, 0}, {60, 0, 0}, {10, 10, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(layered.IsTransparentAt(c.x, c.y), c.transparent) << c.x << "," << c.y;
  }
  // A layered window is composed afresh for PixelAt; a plain one is read from its cache.
  EXPECT_EQ(layered.PixelAt(3, 3), RGB(10, 20, 30));
  options.layered = 0;
  HostWindow& plain = MakeHost(options);
  const HWND plainWindow = plain.State().binding.hwnd;
  ComposeInPlace(plainWindow);
  DibView plainCache(reinterpret_cast<HDC>(GetPropA(plainWindow, "Fcsx_gycj")));
  plainCache.At(5, 6) = 0xFF0000FF;
  // The cache stores blue in the low byte (0xFF0000FF) while a COLORREF stores red there, so the
  // read converts the pixel to RGB(0, 0, 255).
  EXPECT_EQ(plain.PixelAt(5, 6), RGB(0, 0, 255));
  EXPECT_EQ(plain.PixelAt(7, 7), RGB(10, 20, 30));
  HostWindow unbound;
  // An unbound host has no window to read, so PixelAt answers CLR_INVALID.
  EXPECT_EQ(unbound.PixelAt(0, 0), CLR_INVALID);
}

TEST_F(HostPropertiesTest, ClippingToAndAroundTheTopLevelControls) {
  struct Case {
    const char* what;
    std::vector<RECT> topLevel;
    // ClipToControls intersects the rectangles of the top-level controls: disjoint ones leave an
    // empty region, overlapping ones leave their common part, and a single one is kept whole.
    RECT expected;  // the clip box ToControls leaves; empty = no region left
  } cases[] = {
      {"apart", {{10, 10, 40, 40}, {50, 50, 90, 90}}, {0, 0, 0, 0}},
      {"overlapping", {{10, 10, 60, 60}, {40, 30, 100, 100}}, {40, 30, 60, 60}},
      {"one", {{5, 6, 70, 80}}, {5, 6, 70, 80}},
  };
  for (const Case& c : cases) {
    HostWindow& host = MakeHost(Plain(120, 120, 0));
    const HWND window = host.State().binding.hwnd;
    for (const RECT& r : c.topLevel) AddControl(window, r, 0xFF00FF00);
    // A child control lies outside every top-level one and is no part of the clip.
    const int child = AddControl(window, {0, 100, 10, 110}, 0xFF0000FF, 1);
    // A parentIndex makes this control a child; if it were counted, its rectangle would empty
    // every intersection.
    ControlRecordAt(window, child)->parentIndex = 1;
    MemoryDc dc = CreateMemoryDc(RECT{0, 0, 120, 120});
    host.ClipToControls(dc.Get());
    RECT box = {};
    const int kind = ClipKind(dc.Get(), &box);
    if (IsRectEmpty(&c.expected)) {
      EXPECT_EQ(kind, NULLREGION) << c.what;
    } else {
      EXPECT_EQ(kind, SIMPLEREGION) << c.what;
      EXPECT_TRUE(EqualRect(&box, &c.expected)) << c.what << " " << box.left << "," << box.top
                                                << "," << box.right << "," << box.bottom;
    }
  }
}

TEST_F(HostPropertiesTest, ExcludeControlsCutsOutOnlyShownLiveTopLevelControls) {
  HostWindow& host = MakeHost(Plain(120, 120, 0));
  const HWND window = host.State().binding.hwnd;
  AddControl(window, {0, 0, 20, 20}, 0xFF00FF00);
  const int hidden = AddControl(window, {30, 0, 50, 20}, 0xFF00FF00);
  // This control is hidden, the next one is released and the last one is a child, so only the
  // first control at (0,0)-(20,20) is cut out; (10, 50) lies under no control and stays visible.
  ControlRecordAt(window, hidden)->shown = 0;
  const int released = AddControl(window, {60, 0, 80, 20}, 0xFF00FF00);
  ControlRecordAt(window, released)->released = 1;
  const int child = AddControl(window, {90, 0, 110, 20}, 0xFF00FF00, 1);
  ControlRecordAt(window, child)->parentIndex = 1;
  MemoryDc dc = CreateMemoryDc(RECT{0, 0, 120, 120});
  host.ExcludeControls(dc.Get());
  EXPECT_FALSE(PtVisible(dc.Get(), 10, 10));
  EXPECT_TRUE(PtVisible(dc.Get(), 40, 10));
  EXPECT_TRUE(PtVisible(dc.Get(), 70, 10));
  EXPECT_TRUE(PtVisible(dc.Get(), 100, 10));
  EXPECT_TRUE(PtVisible(dc.Get(), 10, 50));
}

TEST_F(HostPropertiesTest, CollectControlRectsAppendsEveryControlOfEveryWindow) {
  HostWindow& first = MakeHost(Plain(100, 100, 0));
  HostWindow& second = MakeHost(Plain(100, 100, 0));
  AddControl(first.State().binding.hwnd, {1, 2, 3, 4}, 0xFF000000);
  const int released = AddControl(second.State().binding.hwnd, {5, 6, 7, 8}, 0xFF000000);
  const int child = AddControl(second.State().binding.hwnd, {9, 10, 11, 12}, 0xFF000000, 1);
  ControlRecordAt(second.State().binding.hwnd, child)->parentIndex = 1;
  ControlRecordAt(second.State().binding.hwnd, child)->index = child;
  ControlRecordAt(second.State().binding.hwnd, released)->released = 1;
  // The arrays are read from index 1, so after three controls the last entry is at index 3.
  Array<std::int32_t> indices, parents;
  Array<RECT> rects;
  HostWindow::CollectControlRects(indices, parents, rects);
  ASSERT_EQ(indices.Count(), 3);
  // The released control at (5,6)-(7,8) still appears, at index 2, so released controls are
  // collected as well.
  EXPECT_EQ(parents[3], 1);
  EXPECT_EQ(indices[3], child);
  EXPECT_EQ(rects[2].left, 5);
  EXPECT_EQ(rects[3].bottom, 12);
  // A second call appends to the arrays: the count doubles to 6, and entry 4 again holds the first
  // window's control, whose top is 2.
  HostWindow::CollectControlRects(indices, parents, rects);
  EXPECT_EQ(indices.Count(), 6);
  EXPECT_EQ(rects.Count(), 6);
  EXPECT_EQ(rects[4].top, 2);
}

TEST_F(HostPropertiesTest, MousePositionIsRelativeToTheWindowRectangle) {
  HostWindowOptions options = Plain(200, 100, 0);
  options.left = 120;
  options.top = 80;
  HostWindow& host = MakeHost(options);
  FakeCursor cursor;
  // The fake cursor sets the position that the host's mouse queries read, so the result does not
  // depend on the real pointer.
  ASSERT_TRUE(cursor.Installed());
  cursor.MoveTo(POINT{333, 222});
  // The position is the cursor minus the window's top-left corner: 333 - 120 = 213 and 222 - 80 =
  // 142.
  EXPECT_EQ(host.MouseX(), 333 - 120);
  EXPECT_EQ(host.MouseY(), 222 - 80);
}

}  // namespace
}  // namespace tovik::test
