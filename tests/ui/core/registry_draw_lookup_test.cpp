/*
 * Tests that the registry-backed draw lookup gives the canvas the custom-draw routine, parameters
 * and visual state kept in window and control records, and that control rectangles are reported in
 * host and parent coordinates. Each test starts from a cleared WindowRegistry holding one record
 * bound to a test window through its registry index. The lookup is installed only after saving the
 * current one, so TearDown can restore it. The Record routine captures only FillRectangleI calls
 * into g_seen.
 */
#include "ui/core/registry_draw_lookup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "tests/support/gui.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

struct Seen {
  int calls = 0;
  DrawHandlerArgs args;
  std::string names;
};
Seen g_seen;

// Every other draw op gets 0, so only the fill under test is counted. A null valueNames is stored
// as an empty string.
std::int32_t Record(const DrawHandlerArgs& args) {
  if (args.op != DrawOp::FillRectangleI) return 0;
  ++g_seen.calls;
  g_seen.args = args;
  g_seen.names = args.valueNames ? args.valueNames : "";
  return 1;  // drawn here: the canvas must skip its own drawing
}

class RegistryDrawLookupTest : public ::testing::Test {
 protected:
  // Clearing first means no record from an earlier test can be found. The window's registry index
  // is set only after its record is prepared and bound, in the same order window creation uses.
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    previous_ = CurrentCustomDrawRegistry();
    InstallRegistryDrawLookup();
    g_seen = {};
    WindowRegistry& registry = WindowRegistry::Instance();
    index_ = registry.Take(nullptr);
    registry.PrepareForNewWindow(index_);
    registry[index_].hwnd = host_.handle();
    SetRegistryIndex(host_.handle(), index_);
  }
  void TearDown() override {
    WindowRegistry::Instance().Clear();
    SetCustomDrawRegistry(previous_);
  }

  test::TestWindow host_{DefWindowProcA};
  int index_ = 0;
  CustomDrawRegistry* previous_ = nullptr;
};

TEST_F(RegistryDrawLookupTest, ControlRoutinesSeeTheirRecordsValues) {
  ASSERT_EQ(NewControlRecord(host_.handle(), 16, RECT{10, 20, 60, 50}, 0), 1);
  ControlRecord& control = *ControlRecordAt(host_.handle(), 1);
  control.customDraw = ToRoutine(&Record);
  control.customDrawTiming = 1;
  // The four values reach the handler as value1 to value4: value1 is 7 and value4 is 10, as
  // checked below.
  control.drawParameters.values = {7, 8, 9, 10};
  control.drawParameters.names = "当前位置|最大位置";
  control.visualState = VisualState::Pressed;

  MemoryDc surface = CreateMemoryDc(RECT{0, 0, 16, 16});
  Canvas canvas;
  // The item and window passed here are what let the lookup find control 1 in host_'s record.
  ASSERT_TRUE(canvas.BeginOnDc(surface.Get(), {.item = 1, .window = host_.handle()}));
  GdiplusPtr<GpBrush> brush;
  GpSolidFill* fill = nullptr;
  gdip::GdipCreateSolidFill(0xFFFF0000, &fill);
  brush.reset(fill);
  // FillRectangleI still reports success even though the routine did the drawing instead of the
  // canvas.
  EXPECT_TRUE(canvas.FillRectangleI(fill, 0, 0, 16, 16));
  canvas.EndDrawing();

  ASSERT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.args.value1, 7);
  EXPECT_EQ(g_seen.args.value4, 10);
  EXPECT_EQ(g_seen.names, "当前位置|最大位置");
  EXPECT_EQ(g_seen.args.visualState, static_cast<int>(VisualState::Pressed));
  // The routine answered 1, so the surface was never painted.
  EXPECT_EQ(GetPixel(surface.Get(), 5, 5) & 0xFFFFFF, 0u);
}

TEST_F(RegistryDrawLookupTest, WindowRoutineAndBrushModeComeFromTheWindowRecord) {
  WindowRecord& record = WindowRegistry::Instance()[index_];
  record.customDraw = ToRoutine(&Record);
  record.customDrawTiming = 1;
  record.brushMode = 2;
  RegistryDrawLookup lookup;
  EXPECT_EQ(lookup.BrushMode(index_), 2);
  EXPECT_EQ(lookup.WindowBinding(index_).routine, &Record);
  // index_ + 1 was never taken, so the lookup gives an empty binding rather than failing.
  EXPECT_EQ(lookup.WindowBinding(index_ + 1).routine, nullptr);  // not a record
  EXPECT_EQ(lookup.ControlBinding(index_, 1).routine, nullptr);  // no such control
  EXPECT_EQ(lookup.RecordCount(), WindowRegistry::Instance().Count());
}

TEST_F(RegistryDrawLookupTest, ControlRectanglesInHostAndParent) {
  ASSERT_EQ(NewControlRecord(host_.handle(), 1, RECT{10, 20, 110, 80}, 0), 1);
  // The last argument makes control 1 the parent. In parent coordinates: x is 15-10=5 and y is
  // 30-20=10. The width field holds the right edge relative to the parent, 35-10=25, just as the
  // host height field holds the bottom.
  ASSERT_EQ(NewControlRecord(host_.handle(), 1, RECT{15, 30, 35, 40}, 1), 2);
  const RectRecord inHost = QueryControlRect(host_.handle(), 2);
  EXPECT_EQ(inHost.x, 15);
  EXPECT_EQ(inHost.height, 40);  // holds the bottom
  const RectRecord inParent = QueryControlRect(host_.handle(), 2, true);
  EXPECT_EQ(inParent.x, 5);
  EXPECT_EQ(inParent.y, 10);
  EXPECT_EQ(inParent.width, 25);
  // Control 3 does not exist, so every field of the answer is zero.
  const RectRecord beyond = QueryControlRect(host_.handle(), 3);
  EXPECT_EQ(beyond.x + beyond.y + beyond.width + beyond.height, 0);
}

}  // namespace
}  // namespace tovik
