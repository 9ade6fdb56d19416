// The frosted-glass background: the system's blur-behind accent on a top-level window.
#pragma once

#include <windows.h>

namespace tovik {

// What SetWindowCompositionAttribute returned (non-zero on success); 0 where the system has no
// such call, in which case the window keeps its plain translucent background.
int EnableBlurBehind(HWND window);

}  // namespace tovik
