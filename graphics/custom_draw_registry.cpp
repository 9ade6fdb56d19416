/*
 * Keeps the installed registry and window-index lookup in two file-level pointers. The setters
 * overwrite them and the readers use them as they are, with no lock.
 */
#include "graphics/custom_draw_registry.h"

namespace tovik {

namespace {
CustomDrawRegistry* installedRegistry = nullptr;
WindowIndexLookup installedLookup = nullptr;
}

void SetCustomDrawRegistry(CustomDrawRegistry* registry) { installedRegistry = registry; }

CustomDrawRegistry* CurrentCustomDrawRegistry() { return installedRegistry; }

void SetWindowIndexLookup(WindowIndexLookup lookup) { installedLookup = lookup; }

int WindowIndexOf(HWND window) {
  return window && installedLookup ? installedLookup(window) : 0;
}

}  // namespace tovik
