// The one way the program dies: an error box headed "运行时出错!" with the text, then exit code -1.
//
// Tests swap the reporter for one that records the text and throws, so the fatal path can be
// exercised without a box that blocks.
#pragma once

#include "services/bytes.h"

namespace tovik {

using FatalErrorReporter = void (*)(const Text& message);

// Shows the box (or calls the installed reporter), then ends the process with -1. When a test
// reporter throws, the exception leaves this function instead.
[[noreturn]] void FatalError(const Text& message);

// Returns the previous reporter; nullptr restores the error box.
FatalErrorReporter SetFatalErrorReporter(FatalErrorReporter reporter);

}  // namespace tovik
