#include "graphics/world_rotation.h"

#include <gtest/gtest.h>

#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

class WorldRotation : public GraphicsTest {};

// Where a world point lands on the device after the graphics' transform.
PointF ToDevice(GpGraphics* graphics, PointF point) {
  gdip::GdipTransformPoints(graphics, Gdiplus::CoordinateSpaceDevice,
                            Gdiplus::CoordinateSpaceWorld, &point, 1);
  return point;
}

TEST_F(WorldRotation, AddsARotationBeforeOrAfterTheExistingTransform) {
  struct Case {
    const char* name;
    float shiftX;  // a translation the graphics has first
    std::int32_t order;
    PointF expected;
  } const cases[] = {
      {"identityPrepend", 0, 0, PointF(10, 20)},
      {"identityAppend", 0, 1, PointF(10, 20)},
      // Prepended: the point turns first, then the translation moves it.
      {"afterShiftPrepend", 5, 0, PointF(15, 20)},
      // Appended: the translation first, then the turn about (10, 10).
      {"afterShiftAppend", 5, 1, PointF(10, 25)},
  };
  for (const Case& c : cases) {
    ArgbBitmap bitmap(40, 40);
    GdiplusPtr<GpGraphics> graphics;
    ASSERT_EQ(gdip::GdipGetImageGraphicsContext(bitmap.image(), graphics.Receive()), Gdiplus::Ok);
    if (c.shiftX != 0) gdip::GdipTranslateWorldTransform(graphics.get(), c.shiftX, 0,
                                                         Gdiplus::MatrixOrderAppend);
    lastGdiplusStatus = Gdiplus::GenericError;
    EXPECT_EQ(RotateAboutPoint(graphics.get(), 90.0f, PointF(10, 10), c.order), 1) << c.name;
    EXPECT_EQ(lastGdiplusStatus, Gdiplus::Ok) << c.name;
    const PointF moved = ToDevice(graphics.get(), PointF(20, 10));
    EXPECT_NEAR(moved.X, c.expected.X, 1e-3) << c.name;
    EXPECT_NEAR(moved.Y, c.expected.Y, 1e-3) << c.name;
  }
}

TEST_F(WorldRotation, AFailingCallIsReported) {
  EXPECT_EQ(RotateAboutPoint(nullptr, 45.0f, PointF(1, 1)), 0);
  EXPECT_NE(lastGdiplusStatus, Gdiplus::Ok);
}

}  // namespace
}  // namespace tovik::test
