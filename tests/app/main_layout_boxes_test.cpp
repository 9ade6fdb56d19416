/*
 * Checks KeptInside, which returns a child rectangle shifted into its parent's width and height
 * and shrunk only where it is bigger than the parent. It then applies this to the digit boxes that
 * ComputeMainLayout places, across a range of window sizes.
 */
#include <gtest/gtest.h>

#include "app/main_layout.h"

namespace tovik::test {
namespace {

TEST(KeptInsideTest, MovesAChildIntoItsParentAndShrinksItOnlyWhenLarger) {
  const struct {
    const char* name;
    Placement child;
    int parentWidth, parentHeight;
    Placement expected;
  } cases[] = {
      {"inside already", {10, 10, 150, 120}, 540, 140, {10, 10, 150, 120}},
      {"above the top", {350, -5, 280, 254}, 980, 270, {350, 0, 280, 254}},
      {"below the bottom", {0, 30, 150, 120}, 540, 140, {0, 20, 150, 120}},
      {"left of the left edge", {-7, 10, 150, 120}, 540, 140, {0, 10, 150, 120}},
      {"past the right edge", {400, 10, 150, 120}, 540, 140, {390, 10, 150, 120}},
      {"taller than the parent", {0, -5, 150, 300}, 540, 140, {0, 0, 150, 140}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For "below the bottom", a 120-high box at top 30 in a 140-high parent moves up to 140 − 120
    // = 20. A 300-high box is cut to 140 at top 0.
    EXPECT_EQ(KeptInside(c.child, c.parentWidth, c.parentHeight), c.expected);
  }
}

// The digit boxes as the window places them lie whole inside their container at every size, so
// their outline and rounded corners are never cut; they keep the layout's size.
TEST(KeptInsideTest, DigitBoxesStayWholeInsideTheirContainerInEveryLayout) {
  const struct {
    int width, height;
  } sizes[] = {{900, 600}, {800, 600}, {1024, 738}, {1280, 800}, {1366, 728}, {1920, 1040},
               {1920, 1080}, {3840, 2120}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    const MainLayout l = ComputeMainLayout(s.width, s.height);
    for (const Placement& digit : l.digits) {
      // The container's own width and height are used because digit placements are relative to the
      // container.
      const Placement box = KeptInside(digit, l.digitContainer.width, l.digitContainer.height);
      EXPECT_GE(box.top, 0);
      EXPECT_GE(box.left, 0);
      EXPECT_LE(box.top + box.height, l.digitContainer.height);
      EXPECT_LE(box.left + box.width, l.digitContainer.width);
      EXPECT_EQ(box.width, digit.width);
      EXPECT_EQ(box.height, digit.height);
      // The large layout puts the boxes at top −5, so they move down by at most those 5 pixels.
      EXPECT_LE(box.top - digit.top, 5) << "moved no further than it reached out";
    }
  }
}

}  // namespace
}  // namespace tovik::test
