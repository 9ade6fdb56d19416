// Windows attached to a library host follow it: shown and hidden with it, moved with it at
// their stored offsets, keeping their own size.
#pragma once

#include <windows.h>

namespace tovik {

struct AttachedSyncOptions {
  bool showMode = false;      // show/hide (WM_SHOWWINDOW) instead of move (WM_WINDOWPOSCHANGED)
  bool honourShown = false;   // with `shown`, a hide is skipped
  bool shown = false;         // the WM_SHOWWINDOW wParam
};

// Runs while the host handles the message, before its own visibility changes, so in show mode
// the attached windows take the opposite of the host's current visibility. Pending messages are
// processed after each entry. Nothing happens for a host without "CK_Fcck" = 1 or no record.
void SyncAttachedWindows(HWND host, const AttachedSyncOptions& options = {});

}  // namespace tovik
