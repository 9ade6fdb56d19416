// Small helpers window creation uses: class unregistration, the work area, the program's
// icons, looking up a DLL export, and letting dropped files through the message filter.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

BOOL UnregisterWindowClass(const Text& className);
// A class whose procedure is about to be freed with its last window (which is being
// destroyed): the class is pointed at DefWindowProcA now and unregistered by the next
// UnregisterRetiredClasses, once the window is gone.
void RetireWindowClass(HWND lastWindow, const Text& className);
// Unregisters every retired class no window uses any more.
void UnregisterRetiredClasses();
int WorkAreaWidth();
int WorkAreaHeight();

struct DefaultIcons {
  HICON small = nullptr;  // 16 x 16
  HICON large = nullptr;  // 32 x 32
};
// The program's icon group 129 (else "DEFAULT_ICON") made into a 16- and a 32-pixel icon; an
// icon that cannot be found or made stays 0. The caller owns the icons.
DefaultIcons LoadDefaultIcons();

// 1 when the library exports the function.
int HasDllExport(const Text& library, const Text& function);

// Lets WM_DROPFILES, WM_COPYDATA and message 0x49 reach the program from processes of another
// integrity level, where the system offers ChangeWindowMessageFilter.
void AllowDropMessages();

}  // namespace tovik
