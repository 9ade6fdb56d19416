#include "graphics/custom_draw_registry.h"

namespace tovik {

namespace {
CustomDrawRegistry* installedRegistry = nullptr;
}

void SetCustomDrawRegistry(CustomDrawRegistry* registry) { installedRegistry = registry; }

CustomDrawRegistry* CurrentCustomDrawRegistry() { return installedRegistry; }

int RegistryIndexOf(HWND window) {
  if (!window) return 0;
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, "Fc_lbID")));
}

}  // namespace tovik
