/*
 * Builds the main window through BuildMainWindow and checks what it produces: where each control
 * stands, which control is each one's parent, the digit and title editors' input rules, fonts,
 * shapes and starting texts. It also checks how LayoutMainWindow re-places everything on a size
 * change. App controls are indexed from 1 in these tests, and ExpectLayout ties each index to its
 * MainLayout field, so any change to that numbering must be mirrored here. Presses are recorded in
 * a global because the handler is a plain callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/app_state.h"
#include "app/countdown_state.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "tests/app/app_fixture.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// Passing std::nullopt to each accessor reads the current value instead of setting one.
Placement PlaceOf(ControlBase& control) {
  return {control.Left(std::nullopt), control.Top(std::nullopt), control.Width(std::nullopt),
          control.Height(std::nullopt)};
}

// Cleared in SetUp so each test sees only its own presses.
std::vector<INT_PTR> g_downs;  // the index each press reported
// Receives the pressed control's ControlIndex, or the window handle cast to INT_PTR for a press on
// the bare window, and answers 1 for every press.
LRESULT CALLBACK RecordDown(HWND, INT_PTR index, int, int, int) {
  g_downs.push_back(index);
  return 1;
}

class MainWindowBuildTest : public AppFixture {
 protected:
  void SetUp() override {
    g_downs.clear();
    AppFixture::SetUp();
  }

  // Every placed control where the layout puts it.
  static void ExpectLayout(App& app, const MainLayout& l) {
    // Only the caption panel's left follows the layout here; its size is not compared.
    EXPECT_EQ(app.mainPanels[1].Left(std::nullopt), l.captionPanelLeft);
    EXPECT_EQ(PlaceOf(app.mainEditors[1]), l.titles[0]);
    EXPECT_EQ(PlaceOf(app.mainEditors[2]), l.titles[1]);
    // The boxes sit whole inside their container (the large layout puts them partly above it).
  for (int i = 0; i < 3; ++i) {
    // This compares with KeptInside rather than l.digits, because the large layout reaches 5
    // pixels above the container and the window moves the boxes down to fit.
    EXPECT_EQ(PlaceOf(app.mainEditors[3 + i]),
              KeptInside(l.digits[i], l.digitContainer.width, l.digitContainer.height))
        << i;
  }
    EXPECT_EQ(PlaceOf(app.mainShapes[1]), l.timeDisplay);
    EXPECT_EQ(PlaceOf(app.mainShapes[2]), l.digitContainer);
    // Shapes 3 to 6 are the four dots, in the same order as l.dots.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PlaceOf(app.mainShapes[3 + i]), l.dots[i]) << i;
    EXPECT_EQ(PlaceOf(app.mainPanels[2]), l.controlBar);
    EXPECT_EQ(PlaceOf(app.mainShapes[7]), l.linkBar);
    EXPECT_EQ(PlaceOf(app.mainShapes[8]), l.ring);
    EXPECT_EQ(PlaceOf(app.mainShapes[9]), l.innerCircle);
    EXPECT_EQ(app.mainLinkLabels[1].Left(std::nullopt), l.linkLefts[0]);
    EXPECT_EQ(app.mainLinkLabels[2].Left(std::nullopt), l.linkLefts[1]);
    EXPECT_EQ(PlaceOf(app.mainButtons[1]), l.changeTimeButton);
  }
};

TEST_F(MainWindowBuildTest, TheControlsStandWhereTheNormalLayoutPutsThem) {
  App& app = TheApp();
  BuildMainWindow(app);
  ExpectLayout(app, ComputeMainLayout(900, 600));
  // Built at the top left of its circle; the first layout centres it at (-1, -1).
  EXPECT_EQ(PlaceOf(app.mainButtons[2]), (Placement{0, 0, 68, 68}));
  // Parents: dots in the outer display, the pill and ring in the bar, the button in the circle.
  EXPECT_EQ(app.mainShapes[2].ParentIndex(), app.mainShapes[1].ControlIndex());
  // The dots belong to the outer display, shape 1, not to the digit container, shape 2.
  for (int i = 3; i <= 6; ++i) {
    EXPECT_EQ(app.mainShapes[i].ParentIndex(), app.mainShapes[1].ControlIndex());
  }
  EXPECT_EQ(app.mainShapes[7].ParentIndex(), app.mainPanels[2].ControlIndex());
  EXPECT_EQ(app.mainShapes[8].ParentIndex(), app.mainPanels[2].ControlIndex());
  EXPECT_EQ(app.mainShapes[9].ParentIndex(), app.mainShapes[8].ControlIndex());
  EXPECT_EQ(app.mainButtons[2].ParentIndex(), app.mainShapes[9].ControlIndex());
  EXPECT_EQ(app.mainLinkLabels[1].ParentIndex(), app.mainShapes[7].ControlIndex());
  EXPECT_EQ(app.mainLinkLabels[2].ParentIndex(), app.mainShapes[7].ControlIndex());
  for (int box = 3; box <= 5; ++box) {
    EXPECT_EQ(app.mainEditors[box].ParentIndex(), app.mainShapes[2].ControlIndex()) << box;
  }
  // The first title editor reports parent index 0 rather than any control's index.
  EXPECT_EQ(app.mainEditors[1].ParentIndex(), 0);
}

TEST_F(MainWindowBuildTest, DigitBoxesTakeTwoDigitsAndTitlesAnyText) {
  App& app = TheApp();
  BuildMainWindow(app);
  // Numeric mode, at most two characters and alignment 1 hold for each of the three digit boxes.
  for (int box = 3; box <= 5; ++box) {
    TextEditor& editor = app.mainEditors[box];
    EXPECT_EQ(editor.Caption(), "00") << box;
    const TextEditorFields& look = editor.EditorState().look;
    EXPECT_EQ(look.inputMode, EditorInputMode::Numeric);
    EXPECT_EQ(look.maxLength, 2);
    EXPECT_EQ(look.alignment, 1);
    SkinPainter face;
    editor.Skin(&face);
    EXPECT_TRUE(face.IsSet()) << box;  // the shared nine-grid face
  }
  for (int title = 1; title <= 2; ++title) {
    TextEditor& editor = app.mainEditors[title];
    EXPECT_EQ(editor.Caption(), "");
    EXPECT_EQ(editor.EditorState().look.inputMode, EditorInputMode::Normal);
    EXPECT_EQ(editor.EditorState().look.maxLength, 0);
  }
  // Typing: a full box takes nothing more, an empty one digits only.
  TextEditor& minutes = app.mainEditors[4];
  const HWND window = app.mainWindow->WindowHandle();
  // Sends each key to the editor's handler as a WM_CHAR message, one character at a time.
  auto type = [&](const Text& keys) {
    for (char c : keys) minutes.HandleMessage(window, WM_CHAR, static_cast<WPARAM>(c), 0);
  };
  type("5");
  // "00" already holds two characters, so the 5 is refused.
  EXPECT_EQ(minutes.Caption(), "00");
  minutes.Caption(Text());
  type("a 7x89");
  // Starting from empty, "a", the space and "x" are dropped, and 7 and 8 fill the box, which
  // leaves no room for 8's neighbour 9.
  EXPECT_EQ(minutes.Caption(), "78");
}

TEST_F(MainWindowBuildTest, FontsFollowTheSizeAndRedStaysAfterTheEnd) {
  App& app = TheApp();
  BuildMainWindow(app);
  // The theme colour is set apart from red, so a finished countdown's red can be told from it.
  app.themeFontColor = 0x00FF00;
  const HWND window = app.mainWindow->WindowHandle();
  const struct {
    int width, height, finished;
    int digitSize, title1, title2;
    COLORREF digitColor;
  } cases[] = {{900, 600, 0, 100, 30, 30, 0x00FF00},
               {1920, 1040, 0, 200, 80, 60, 0x00FF00},
               {1920, 1040, 1, 200, 80, 60, 0x0000FF},
               {900, 600, 1, 100, 30, 30, 0x0000FF},
               {1024, 738, 0, 195, 78, 58, 0x00FF00}};  // scaled to fit
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " " << c.finished);
    app.countdownFinished = c.finished;
    // Called directly with a size, as a resize would be. When finished, the digits turn 0x0000FF,
    // which is red in COLORREF's 0x00BBGGRR order, and they stay red through later layouts. The
    // title keeps the theme colour.
    LayoutMainWindow(window, c.width, c.height);
    for (int box = 3; box <= 5; ++box) {
      const FontSpec font = app.mainEditors[box].Font();
      EXPECT_EQ(font.size, c.digitSize);
      EXPECT_EQ(font.color, c.digitColor);
      EXPECT_EQ(font.style, 1);
    }
    EXPECT_EQ(app.mainEditors[1].Font().size, c.title1);
    EXPECT_EQ(app.mainEditors[2].Font().size, c.title2);
    EXPECT_EQ(app.mainEditors[1].Font().color, 0x00FF00u);
  }
}

TEST_F(MainWindowBuildTest, TextsShapesAndStatesAtStart) {
  App& app = TheApp();
  BuildMainWindow(app);
  EXPECT_EQ(app.mainButtons[1].Caption(), "修改时间");
  // The change-time button starts hidden.
  EXPECT_EQ(app.mainButtons[1].Visible(std::nullopt), 0);
  // The start button's tip starts as the stopped state's text.
  EXPECT_EQ(app.mainButtons[2].TipText(), CountdownState::kStopped);
  EXPECT_EQ(app.mainLinkLabels[1].Caption(), "重置");
  EXPECT_EQ(app.mainLinkLabels[2].Caption(), "提醒");
  EXPECT_TRUE(app.mainLinkLabels[1].Address().empty());
  EXPECT_TRUE(app.mainLinkLabels[2].Address().empty());
  const struct {
    int shape;
    ShapeKind kind;
    int corner;
    ShapeBorderStyle border;
  } shapes[] = {{1, ShapeKind::Rectangle, 50, ShapeBorderStyle::None},
                {2, ShapeKind::Rectangle, 30, ShapeBorderStyle::None},
                {3, ShapeKind::Ellipse, -1, ShapeBorderStyle::Solid},
                {6, ShapeKind::Ellipse, -1, ShapeBorderStyle::Solid},
                {7, ShapeKind::Rectangle, 60, ShapeBorderStyle::Solid},
                {8, ShapeKind::Ellipse, -1, ShapeBorderStyle::Solid},
                {9, ShapeKind::Ellipse, -1, ShapeBorderStyle::Solid}};
  for (const auto& s : shapes) {
    const ShapeBoxFields& f = app.mainShapes[s.shape].ShapeFields();
    EXPECT_EQ(f.shapeKind, static_cast<std::int32_t>(s.kind)) << s.shape;
    EXPECT_EQ(f.borderStyle, static_cast<std::int32_t>(s.border)) << s.shape;
    // Ellipses carry −1 so that their corner size is not checked.
    if (s.corner >= 0) {
      EXPECT_EQ(f.cornerSize, s.corner) << s.shape;
    }
  }
  // The pill is black at alpha 50, the inner circle a disc in the theme colour.
  EXPECT_EQ(app.mainShapes[7].BackColor(), 0);
  EXPECT_EQ(app.mainShapes[7].BackAlphaValue(), 50);
  EXPECT_EQ(app.mainShapes[9].BackColor(), 0xF58453);
  EXPECT_EQ(app.mainShapes[2].ShapeFields().lineAlpha, 250);  // given 0
}

TEST_F(MainWindowBuildTest, TheCountdownHandlersReachTheButtonsLinksAndWindow) {
  App& app = TheApp();
  // Only buttonDown is filled in before the build.
  MainWindowRoutines routines;
  routines.countdown.buttonDown = &RecordDown;
  app.mainWindow->SetRoutines(routines);
  BuildMainWindow(app);
  // The program's own exit stays filled in next to what was given.
  EXPECT_NE(app.mainWindow->Routines().exit, nullptr);
  EXPECT_EQ(app.mainWindow->Routines().countdown.buttonDown, &RecordDown);
  const HWND window = app.mainWindow->WindowHandle();
  app.mainWindow->Visible(1);
  // Presses on the start button (the bar's centre), the reset link and the bare window.
  const POINT points[] = {{450, 430 + 50}, {300 + 30 + 25 + 23, 430 + 50}, {100, 300}};
  // At 900 × 600 the bar spans x 300 to 600 and y 430 to 530, so its centre (450, 480) falls on
  // the start button. The reset link starts at 300 + 30 + 25, and adding 23, half of its 46 width,
  // gives x 378. (100, 300) lies left of the time display and above the bar, on the bare window.
  for (const POINT& p : points) ClickAt(window, p.x, p.y);
  auto pressed = [](INT_PTR index) {
    return std::find(g_downs.begin(), g_downs.end(), index) != g_downs.end();
  };
  EXPECT_TRUE(pressed(app.mainButtons[2].ControlIndex()));
  EXPECT_TRUE(pressed(app.mainLinkLabels[1].ControlIndex()));
  // A press on the window itself reports its handle, cast to INT_PTR, in place of a control index.
  EXPECT_TRUE(pressed(reinterpret_cast<INT_PTR>(window)));
}

TEST_F(MainWindowBuildTest, MaximisingAndRestoringReplaceEverything) {
  App& app = TheApp();
  BuildMainWindow(app);
  MainWindow& main = *app.mainWindow;
  main.Visible(1);
  const HWND window = main.WindowHandle();
  ShowWindow(window, SW_SHOWMAXIMIZED);
  // The test waits first for the maximised width, then for the caption panel at width − 185, which
  // shows that the layout has run for the new size.
  ASSERT_TRUE(PumpUntil([&] { return main.Width() != 900; }));
  RECT client = {};
  GetClientRect(window, &client);
  ASSERT_TRUE(PumpUntil([&] {
    return app.mainPanels[1].Left(std::nullopt) == main.Width() - 185;
  }));
  ExpectLayout(app, ComputeMainLayout(main.Width(), main.Height()));
  ShowWindow(window, SW_SHOWNORMAL);
  ASSERT_TRUE(PumpUntil([&] { return main.Width() == 900; }));
  // After restoring, the width returns to 900 and the caption panel to 715 = 900 − 185.
  ASSERT_TRUE(PumpUntil([&] { return app.mainPanels[1].Left(std::nullopt) == 715; }));
  ExpectLayout(app, ComputeMainLayout(900, 600));
  // The start button is re-centred at (−1, −1), not left at its built (0, 0).
  EXPECT_EQ(PlaceOf(app.mainButtons[2]), (Placement{-1, -1, 68, 68}));
}

TEST_F(MainWindowBuildTest, TheTransparentRuleFollowsTheSizeOnlyWhenAskedFor) {
  App& app = TheApp();
  BuildMainWindow(app);
  MainWindow& main = *app.mainWindow;
  const HWND window = main.WindowHandle();
  // 180 is the normal opacity. 123 is set directly, so a layout that leaves the alpha alone shows
  // up as 123.
  app.settings.opacity = 180;
  main.SetBackground({.alpha = 123});
  app.settings.transparentWhenMaximized = false;
  LayoutMainWindow(window, 1920, 1040);
  EXPECT_EQ(main.BackgroundAlpha(), 123);
  app.settings.transparentWhenMaximized = true;
  LayoutMainWindow(window, 1920, 1040);
  // With the rule on, the large size sets alpha 1, and the normal size then brings back
  // settings.opacity.
  EXPECT_EQ(main.BackgroundAlpha(), 1);
  LayoutMainWindow(window, 900, 600);
  EXPECT_EQ(main.BackgroundAlpha(), 180);
  // Another window's size changes nothing, not even the caption panel.
  LayoutMainWindow(nullptr, 1920, 1040);
  EXPECT_EQ(main.BackgroundAlpha(), 180);
  EXPECT_EQ(app.mainPanels[1].Left(std::nullopt), 715);
}

}  // namespace
}  // namespace tovik::test
