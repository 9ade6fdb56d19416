/*
 * Tests the GDI and GDI+ helpers. CreateDib32 must give a bottom-up 32-bit DIB, and a MemoryDc
 * must own and release its DIB. A window-sized surface must be reused and come back cleared, with
 * only two kept. The tests also cover word halves, rounded-rectangle paths and layered-window
 * presentation. Leak checks compare test::GdiObjectsInUse with a baseline taken after a warm-up
 * call.
 */
#include "graphics/gdi_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/gdi_objects.h"

namespace tovik {
namespace {

TEST(GdiHelpers, Dib32IsBottomUp) {
  BitmapHandle dib = CreateDib32(10, 5);
  ASSERT_TRUE(dib);
  DIBSECTION section = {};
  ASSERT_EQ(GetObjectA(dib.get(), sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBmih.biBitCount, 32);
  EXPECT_EQ(section.dsBmih.biWidth, 10);
  EXPECT_EQ(section.dsBmih.biHeight, 5);  // positive: the first row in memory is the bottom
  // A pixel set at the top-left through GDI lands in the last row of memory.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib.get());
  // The point is set through GDI at the top-left; in a bottom-up 10 x 5 DIB that is the first
  // pixel of row 4 in memory, index 40.
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  // GDI may batch drawing, so it is flushed before the bits are read directly.
  GdiFlush();
  const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  // The alpha byte is masked off; red in DIB memory reads 0xFF0000.
  EXPECT_EQ(bits[4 * 10] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(bits[0] & 0xFFFFFF, 0u);
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST(GdiHelpers, MemoryDcOwnsItsDib) {
  // The DIB takes the rectangle's size, 20 x 10, not its origin.
  MemoryDc dc = CreateMemoryDc(RECT{5, 5, 25, 15});
  ASSERT_TRUE(dc);
  const HBITMAP dib = dc.Dib();
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), dib);
  BITMAP info = {};
  GetObjectA(dib, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 20);
  EXPECT_EQ(info.bmHeight, 10);
  // The moved-from DC is left empty; Reset on the new owner deletes the DIB, so the handle's type
  // reads 0.
  MemoryDc moved = std::move(dc);
  EXPECT_FALSE(dc);
  moved.Reset();
  EXPECT_EQ(GetObjectType(dib), 0u);  // the DIB went with the DC
}

TEST(GdiHelpers, ThousandMemoryDcsLeaveNothingBehind) {
  // The warm-up call comes before the baseline, so what the first memory DC sets up is not counted
  // as a leak.
  CreateMemoryDc(RECT{0, 0, 64, 64});  // the process's first memory DC sets up what it keeps
  const unsigned baseline = test::GdiObjectsInUse();
  HBITMAP dibs[1000];
  for (HBITMAP& dib : dibs) {
    // Each DC is dropped at the end of its iteration; only its DIB handle is kept, so its deletion
    // can be checked afterwards.
    MemoryDc dc = CreateMemoryDc(RECT{0, 0, 64, 64});
    ASSERT_TRUE(dc.Dib());
    dib = dc.Dib();
  }
  for (HBITMAP dib : dibs) ASSERT_EQ(GetObjectType(dib), 0u);
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

std::uint32_t* BitsOf(const MemoryDc& dc) {
  DIBSECTION section = {};
  // The DIBSECTION gives the pointer to the DIB's pixel memory.
  GetObjectA(dc.Dib(), sizeof section, &section);
  return static_cast<std::uint32_t*>(section.dsBm.bmBits);
}

// A window-sized surface is used again for the next of its size, and comes back as clear as a
// new one; other sizes are made afresh, and only the two dropped last are kept.
TEST(GdiHelpers, AWindowSizedSurfaceIsUsedAgainClear) {
  constexpr int kWidth = 900, kHeight = 600;
  const RECT window = {0, 0, kWidth, kHeight};
  HBITMAP first = nullptr;
  {
    MemoryDc dc = CreateMemoryDc(window);
    ASSERT_TRUE(dc.Dib());
    first = dc.Dib();
    // The DIB is painted before its DC is dropped, so reuse has to clear it.
    std::fill(BitsOf(dc), BitsOf(dc) + kWidth * kHeight, 0xFF336699u);
  }
  EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));  // kept
  MemoryDc again = CreateMemoryDc(window);
  ASSERT_EQ(again.Dib(), first);
  EXPECT_EQ(GetCurrentObject(again.Get(), OBJ_BITMAP), first);
  const std::uint32_t* bits = BitsOf(again);
  EXPECT_TRUE(std::all_of(bits, bits + kWidth * kHeight, [](std::uint32_t p) { return p == 0; }));
  // Another size does not take it.
  MemoryDc other = CreateMemoryDc(RECT{0, 0, kWidth, kHeight + 1});
  EXPECT_NE(other.Dib(), first);
  again.Reset();
  other.Reset();

  // Many at once: all but two go when they are dropped.
  {
    // A first batch of five settles what is kept before the baseline is taken.
    std::vector<MemoryDc> many;
    for (int i = 0; i < 5; ++i) many.push_back(CreateMemoryDc(window));
  }
  const unsigned baseline = test::GdiObjectsInUse();
  std::vector<HBITMAP> dibs;
  {
    std::vector<MemoryDc> many;
    for (int i = 0; i < 5; ++i) {
      many.push_back(CreateMemoryDc(window));
      dibs.push_back(many.back().Dib());
    }
  }
  int kept = 0;
  for (HBITMAP dib : dibs) kept += GetObjectType(dib) == OBJ_BITMAP;
  // Of the five DIBs dropped together, exactly two survive.
  EXPECT_EQ(kept, 2);
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

TEST(GdiHelpers, WordHalves) {
  // HighWord reads its half as signed, so 0xFFFF gives -1; LowWord reads as unsigned, so 0xFFFE
  // gives 65534.
  EXPECT_EQ(HighWord(static_cast<std::int32_t>(0xFFFF1234u)), -1);
  EXPECT_EQ(LowWord(static_cast<std::int32_t>(0x1234FFFEu)), 65534);
  EXPECT_EQ(HighWord(0x00300010), 48);
}

class RoundedPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    // GDI+ is started per test and the path made afterwards; TearDown deletes the path before
    // shutting GDI+ down.
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    ASSERT_EQ(Gdiplus::DllExports::GdipCreatePath(Gdiplus::FillModeAlternate, &path_),
              Gdiplus::Ok);
  }
  void TearDown() override {
    Gdiplus::DllExports::GdipDeletePath(path_);
    Gdiplus::GdiplusShutdown(token_);
  }
  Gdiplus::RectF Bounds() {
    Gdiplus::RectF bounds;
    Gdiplus::DllExports::GdipGetPathWorldBounds(path_, &bounds, nullptr, nullptr);
    return bounds;
  }
  int Points() {
    INT count = 0;
    Gdiplus::DllExports::GdipGetPointCount(path_, &count);
    return count;
  }
  ULONG_PTR token_ = 0;
  Gdiplus::GpPath* path_ = nullptr;
};

TEST_F(RoundedPathTest, DiametersAreClampedAndZeroIsARectangle) {
  struct Case {
    float d;
    bool rectangle;
  } cases[] = {{0, true}, {-1, true}, {-5, false}, {0.5f, false}, {30, false}, {250, false}};
  for (const Case& c : cases) {
    Gdiplus::DllExports::GdipResetPath(path_);
    EXPECT_EQ(AddRoundedRectPath(path_, 10, 20, 200, 220, c.d), Gdiplus::Ok);
    if (c.rectangle) {
      EXPECT_EQ(Points(), 4) << c.d;
    } else {
      EXPECT_GT(Points(), 4) << c.d;
    }
    const Gdiplus::RectF b = Bounds();
    EXPECT_NEAR(b.X, 10, 0.01) << c.d;
    EXPECT_NEAR(b.Y, 20, 0.01) << c.d;
    EXPECT_NEAR(b.X + b.Width, 210, 0.01) << c.d;
    EXPECT_NEAR(b.Y + b.Height, 240, 0.01) << c.d;
  }
  // A diameter of 250 is drawn as 100: the top edge runs straight between x+100/2 and x+w-50.
  Gdiplus::DllExports::GdipResetPath(path_);
  AddRoundedRectPath(path_, 0, 0, 300, 300, 250);
  BOOL inside = FALSE;
  // (2, 2) lies in the cut-away corner; (52, 1) lies just past x = 50 on the straight top edge.
  Gdiplus::DllExports::GdipIsVisiblePathPoint(path_, 2, 2, nullptr, &inside);
  EXPECT_FALSE(inside);
  Gdiplus::DllExports::GdipIsVisiblePathPoint(path_, 52, 1, nullptr, &inside);
  EXPECT_TRUE(inside);
}

TEST(GdiHelpers, MakeRectRecordKeepsReals) {
  const Gdiplus::RectF r = MakeRectRecord(1.5f, 2.25f, 3, 4);
  EXPECT_FLOAT_EQ(r.X, 1.5f);
  EXPECT_FLOAT_EQ(r.Y, 2.25f);
  EXPECT_FLOAT_EQ(r.Width, 3);
  EXPECT_FLOAT_EQ(r.Height, 4);
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}

TEST(GdiHelpers, PresentLayeredWindowDefaultsToTheWindowRectangle) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TovikLayeredTest";
  RegisterClassA(&wc);
  // A layered popup at (40, 50) sized 30 x 20, the same size as the source DC.
  HWND window = CreateWindowExA(WS_EX_LAYERED, "TovikLayeredTest", "", WS_POPUP, 40, 50, 30, 20,
                                nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  MemoryDc source = CreateMemoryDc(RECT{0, 0, 30, 20});
  // With no rectangle given, the window keeps its own position and size.
  PresentLayeredWindow(window, source.Get());
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.right - rect.left, 30);
  // A rectangle given moves the window to it.
  PresentLayeredWindow(window, source.Get(), {.x = 70, .y = 80, .width = 30, .height = 20});
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 70);
  EXPECT_EQ(rect.top, 80);
  DestroyWindow(window);
}

}  // namespace
}  // namespace tovik
