// Plugs the window registry into the graphics layer: canvases bound to a library window find
// its custom-draw routines, draw parameters, visual states and brush mode through this.
#pragma once

#include "graphics/custom_draw_registry.h"

namespace tovik {

class RegistryDrawLookup : public CustomDrawRegistry {
 public:
  int RecordCount() const override;
  int ControlCount(int registryIndex) const override;
  CustomDrawBinding WindowBinding(int registryIndex) const override;
  CustomDrawBinding ControlBinding(int registryIndex, int controlIndex) const override;
  int VisualState(int registryIndex, int controlIndex) const override;
  int BrushMode(int registryIndex) const override;
  bool ControlRect(HWND host, int controlIndex, bool relativeToParent, RECT* rect) const override;
};

// Installs the registry lookup for the graphics layer (once; later calls do nothing).
void InstallRegistryDrawLookup();

}  // namespace tovik
