#include "ui/controls/common_dialogs.h"

#include <atomic>

#include "services/system_library.h"

namespace tovik {
namespace {

const SystemLibrary& Library() {
  // Never freed: a dialog may still be running during exit.
  static const SystemLibrary* const library = new SystemLibrary(L"comdlg32.dll");
  return *library;
}

std::atomic<ChooseColorFunction>& ChooseColorStandIn() {
  static std::atomic<ChooseColorFunction> standIn{nullptr};
  return standIn;
}

}  // namespace

ChooseColorFunction SetChooseColorFunction(ChooseColorFunction function) {
  return ChooseColorStandIn().exchange(function);
}

BOOL ShowChooseColorDialog(CHOOSECOLORA* dialog) {
  if (const ChooseColorFunction standIn = ChooseColorStandIn().load()) return standIn(dialog);
  static const auto function = Library().Find<ChooseColorFunction>("ChooseColorA");
  return function ? function(dialog) : FALSE;
}

BOOL ShowGetOpenFileNameDialog(OPENFILENAMEA* dialog) {
  using Function = BOOL(WINAPI*)(LPOPENFILENAMEA);
  static const auto function = Library().Find<Function>("GetOpenFileNameA");
  return function ? function(dialog) : FALSE;
}

}  // namespace tovik
