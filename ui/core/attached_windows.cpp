#include "ui/core/attached_windows.h"

#include "services/message_pump.h"
#include "ui/core/window_registry.h"

namespace tovik {

void SyncAttachedWindows(HWND host, const AttachedSyncOptions& options) {
  RECT hostRect = {};
  GetWindowRect(host, &hostRect);
  if (reinterpret_cast<INT_PTR>(GetPropA(host, "CK_Fcck")) != 1) return;
  const int registryIndex = RegistryIndexOf(host);
  if (!WindowRegistry::Instance().Find(registryIndex)) return;
  const bool targetVisible = !IsWindowVisible(host);
  // Entries are never removed, only released, so the count taken here stays valid while
  // handlers run in between.
  const int count = WindowRegistry::Instance()[registryIndex].attachedWindows.Count();
  for (int i = 1; i <= count; ++i) {
    // Look the record up again: a handler run by the pump may have grown the list.
    WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
    if (!record || i > record->attachedWindows.Count()) break;
    const AttachedWindow entry = record->attachedWindows[i];
    if (entry.released != 1 && IsWindow(entry.window)) {
      if (options.showMode) {
        if ((IsWindowVisible(entry.window) != 0) != targetVisible) {
          if (targetVisible) {
            ShowWindow(entry.window, SW_SHOWNA);
          } else if (!(options.honourShown && options.shown)) {
            ShowWindow(entry.window, SW_HIDE);
          }
        }
      } else {
        RECT own = {};
        GetWindowRect(entry.window, &own);
        MoveWindow(entry.window, hostRect.left + entry.offsetX, hostRect.top + entry.offsetY,
                   own.right - own.left, own.bottom - own.top, TRUE);
      }
    }
    PumpPendingMessages();
  }
}

}  // namespace tovik
