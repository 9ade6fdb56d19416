// The leak probe every GDI leak check relies on must see one planted object of each kind.
#include "tests/support/gdi_objects.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace tovik::test {
namespace {

void DeleteObjectOfAnyKind(HGDIOBJ object) {
  if (GetObjectType(object) == OBJ_MEMDC) {
    DeleteDC(static_cast<HDC>(object));
  } else {
    DeleteObject(object);
  }
}

TEST(GdiObjectsProbe, SeesEachPlantedObjectAndItsRelease) {
  const struct {
    const char* kind;
    std::function<HGDIOBJ()> make;
  } cases[] = {
      {"brush", [] { return HGDIOBJ(CreateSolidBrush(RGB(1, 1, 1))); }},
      {"pen", [] { return HGDIOBJ(CreatePen(PS_SOLID, 1, RGB(1, 1, 1))); }},
      {"font", [] { return HGDIOBJ(CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")); }},
      {"region", [] { return HGDIOBJ(CreateRectRgn(0, 0, 4, 4)); }},
      {"bitmap", [] { return HGDIOBJ(CreateBitmap(4, 4, 1, 32, nullptr)); }},
      {"memory DC", [] { return HGDIOBJ(CreateCompatibleDC(nullptr)); }},
  };
  for (const auto& c : cases) {
    DeleteObjectOfAnyKind(c.make());  // the first of a kind may set up what the process keeps
    const unsigned before = GdiObjectsInUse();
    HGDIOBJ planted = c.make();
    ASSERT_NE(planted, nullptr) << c.kind;
    EXPECT_EQ(GdiObjectsInUse(), before + 1) << c.kind;
    DeleteObjectOfAnyKind(planted);
    EXPECT_EQ(GdiObjectsInUse(), before) << c.kind;
  }
}

}  // namespace
}  // namespace tovik::test
