// What the graphics layer reads of the UI library's windows and controls.
//
// Canvases find custom-draw routines, draw parameters, visual states and brush modes of the
// element they are bound to; skins measure control rectangles. All of that lives in the window
// registry of the UI library, which sits above this layer, so the canvas reads it through this
// interface and the UI library installs its implementation at start-up. With none installed,
// no window is a library window: nothing is offered to a routine and every answer is empty.
//
// Indices are the library's: registry indices 1..RecordCount() (WindowIndexOf a window),
// control indices 1..ControlCount(r), released records included.
#pragma once

#include <cstdint>

#include "graphics/draw_op.h"

namespace tovik {

// An element's draw-parameter block: four values and the names text "a|b|c|d" (owned by the
// element's record, valid while the record lives).
struct DrawParameterBlock {
  std::int32_t values[4] = {0, 0, 0, 0};
  const char* names = nullptr;
};

struct CustomDrawBinding {
  DrawHandler routine = nullptr;
  std::int32_t timing = 0;  // 1: offered every canvas operation
  DrawParameterBlock parameters;
};

class CustomDrawRegistry {
 public:
  virtual ~CustomDrawRegistry() = default;

  virtual int RecordCount() const = 0;
  virtual int ControlCount(int registryIndex) const = 0;
  virtual CustomDrawBinding WindowBinding(int registryIndex) const = 0;
  virtual CustomDrawBinding ControlBinding(int registryIndex, int controlIndex) const = 0;
  virtual int VisualState(int registryIndex, int controlIndex) const = 0;
  // 0 brushes unchanged, 1 only solid brushes fill, anything else flattens to one colour.
  virtual int BrushMode(int registryIndex) const = 0;
  // The control's rectangle (left, top, right, bottom) in host client coordinates or relative
  // to its parent control; false when the host or index is not valid or the control has none.
  virtual bool ControlRect(HWND host, int controlIndex, bool relativeToParent,
                           RECT* rect) const = 0;
};

// Installs the registry the graphics layer reads (nullptr: none). The caller keeps it alive.
void SetCustomDrawRegistry(CustomDrawRegistry* registry);
CustomDrawRegistry* CurrentCustomDrawRegistry();

// How a window's registry index is read: the UI library installs its own at start-up. Without
// one every window's index is 0.
using WindowIndexLookup = int (*)(HWND window);
void SetWindowIndexLookup(WindowIndexLookup lookup);
// The window's registry index through the installed lookup; 0 for no window or no lookup.
int WindowIndexOf(HWND window);

}  // namespace tovik
