// A menu window's registry index is answered in the process while it lives and by nothing once
// it is destroyed, so a later window given the same handle value reads no old index.
#include "tests/ui/controls/popup_menu_fixture.h"

namespace tovik::test {
namespace {

TEST_F(PopupMenuTest, MenuWindowIndexIsRecordedUntilDestroyed) {
  PopupMenu menu;
  const HWND window = menu.Create();
  ASSERT_NE(window, nullptr);
  const int index = menu.RegistryIndex();
  ASSERT_GE(index, 1);
  EXPECT_EQ(RegistryIndexOf(window), index);
  EXPECT_EQ(RecordedRegistryIndexCount(), 1);
  menu.Destroy();
  ASSERT_FALSE(IsWindow(window));
  EXPECT_EQ(RegistryIndexOf(window), 0);
  EXPECT_EQ(RecordedRegistryIndexCount(), 0);
}

}  // namespace
}  // namespace tovik::test
