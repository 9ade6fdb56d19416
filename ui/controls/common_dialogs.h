// The common dialogs DLL (comdlg32), loaded when a dialog is first asked for rather than
// imported, so a program start does not wait for it. A missing DLL or function reads as a
// cancelled dialog (FALSE). Loaded once, it stays for the life of the process.
#pragma once

#include <windows.h>

#include <commdlg.h>

namespace tovik {

BOOL ShowChooseColorDialog(CHOOSECOLORA* dialog);
BOOL ShowGetOpenFileNameDialog(OPENFILENAMEA* dialog);

// Puts a stand-in in the system colour dialog's place (tests); nullptr restores the system's.
// Returns the stand-in that was in place before.
using ChooseColorFunction = BOOL(WINAPI*)(LPCHOOSECOLORA);
ChooseColorFunction SetChooseColorFunction(ChooseColorFunction function);

}  // namespace tovik
