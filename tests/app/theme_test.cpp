/*
 * Runs ApplyTheme on a real main window built by AppFixture and checks what changes. This includes
 * the window's colour, alpha and visibility, the button font and menu colours, the tinted icons,
 * and the start button's face. ThemeTest builds the window fully in SetUp. LateMenuTest builds it
 * with complete false, so FinishMainWindow makes the menu and tooltips after the theme, as at
 * start-up. Icons are checked by loading the stored PNG bytes and reading single pixels through
 * GDI+.
 */
#include "app/theme.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/countdown_state.h"
#include "app/main_window.h"
#include "graphics/gdiplus_api.h"
#include "graphics/memory_image.h"
#include "tests/app/app_fixture.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// The ARGB of the icon's pixel; the icons are drawn solid in their middle.
ARGB PixelOf(const Bytes& png, int x, int y) {
  MemoryImage image;
  // A PNG that fails to load gives 0, which then fails the alpha check instead of reading a
  // missing bitmap.
  if (!image.LoadBytes(png)) return 0;
  ARGB argb = 0;
  // GDI+ returns the pixel as ARGB: alpha in the top byte, then red, green and blue.
  Gdiplus::DllExports::GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(image.Image()), x, y,
                                          &argb);
  return argb;
}

class ThemeTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Each ThemeTest starts from a fully built main window that is still hidden, as the first test
    // asserts.
    BuildMainWindow(TheApp());
  }
};

TEST_F(ThemeTest, ColoursTheWindowAndShowsIt) {
  App& app = TheApp();
  MainWindow& main = *app.mainWindow;
  ASSERT_FALSE(IsWindowVisible(main.WindowHandle()));
  app.settings.transparentWhenMaximized = true;  // no effect at the normal width
  // The first ApplyTheme is what shows the window.
  ApplyTheme(app, {.backgroundColor = 0x00AA00, .fontColor = 0x3344FF, .opacity = 150,
                   .frostedGlass = true});
  EXPECT_TRUE(IsWindowVisible(main.WindowHandle()));
  EXPECT_EQ(app.themeColor, 0x00AA00u);
  EXPECT_EQ(app.themeFontColor, 0x3344FFu);
  EXPECT_EQ(main.BackgroundColor(), 0x00AA00);
  EXPECT_EQ(main.BackgroundAlpha(), 150);
  const FontSpec font = app.mainButtons[1].Font();
  EXPECT_EQ(font.color, 0x3344FFu);
  // Size, style and face are not in the spec passed in; only the colour follows it.
  EXPECT_EQ(font.size, 16);
  EXPECT_EQ(font.style, 1);
  EXPECT_EQ(font.name, "宋体");
  const PopupMenu& menu = app.mainMenus[1];
  EXPECT_EQ(menu.borderColor, 0x00AA00u);
  EXPECT_EQ(menu.hotColor, 0x00AA00u);
  // The window stays where the user has it on a second call.
  main.Visible(0);
  // White takes the grey border 0xC0C0C0 from the white-only menu rule.
  ApplyTheme(app, {.backgroundColor = 0xFFFFFF, .fontColor = 0, .opacity = 90,
                   .frostedGlass = false});
  EXPECT_TRUE(IsWindowVisible(main.WindowHandle()));
  EXPECT_EQ(menu.borderColor, 0xC0C0C0u);
  EXPECT_EQ(main.BackgroundAlpha(), 90);
}

// The start-up builds the menu and the tooltips after the theme is applied (after the first
// frame).
class LateMenuTest : public AppFixture {};

TEST_F(LateMenuTest, AMenuBuiltAfterTheThemeTakesItsLook) {
  App& app = TheApp();
  // With complete false, the menu window and both tooltips are not yet made, as the three null
  // checks show.
  BuildMainWindow(app, {.complete = false});
  PopupMenu& menu = app.mainMenus[1];
  EXPECT_EQ(menu.WindowHandle(), nullptr);
  EXPECT_EQ(app.captionButtons[1].Tip().Handle(), nullptr);
  EXPECT_EQ(app.mainButtons[2].ButtonFields().toolTip.Handle(), nullptr);
  ApplyTheme(app, {.backgroundColor = 0x00AA00, .fontColor = 0x3344FF, .opacity = 200});
  // The menu made now shows the colours of a theme applied before it existed.
  FinishMainWindow(app);
  EXPECT_NE(app.captionButtons[1].Tip().Handle(), nullptr);
  EXPECT_NE(app.mainButtons[2].ButtonFields().toolTip.Handle(), nullptr);
  ASSERT_NE(menu.WindowHandle(), nullptr);
  EXPECT_EQ(menu.borderColor, 0x00AA00u);
  EXPECT_EQ(menu.hotColor, 0x00AA00u);
  EXPECT_EQ(menu.ItemCount(), 4);
  EXPECT_EQ(menu.clickHandler, &OnMainMenu);
  const HWND built = menu.WindowHandle();
  const HWND tip = app.captionButtons[1].Tip().Handle();
  FinishMainWindow(app);  // once
  // A second FinishMainWindow keeps the same handles and 4 items, so it neither rebuilds nor adds
  // items.
  EXPECT_EQ(app.captionButtons[1].Tip().Handle(), tip);
  EXPECT_EQ(menu.WindowHandle(), built);
  EXPECT_EQ(menu.ItemCount(), 4);
}

TEST_F(ThemeTest, IconsAreTintedWithTheirColours) {
  App& app = TheApp();
  ApplyTheme(app, {.backgroundColor = 0x00AA00, .fontColor = 0x3344FF, .opacity = 200});
  // Icon 1 is tinted with the background and icons 2 and 3 with the font colour; the loop reads
  // entry i - 1.
  const COLORREF expected[] = {0x00AA00, 0x3344FF, 0x3344FF};
  // Only the face the start button shows is tinted at once.
  EXPECT_TRUE(app.themeIcons[1].empty());
  EXPECT_TRUE(app.themeIcons[2].empty());
  // ThemeIcon fills an empty slot on demand, and each icon comes out 100 by 100.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_FALSE(ThemeIcon(app, i).empty()) << i;
    MemoryImage image;
    ASSERT_TRUE(image.LoadBytes(app.themeIcons[i])) << i;
    EXPECT_EQ(image.Width(), 100u);
    EXPECT_EQ(image.Height(), 100u);
  }
  // The play triangle and the pause bars both cover a point left of the middle.
  for (int i = 2; i <= 3; ++i) {
    const ARGB pixel = PixelOf(app.themeIcons[i], 40, 50);
    // The top byte is alpha, so 255 means the sampled point is fully opaque.
    EXPECT_EQ(pixel >> 24, 255u) << i;
    // The colour matrix works in floats: a channel may land one step off.
    const COLORREF c = expected[i - 1];
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), GetRValue(c), 1) << i;
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), GetGValue(c), 1) << i;
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), GetBValue(c), 1) << i;
  }
  // New colours: an icon asked for later comes in them, not in the old ones.
  const Bytes greenLogo = app.themeIcons[1];
  ApplyTheme(app, {.backgroundColor = 0x0000AA, .fontColor = 0x3344FF, .opacity = 200});
  EXPECT_NE(ThemeIcon(app, 1), greenLogo);
  // In ARGB red sits at bits 16 to 23; COLORREF 0x0000AA has red 0xAA, so the new logo's middle
  // pixel shows red near 0xAA.
  EXPECT_NEAR(static_cast<int>(PixelOf(ThemeIcon(app, 1), 50, 50) >> 16 & 0xFF), 0xAA, 1);
}

TEST_F(ThemeTest, MaximisedAndAskedForTheBackgroundAllButGoes) {
  App& app = TheApp();
  MainWindow& main = *app.mainWindow;
  app.settings.transparentWhenMaximized = true;
  ApplyTheme(app, {.backgroundColor = 0x123456, .fontColor = 0xFFFFFF, .opacity = 200});
  ShowWindow(main.WindowHandle(), SW_SHOWMAXIMIZED);
  // Messages are pumped until the maximised width passes 900, the width above which the background
  // may clear.
  ASSERT_TRUE(PumpUntil([&] { return main.Width() > 900; }));
  // Applied again once the window is wide, the theme gives alpha 1; with the setting off it gives
  // back the opacity of 200.
  ApplyTheme(app, {.backgroundColor = 0x123456, .fontColor = 0xFFFFFF, .opacity = 200});
  EXPECT_EQ(main.BackgroundAlpha(), 1);
  app.settings.transparentWhenMaximized = false;
  ApplyTheme(app, {.backgroundColor = 0x123456, .fontColor = 0xFFFFFF, .opacity = 200});
  EXPECT_EQ(main.BackgroundAlpha(), 200);
}

TEST_F(ThemeTest, TheStartButtonKeepsTheFaceOfTheCountdownState) {
  App& app = TheApp();
  PushButton& start = app.mainButtons[2];
  // The start button is made here as a 68 by 68 image button when ControlIndex is below 1, with
  // the stopped state as its tip text.
  if (start.ControlIndex() < 1) {
    start.CreateImageButton(app.mainWindow->WindowHandle(),
                            {.width = 68, .height = 68, .tipText = CountdownState::kStopped});
  }
  ApplyTheme(app, {.backgroundColor = 0x123456, .fontColor = 0xFFFFFF, .opacity = 200});
  // The face follows the tip text: stopped and paused show icon 3, running shows icon 2 in all
  // three states.
  EXPECT_EQ(start.StateImages().normal, app.themeIcons[3]);
  start.SetTipText(CountdownState::kRunning);
  ApplyTheme(app, {.backgroundColor = 0x654321, .fontColor = 0x00FF00, .opacity = 200});
  const StateImageSet running = start.StateImages();
  EXPECT_EQ(running.normal, app.themeIcons[2]);
  EXPECT_EQ(running.hover, app.themeIcons[2]);
  EXPECT_EQ(running.pressed, app.themeIcons[2]);
  start.SetTipText(CountdownState::kPaused);
  ApplyTheme(app, {.backgroundColor = 0x654321, .fontColor = 0x00FF00, .opacity = 200});
  EXPECT_EQ(start.StateImages().normal, app.themeIcons[3]);
  // The style uses the background as the overlay, the font colour as the inner border, and a
  // corner radius of 36.
  EXPECT_EQ(start.Style().cornerRadius, 36);
  EXPECT_EQ(start.Style().normal.overlayColor, 0x654321);
  EXPECT_EQ(start.Style().normal.innerBorderColor, 0x00FF00);
}

}  // namespace
}  // namespace tovik::test
