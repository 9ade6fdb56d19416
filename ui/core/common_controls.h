// The common controls DLL (comctl32), loaded on its first use rather than imported, so a
// program start does not wait for it. Each function answers as the system's would when the
// DLL or the function is missing: FALSE, or 0 from DefSubclassProc.
//
// The DLL stays loaded for the life of the process once loaded: its window classes and
// subclass procedures are in use until the last window goes, which may be during exit.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace tovik::comctl {

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX& init);
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tovik::comctl
