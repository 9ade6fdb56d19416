/*
 * StretchBltCopy scales a 2 x 2 source into a 4 x 4 area at (1, 1) of a 6 x 6 target, so each
 * source pixel becomes a 2 x 2 block, and the pixels around the area stay 0. A null target makes
 * the call return 0 and set lastGdiplusStatus to 1.
 */
#include "ui/render/control_image.h"

#include <gtest/gtest.h>

#include "graphics/gdi_helpers.h"
#include "graphics/gdiplus_session.h"
#include "tests/support/ui/dib_pixels.h"

namespace tovik::test {
namespace {

TEST(StretchBltCopyTest, StretchesTheSourceAndReportsFailure) {
  MemoryDc source = CreateMemoryDc(RECT{0, 0, 2, 2});
  MemoryDc target = CreateMemoryDc(RECT{0, 0, 6, 6});
  DibView(source.Get()).At(1, 1) = 0xFF00FF00;
  DibView(source.Get()).At(0, 0) = 0xFF0000FF;
  ASSERT_EQ(StretchBltCopy(target.Get(), 1, 1, 4, 4, source.Get(), 0, 0, 2, 2), 1);
  DibView view(target.Get());
  // Target pixels (1,1) and (2,2) come from source (0,0), and (3,3) and (4,4) come from source
  // (1,1).
  EXPECT_EQ(view.At(1, 1), 0xFF0000FFu);
  EXPECT_EQ(view.At(2, 2), 0xFF0000FFu);
  EXPECT_EQ(view.At(3, 3), 0xFF00FF00u);
  EXPECT_EQ(view.At(4, 4), 0xFF00FF00u);
  EXPECT_EQ(view.At(0, 0), 0u);
  EXPECT_EQ(view.At(5, 5), 0u);

  // The status is reset so that only the failing call can set it, and reset again afterwards so
  // later tests do not see the 1.
  lastGdiplusStatus = Gdiplus::Ok;
  EXPECT_EQ(StretchBltCopy(nullptr, 0, 0, 4, 4, source.Get(), 0, 0, 2, 2), 0);
  EXPECT_EQ(lastGdiplusStatus, static_cast<GpStatus>(1));
  lastGdiplusStatus = Gdiplus::Ok;
}

}  // namespace
}  // namespace tovik::test
