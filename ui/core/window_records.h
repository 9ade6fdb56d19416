// What the library keeps per window and per windowless control, shared by every part of the UI
// library: the window registry holds one WindowRecord per library window, and each record holds
// its controls as ControlRecords addressed by 1-based control index.
//
// Records are plain structs with defaulted fields. Blocks that other parts read at drawing time
// (rectangle, font, tracked layout, draw parameters, state effect) are value members, so they
// always exist. Records own callback stubs, so they move but never copy.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "services/array.h"
#include "services/bytes.h"
#include "ui/core/callback_thunk.h"
#include "ui/core/control_types.h"
#include "ui/core/fontspec.h"
#include "ui/core/handler_types.h"

namespace tovik {

class UiElement;

// Values handed to a custom-draw routine: a state, three numbers and a text naming them.
struct DrawParameters {
  std::array<std::int32_t, 4> values{};
  Text names;
};

// How a window or control draws its state: outline (mode 0) or glow images (mode 1).
struct StateEffectBlock {
  std::int32_t mode = 0;
  std::array<COLORREF, 4> colors{};  // normal, hover, pressed, disabled
  std::int32_t dashStyle = 0;
  std::array<Bytes, 4> images;       // the same order as the colours
  std::int32_t size = 0;             // drawn this far outside the rectangle
  RECT frameMargin{};
};

struct FloatRect {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Where a control goes while its host is resized.
struct TrackedLayout {
  FloatRect rect;
  std::array<std::int32_t, 4> flags{};
};

struct MethodCallbackEntry {
  std::int32_t method = 0;
  CallbackThunk thunk;
};

struct ControlRecord {
  HWND hostWindow = nullptr;
  std::int32_t released = 0;
  std::int32_t tabStop = 0;
  std::int32_t type = 0;  // a ControlType code; any code may be given
  std::int32_t parentIndex = 0;
  std::int32_t index = 0;
  HDC bufferDc = nullptr;
  std::int32_t hiddenByUser = 0;
  std::int32_t shown = 0;
  std::int32_t disabled = 0;
  RECT rect{};  // host client coordinates
  UiElement* object = nullptr;
  std::int32_t childClipInset = 0;
  std::int32_t childClipRadius = 0;
  std::vector<MethodCallbackEntry> methodCallbacks;
  Array<std::int32_t> children;
  VisualState visualState = VisualState::Normal;
  FontSpec font;
  Text extraText, extraText2, extraText3;
  INT_PTR extraValue = 0;  // the caller's; may hold a pointer
  UiElement* restoreObject = nullptr;
  TrackedLayout trackedLayout;
  DrawParameters drawParameters;
  Routine customDraw = nullptr;
  std::int32_t customDrawTiming = 0;
  StateEffectBlock stateEffect;
  std::int32_t shownRequested = 0;
  std::int32_t page = 0;
};

struct AttachedWindow {
  HWND window = nullptr;
  std::int32_t released = 0;
  std::int32_t offsetX = 0;  // from the host window rectangle's top-left corner
  std::int32_t offsetY = 0;
};

struct WindowRecord {
  HWND hwnd = nullptr;  // 0 once the window is gone
  std::int32_t modal = 0;
  UiElement* object = nullptr;
  std::int32_t released = 0;
  std::int32_t capturedControl = 0;
  Array<AttachedWindow> attachedWindows;
  Array<std::unique_ptr<ControlRecord>> controls;
  // One stub per control, each list exactly as long as `controls` (see AppendControlSlot).
  Array<CallbackThunk> redrawThunks;
  Array<CallbackThunk> eventHandlerThunks;
  Array<CallbackThunk> messageThunks;
  Array<CallbackThunk> controlTimerThunks;
  Array<CallbackThunk> animationTimerThunks;
  Array<CallbackThunk> spareHookThunks;
  Array<CallbackThunk> hookThunks;
  Array<HWND> childWindows;
  CallbackThunk windowProcThunk;
  Array<std::int32_t> drawOrder;
  Array<std::int32_t> topmostControls;
  FontSpec font;
  DrawParameters drawParameters;
  Routine customDraw = nullptr;
  std::int32_t customDrawTiming = 0;
  std::int32_t brushMode = 0;
  StateEffectBlock stateEffect;
  // Set while a window built hidden is not yet rendered whole: its controls draw nothing, and
  // its first full render draws each of them once.
  std::int32_t drawingDeferred = 0;

  int ControlCount() const { return controls.Count(); }
  // The control at a 1-based index, or nullptr outside the list.
  ControlRecord* Control(int index);
  // Appends an empty control record and one empty stub to each of the seven lists.
  int AppendControlSlot();
  // Frees every control stub and record and empties the per-window lists (teardown).
  void ClearControls();
};

// Frees the seven stubs kept for one control index.
void FreeControlThunks(WindowRecord& record, int index);

}  // namespace tovik
