// A WinINet handle (session, connection or request), closed when its holder goes.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "services/closing_handle.h"

namespace tovik {

inline void CloseInternetHandle(HINTERNET handle) { InternetCloseHandle(handle); }
using InternetHandle = ClosingHandle<HINTERNET, &CloseInternetHandle>;

}  // namespace tovik
