// Frame zones and the rules that start a move or a size on the first mouse move after a press.
// The host below records the move and size requests instead of entering the system's loops.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"

namespace tovik::test {
namespace {

class DragHost : public ProbeHost {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
      requests.push_back("move");
      return 0;
    }
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_SIZE) {
      requests.push_back("size " + std::to_string(wParam));
      return 0;
    }
    return ProbeHost::HandleMessage(window, message, wParam, lParam);
  }
  std::vector<std::string> requests;
  bool buttonHeld = true;

 protected:
  bool LeftButtonHeld() override { return buttonHeld; }
};

class FrameDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    // Plain, no skin, no border: frame allowance 0, sizing band 3, 300 x 200.
    window = host.Create({.left = 40, .top = 40, .width = 300, .height = 200, .layered = 0,
                          .showCaption = 0, .style = WS_POPUP});
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    WindowRegistry::Instance().Clear();
  }
  void Frame(int dragMove, int resizable) {
    host.State().frame.dragMove = dragMove;
    host.State().frame.resizable = resizable;
  }
  // A rest, a press and the first move with the button down, all at one point.
  std::vector<std::string> Drag(int x, int y) {
    host.requests.clear();
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    std::vector<std::string> requests = host.requests;
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    return requests;
  }
  static std::vector<std::string> Move() { return {"move"}; }
  static std::vector<std::string> Size(int command) { return {"size " + std::to_string(command)}; }
  static std::vector<std::string> Nothing() { return {}; }

  DragHost host;
  HWND window = nullptr;
};

struct ZoneCase {
  int x, y;
  int command;  // SC_SIZE + WMSZ_*, 0 for the interior
  LPCSTR cursor;
};
const ZoneCase kZones[] = {
    {299, 100, 61442, IDC_SIZEWE},   {299, 2, 61445, IDC_SIZENESW}, {299, 198, 61448, IDC_SIZENWSE},
    {150, 198, 61446, IDC_SIZENS},   {1, 198, 61447, IDC_SIZENESW}, {1, 100, 61441, IDC_SIZEWE},
    {1, 1, 61444, IDC_SIZENWSE},     {150, 1, 61443, IDC_SIZENS},   {297, 100, 61442, IDC_SIZEWE},
    {296, 100, 0, nullptr},          {150, 196, 0, nullptr},        {150, 100, 0, nullptr},
};

TEST_F(FrameDragTest, MovableAndResizableSizesFromTheZonesAndMovesFromTheInterior) {
  Frame(1, 1);
  for (const ZoneCase& zone : kZones) {
    EXPECT_EQ(Drag(zone.x, zone.y), zone.command ? Size(zone.command) : Move())
        << zone.x << "," << zone.y;
  }
  EXPECT_EQ(host.State().input.dragMoving, 1);  // the last one moved
}

TEST_F(FrameDragTest, OnlyMovableMovesFromAnywhereOnlyResizableNeverMoves) {
  Frame(1, 0);
  for (const ZoneCase& zone : kZones) EXPECT_EQ(Drag(zone.x, zone.y), Move()) << zone.x;
  Frame(0, 1);
  EXPECT_EQ(Drag(150, 100), Nothing());
  EXPECT_EQ(Drag(299, 100), Size(61442));
  EXPECT_EQ(host.State().input.dragMoving, 0);
}

TEST_F(FrameDragTest, SizingCursorShowsAtRestOverAZoneOnly) {
  Frame(1, 1);
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  for (const ZoneCase& zone : kZones) {
    SetCursor(arrow);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(zone.x, zone.y));
    EXPECT_EQ(GetCursor(), zone.cursor ? LoadCursorA(nullptr, zone.cursor) : arrow)
        << zone.x << "," << zone.y;
  }
  host.State().size.maximized = 1;
  SetCursor(arrow);
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(299, 100));
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(FrameDragTest, NothingStartsWhenMaximisedReleasedOrAlreadyDragged) {
  Frame(1, 1);
  host.State().size.maximized = 1;
  EXPECT_EQ(Drag(150, 100), Nothing());
  EXPECT_EQ(Drag(299, 100), Nothing());
  host.State().size.maximized = 0;

  host.buttonHeld = false;  // released before the first move reached the window
  EXPECT_EQ(Drag(150, 100), Nothing());
  EXPECT_EQ(host.State().input.pressedOnWindow, 0);
  host.buttonHeld = true;

  // A second move with the button down starts nothing more.
  EXPECT_EQ(Drag(150, 100), Move());
  host.requests.clear();
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(150, 100));
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 100));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 100));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(151, 100));
  EXPECT_EQ(host.requests, Move());
}

TEST_F(FrameDragTest, FocusableControlsNeverDragOthersMoveEvenFromAZone) {
  TestControl box, label;
  box.Create(window, {.left = 20, .top = 20, .width = 60, .height = 40, .tabStop = 1});
  label.Create(window, {.left = 250, .top = 80, .width = 50, .height = 40});
  Frame(1, 1);
  EXPECT_EQ(Drag(40, 40), Nothing());
  // The hit test leaves the window's outermost pixels to the frame: 298 is the label's.
  EXPECT_EQ(Drag(298, 100), Move());  // over the label, inside the right zone
  Frame(0, 1);
  EXPECT_EQ(Drag(270, 100), Nothing());
  EXPECT_EQ(Drag(298, 100), Size(61442));
  // Even when the press itself let it through, the focus test stops the drag.
  host.State().frame.dragMove = 1;
  host.requests.clear();
  host.State().input.pressedOnWindow = 1;
  host.State().input.lastMouseKeys = 0;
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 40));
  EXPECT_EQ(host.requests, Nothing());
}

TEST_F(FrameDragTest, AFrameAllowanceOfFiveLeavesOnlyTheBottomZone) {
  // A plain window laid out by its skin: the allowance is 5 with the sizing band 3.
  host.SetGeometry({.layoutMode = 1});
  Frame(0, 1);
  EXPECT_EQ(Drag(299, 100), Nothing());
  EXPECT_EQ(Drag(0, 100), Nothing());
  EXPECT_EQ(Drag(150, 0), Nothing());
  EXPECT_EQ(Drag(150, 192), Size(61446));
  EXPECT_EQ(Drag(150, 191), Nothing());
  EXPECT_EQ(Drag(299, 199), Size(61446));  // the right side begins beyond the window
}

TEST_F(FrameDragTest, EdgeAtPointZones) {
  host.State().frame.borderWidth = 4;
  struct Case {
    int x, y;
    FrameEdge edge;
  };
  const Case cases[] = {
      {0, 0, FrameEdge::TopLeft},      {4, 10, FrameEdge::TopLeft},
      {4, 100, FrameEdge::Left},       {5, 100, FrameEdge::None},
      {296, 100, FrameEdge::Right},    {295, 100, FrameEdge::None},
      {150, 4, FrameEdge::Top},        {150, 194, FrameEdge::Bottom},
      {150, 193, FrameEdge::None},     {299, 0, FrameEdge::TopRight},
      {0, 199, FrameEdge::BottomLeft}, {299, 199, FrameEdge::BottomRight},
      {10, 190, FrameEdge::BottomLeft}, {11, 199, FrameEdge::Bottom},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host.EdgeAtPoint(window, MAKELPARAM(c.x, c.y)), c.edge) << c.x << "," << c.y;
  }
  host.State().input.hoveredControl = 1;
  EXPECT_EQ(host.EdgeAtPoint(window, MAKELPARAM(0, 0)), FrameEdge::OverControl);
}

TEST_F(FrameDragTest, ResizeByEdgeSendsOnlyNamedEdges) {
  host.requests.clear();
  host.ResizeByEdge("右下");
  host.ResizeByEdge("左边");
  EXPECT_EQ(host.ResizeByEdge("上边"), 1);
  EXPECT_EQ(host.requests, (std::vector<std::string>{"size 61448", "size 61441"}));
  EXPECT_EQ(host.DragMove(), 1);
  EXPECT_EQ(host.DragMove(0), 0);
  host.SetResizable(1);
  EXPECT_EQ(host.IsResizable(), 1);
}

}  // namespace
}  // namespace tovik::test
