// Switches the library's dead-object check on in every UI test executable: a stub call meant
// for an element that no longer exists fails the running test (and is named on stderr, so a
// whole-suite log can be searched for it).
#include <gtest/gtest.h>

#include <cstdio>

#include "ui/core/ui_element.h"

namespace tovik::test {
namespace {

void ReportDeadObject(const void* address) {
  std::fprintf(stderr, "MESSAGE TO A DEAD OBJECT at %p\n", address);
  ADD_FAILURE() << "a stub called an element that no longer exists, at " << address;
}

const bool kCheckOn = (SetDeadObjectReporter(&ReportDeadObject), true);

}  // namespace
}  // namespace tovik::test
