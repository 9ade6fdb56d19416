// The about window: the maker's contact badge and a close button on a small white window that
// stays until the user closes it; one at a time.
#pragma once

#include <windows.h>

namespace tovik {

struct App;

// Builds and shows the about window, or leaves an open one exactly as it is; returns at once.
void ShowAboutWindow(App& app);
// Click handler of the window's buttons: close shuts the window down, the badges open the
// contact page; any other control does nothing.
LRESULT OnAboutClick(HWND window, INT_PTR index, int x, int y, int keys);

}  // namespace tovik
