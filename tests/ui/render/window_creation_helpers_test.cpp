/*
 * HasDllExport answers 1 only when the library loads and exports the name; a missing name or a
 * missing library gives 0.
 */
#include "ui/render/window_creation_helpers.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

TEST(WindowCreationHelpers, ExportsAreFoundByName) {
  EXPECT_EQ(HasDllExport("user32.dll", "CreateWindowExA"), 1);
  EXPECT_EQ(HasDllExport("user32.dll", "NoSuchFunctionAnywhere"), 0);
  EXPECT_EQ(HasDllExport("no_such_library_here.dll", "X"), 0);
}

}  // namespace
}  // namespace tovik
