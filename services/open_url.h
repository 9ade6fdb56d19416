// Opening a web address in the user's default browser through the shell.
#pragma once

#include "services/bytes.h"

namespace tovik {

// "rundll32.exe url.dll,FileProtocolHandler " followed directly by the address.
Text OpenUrlCommandLine(const Text& address);
// Runs a command line through the shell object with its default window style, without
// waiting; false when the object cannot be created or refuses the command.
bool ShellRunNoWait(const Text& commandLine);
// Relies on the calling thread's COM initialisation (the UI thread makes one at start).
// Reports nothing; the browser is not waited for.
void OpenUrl(const Text& address);

}  // namespace tovik
