// The about window: the product line, the maker's contact badge and company line (which open
// the maker's pages) and a close button, on a small white window that stays until the user
// closes it; one at a time.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

struct App;

// appName + "V" + latestVersion, with no blanks (the version is empty before a check answered).
Text AboutProductLine(const App& app);
// The maker's line: a fixed prefix and companyName.
Text AboutCompanyLine(const App& app);
// Builds and shows the about window, or leaves an open one exactly as it is; returns at once.
void ShowAboutWindow(App& app);
// Click handler: close shuts the window down, the badge opens the contact page, the company line
// the web site; any other control does nothing.
LRESULT OnAboutClick(HWND window, INT_PTR index, int x, int y, int keys);

}  // namespace tovik
