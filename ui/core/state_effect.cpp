// UiElement::StateEffect: the outline or glow drawn around a window or control by its state.
#include "graphics/geometry.h"
#include "ui/core/control_message.h"
#include "ui/core/glow_image.h"
#include "ui/core/ui_element.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"

namespace tovik {

// Applies the fields the update carries to one effect block: the control record at controlIndex
// when there is one, otherwise the window's own block. Returns 0 when the window has no registry
// record, and 1 otherwise.
std::int32_t UiElement::StateEffect(const StateEffectUpdate& update) {
  WindowRecord* record = WindowRegistry::Instance().Find(RegistryIndexOf(windowHandle));
  if (!record) return 0;
  ControlRecord* control = record->Control(controlIndex);
  StateEffectBlock& block = control ? control->stateEffect : record->stateEffect;
  const bool forWindow = control == nullptr;

  // Mode and size are stored first, so the branches below and the glow images already use the new
  // values.
  if (update.mode) block.mode = *update.mode;
  if (update.size) block.size = *update.size;
  const std::optional<std::int32_t> colours[4] = {update.normalColor, update.hoverColor,
                                                  update.pressedColor, update.disabledColor};

  // In mode 0 only colours and dash style are kept; only a window copies them into its skin
  // painter, while a control keeps them in its block. A mode other than 0 or 1 stores nothing
  // beyond mode and size.
  if (block.mode == 0) {
    for (int i = 0; i < 4; ++i) {
      if (colours[i]) block.colors[i] = static_cast<COLORREF>(*colours[i]);
    }
    if (update.dashStyle) block.dashStyle = *update.dashStyle;
    if (forWindow) {
      layoutMode = 1;
      skin.SetColorMode(static_cast<ARGB>(block.colors[0]),
                        {.hot = static_cast<ARGB>(block.colors[1]),
                         .pressed = static_cast<ARGB>(block.colors[2]),
                         .disabled = static_cast<ARGB>(block.colors[3]),
                         .dashStyle = block.dashStyle,
                         .borderWidth = block.size,
                         .radius = static_cast<REAL>(block.size),
                         .ownerWindow = windowHandle});
    }
  } else if (block.mode == 1) {
    // Images are built at the effect's size, so they match the margins even when this call
    // only changes colours.
    for (int i = 0; i < 4; ++i) {
      // Only the states given a colour in this call get a new image. A call that changes only the
      // size rebuilds none of them.
      if (!colours[i]) continue;
      block.colors[i] = static_cast<COLORREF>(*colours[i]);
      block.images[i] = MakeGlowImage(static_cast<ARGB>(*colours[i]), block.size,
                                      {.cornerDiameter = static_cast<REAL>(block.size)});
    }
    // The margin is one pixel wider than the effect: a size of 6 gives a 7-pixel frame on every
    // side.
    const LONG margin = block.size + 1;
    block.frameMargin = RECT{margin, margin, margin, margin};
    if (forWindow) {
      layoutMode = 1;
      skin.SetImageMode(block.images[0],
                        {.hot = block.images[1],
                         .pressed = block.images[2],
                         .disabled = block.images[3],
                         .borderWidth = block.size,
                         .radius = -1.0f,
                         .margins = {margin, margin, margin, margin},
                         .ownerWindow = windowHandle});
    }
  }

  // Only a redraw value of exactly 1 repaints, through the window's registered handler with both
  // words set to 1.
  if (update.redraw == 1) {
    CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::Redraw), 1, 1);
  }
  return 1;
}

}  // namespace tovik
