/*
 * Keeps one process-wide EffectHooks value that EffectSleep and PushEffectFrame consult on every
 * call; SetEffectHooks replaces it as a whole.
 */
#include "ui/window/effect_timing.h"

#include <utility>

namespace tovik {
namespace {

EffectHooks& Hooks() {
  static EffectHooks hooks;
  return hooks;
}

}  // namespace

EffectHooks SetEffectHooks(EffectHooks hooks) {
  // After the swap the parameter holds the previous hooks, which are returned.
  std::swap(Hooks(), hooks);
  return hooks;
}

void EffectSleep(DWORD milliseconds) {
  if (Hooks().sleep) {
    Hooks().sleep(milliseconds);
  } else {
    Sleep(milliseconds);
  }
}

void PushEffectFrame(HWND window, HDC frame, const LayeredPresentOptions& options) {
  PresentLayeredWindow(window, frame, options);
  if (Hooks().framePushed) Hooks().framePushed({window, frame, options});
}

}  // namespace tovik
