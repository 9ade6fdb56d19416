/*
 * Passes a fatal message to the installed reporter, or to a task-modal error box when none is set,
 * then ends the process with exit code -1.
 */
#include "services/fatal_error.h"

#include <windows.h>

#include <atomic>

namespace tovik {
namespace {

void ShowErrorBox(const Text& message) {
  MessageBoxA(nullptr, message.c_str(), "运行时出错!", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

std::atomic<FatalErrorReporter> g_reporter{nullptr};

}  // namespace

void FatalError(const Text& message) {
  FatalErrorReporter reporter = g_reporter.load();
  (reporter ? reporter : ShowErrorBox)(message);
  ExitProcess(static_cast<UINT>(-1));
}

FatalErrorReporter SetFatalErrorReporter(FatalErrorReporter reporter) {
  // The atomic exchange hands back the reporter replaced.
  return g_reporter.exchange(reporter);
}

}  // namespace tovik
