/*
 * Opens a web address by running a rundll32 command line for it through a WScript.Shell object,
 * without waiting.
 */
#include "services/open_url.h"

#include "services/automation.h"

namespace tovik {

Text OpenUrlCommandLine(const Text& address) {
  return "rundll32.exe url.dll,FileProtocolHandler " + address;
}

bool ShellRunNoWait(const Text& commandLine) {
  const ComPtr<IDispatch> shell = CreateAutomationObject(L"WScript.Shell");
  if (!shell) return false;
  bool ok = false;
  // The missing second argument leaves the window style at its default; false tells Run not to
  // wait for the program to end.
  CallMethod(shell.get(), L"Run", {Variant(commandLine), Variant::Missing(), Variant(false)}, &ok);
  return ok;
}

void OpenUrl(const Text& address) { ShellRunNoWait(OpenUrlCommandLine(address)); }

}  // namespace tovik
