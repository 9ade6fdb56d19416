/*
 * Checks the pure rules that turn a theme's colours and the window's state into drawing values:
 * menu and pill colours, window alpha, digit colour and button styles. It also checks that
 * blur-behind fails on a window that is not there. Only the blur test passes window handles, and
 * those are null or unused.
 */
#include <gtest/gtest.h>

#include "app/blur_behind.h"
#include "app/button_styles.h"
#include "app/theme.h"

namespace tovik::test {
namespace {

// Only 0xFFFFFF exactly gets the grey border, hover and pill; 0xFFFFFE, one step off, keeps its
// own colour for border and hover and gets a black pill, like any other theme.
TEST(ThemeRulesTest, OnlyExactWhiteGetsTheGreyMenuAndPill) {
  const struct {
    COLORREF theme;
    COLORREF border, hot, pill;
  } cases[] = {{0xFFFFFF, 0xC0C0C0, 0xECECEC, 0x606060},
               {0xFFFFFE, 0xFFFFFE, 0xFFFFFE, 0x000000},
               {0xF58453, 0xF58453, 0xF58453, 0x000000}};
  for (const auto& c : cases) {
    const PopupMenuAppearance menu = MenuAppearanceFor(c.theme);
    EXPECT_EQ(menu.borderColor, c.border) << std::hex << c.theme;
    EXPECT_EQ(menu.hotColor, c.hot) << std::hex << c.theme;
    EXPECT_EQ(LinkBarColorFor(c.theme), c.pill) << std::hex << c.theme;
    // The rest is the same for every theme.
    EXPECT_EQ(menu.backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(menu.hotTextColor, 0xFFFFFFu);
    EXPECT_EQ(menu.alpha, 250);
    EXPECT_EQ(menu.imageColumnAlpha, 0);
    EXPECT_EQ(menu.textIndent, 0);
    EXPECT_EQ(menu.separatorColor, 0xECECECu);
    EXPECT_EQ(menu.separatorAlpha, 255);
    EXPECT_FALSE(menu.itemHeight.has_value());
    EXPECT_EQ(menu.skin, nullptr);
  }
}

// WindowAlphaFor returns 1 only above a width of 900 with transparency asked for; at 900 or below,
// or when not asked, the opacity passes through, so 901 gives 1 and 900 gives 180.
TEST(ThemeRulesTest, TheBackgroundClearsOnlyWhenWiderThanNormalAndAskedFor) {
  const struct {
    int width;
    bool transparent;
    int opacity, alpha;
  } cases[] = {{900, true, 180, 180}, {901, true, 180, 1}, {1920, true, 255, 1},
               {1920, false, 120, 120}, {899, true, 90, 90}};
  for (const auto& c : cases) {
    EXPECT_EQ(WindowAlphaFor(c.width, c.transparent, c.opacity), c.alpha) << c.width;
  }
}

TEST(ThemeRulesTest, OnlyTheRedModeTurnsDigitsRed) {
  // COLORREF is laid out 0x00BBGGRR, so 0x0000FF is pure red.
  EXPECT_EQ(DigitColorFor(DigitColorMode::Red, 0xABCDEF), 0x0000FFu);
  EXPECT_EQ(DigitColorFor(DigitColorMode::Normal, 0xABCDEF), 0xABCDEFu);
  // Any other mode value, here 7 and 0, keeps the font colour.
  EXPECT_EQ(DigitColorFor(static_cast<DigitColorMode>(7), 0xABCDEF), 0xABCDEFu);
  EXPECT_EQ(DigitColorFor(static_cast<DigitColorMode>(0), 0x123456), 0x123456u);
}

TEST(ThemeRulesTest, ButtonStylesSetOnlyTheOverlayBorderAndCorner) {
  // With only an overlay colour, the normal state gets alpha 200 and pressed and hover get 255;
  // every other field keeps its ButtonStyle default, as the default-built expected value shows.
  const ButtonStyle plain = MakeButtonStyle(0x112233);
  ButtonStyle expected;
  expected.normal.overlayColor = expected.pressed.overlayColor = expected.hover.overlayColor =
      0x112233;
  expected.normal.overlayAlpha = 200;
  expected.pressed.overlayAlpha = expected.hover.overlayAlpha = 255;
  EXPECT_EQ(plain, expected);

  // A border colour and a radius add an inner border to all three states, 2 wide in normal and 1
  // in pressed and hover.
  const ButtonStyle framed = MakeButtonStyle(0x112233, 0xFFFFFF, 36);
  expected.normal.innerBorderColor = expected.pressed.innerBorderColor =
      expected.hover.innerBorderColor = 0xFFFFFF;
  expected.normal.innerBorderAlpha = 200;
  expected.pressed.innerBorderAlpha = expected.hover.innerBorderAlpha = 255;
  expected.normal.innerBorderWidth = 2;
  expected.pressed.innerBorderWidth = expected.hover.innerBorderWidth = 1;
  expected.cornerRadius = 36;
  EXPECT_EQ(framed, expected);
}

TEST(ThemeRulesTest, BlurBehindOnNoWindowFailsQuietly) {
  EXPECT_EQ(EnableBlurBehind(nullptr), 0);
  // A handle value that no window has also gives 0.
  EXPECT_EQ(EnableBlurBehind(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0))), 0);
}

}  // namespace
}  // namespace tovik::test
