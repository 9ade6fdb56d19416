/*
 * Draws a control's state effect and merges it with the control's picture. RenderControlSkin makes
 * a DC larger than the control by the effect size on every side, then paints either the state's
 * image (mode 1) or a pen outline in the state's colour. ComposeControlImage copies the picture
 * into the middle of that DC, stores it as the control's buffer DC and deletes the painted one.
 * DrawControlImage does this for a known control, then calls the custom-draw routine unless its
 * timing is 1 or 2.
 */
#include "ui/render/control_image.h"

#include "graphics/canvas.h"
#include "graphics/custom_draw_registry.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/gdiplus_api.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/gdiplus_session.h"
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "graphics/nine_grid.h"
#include "ui/core/owned_dc.h"
#include "ui/core/control_types.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// The colour and image slot of a visual state: normal, hover, pressed, disabled; -1 for none.
int StateSlot(VisualState state) {
  switch (state) {
    case VisualState::Normal: return 0;
    case VisualState::Hover:
    // Released shares the hover colour and image.
    case VisualState::Released: return 1;
    case VisualState::Pressed: return 2;
    case VisualState::Disabled: return 3;
  }
  return -1;
}

int RegistryIndexFor(HWND window) {
  const INT_PTR value = reinterpret_cast<INT_PTR>(window);
  // A value from 1 to Count() is taken as a registry index; any other value is read as a window
  // handle.
  if (value >= 1 && value <= WindowRegistry::Instance().Count()) return static_cast<int>(value);
  return RegistryIndexOf(window);
}

ControlRecord* ControlAt(int registryIndex, DrawWord controlIndex) {
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  // The range check runs before DrawWord is cast to int, so an index outside the list never
  // reaches the cast.
  if (!record || controlIndex < 1 || controlIndex > record->ControlCount()) return nullptr;
  return record->Control(static_cast<int>(controlIndex));
}

void DrawStateImage(Canvas& canvas, const StateEffectBlock& effect, int slot, int width,
                    int height) {
  if (slot < 0) return;
  ImageHolder image;
  if (LoadCachedImage(effect.images[slot], image) != Gdiplus::Ok || !image.Image()) return;
  const RECT& m = effect.frameMargin;
  // A right or bottom margin selects nine-grid stretching to the full size; otherwise the image is
  // drawn unscaled at the top-left corner.
  if (m.right > 0 || m.bottom > 0) {
    DrawImageByMargins(canvas, image.Image(), 0, 0, width, height,
                       MakeRectRecordI(m.left, m.top, m.right, m.bottom));
  } else {
    canvas.DrawImageAt(image.Image(), 0, 0);
  }
}

}  // namespace

int StretchBltCopy(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                   int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  // A zero operation means SRCCOPY, and CAPTUREBLT is always added.
  const DWORD operation = (rop == 0 ? SRCCOPY : rop) | CAPTUREBLT;
  if (StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                 sourceHeight, operation)) {
    return 1;
  }
  lastGdiplusStatus = static_cast<GpStatus>(1);
  return 0;
}

HDC RenderControlSkin(const RECT& controlRect, HWND window, int controlIndex,
                      std::int32_t* size) {
  const ControlRecord* control = ControlAt(RegistryIndexFor(window), controlIndex);
  if (!control) return nullptr;
  const StateEffectBlock& effect = control->stateEffect;
  const int s = effect.size;
  if (s <= 0) return nullptr;
  // The size is reported before drawing, even when the outline path later returns null.
  if (size) *size = s;
  const int slot = StateSlot(control->visualState);
  const ARGB colour = slot < 0 ? 0 : static_cast<ARGB>(effect.colors[slot]);

  // The band surrounds the control on all sides: a 100x40 control with size 4 gets a 108x48 DC.
  const int width = controlRect.right - controlRect.left + 2 * s;
  const int height = controlRect.bottom - controlRect.top + 2 * s;
  HDC dc = CreateOwnedDc(RECT{0, 0, width, height});
  Canvas canvas;
  canvas.BeginOnDc(dc);
  // In image mode the DC is returned even when the state has no slot or its image fails to load.
  if (effect.mode == 1) {
    DrawStateImage(canvas, effect, slot, width, height);
    canvas.EndDrawing();
    return dc;
  }
  // Outline mode without a colour for this state draws nothing, so the DC is freed and null tells
  // the caller that no effect applies.
  if (colour == 0) {
    canvas.EndDrawing();
    DeleteOwnedDc(dc);
    return nullptr;
  }
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(colour, static_cast<REAL>(s), Gdiplus::UnitPixel, pen.Receive());
  gdip::GdipSetPenDashStyle(pen.get(), static_cast<Gdiplus::DashStyle>(effect.dashStyle));
  // Centred on the band of width s around the control's picture.
  const REAL half = static_cast<REAL>(s) / 2;
  // With s 4 and a 108x48 DC the pen runs along (2, 2, 104, 44), so its 4-pixel stroke fills
  // columns 0 to 4 and 104 to 108.
  canvas.DrawRectangle(pen.get(), half, half, static_cast<REAL>(width - s),
                       static_cast<REAL>(height - s));
  canvas.EndDrawing();
  return dc;
}

HDC ComposeControlImage(const RECT& controlRect, HWND window, int controlIndex, HDC dc) {
  std::int32_t s = 0;
  HDC effect = RenderControlSkin(controlRect, window, controlIndex, &s);
  // Without an effect the painted DC is returned unchanged.
  if (!effect) return dc;
  ControlRecord* control = ControlAt(RegistryIndexFor(window), controlIndex);
  // The copy takes its size from the stored control rectangle and is placed s pixels in, so it
  // sits inside the band.
  const int width = control->rect.right - control->rect.left;
  const int height = control->rect.bottom - control->rect.top;
  StretchBltCopy(effect, s, s, width, height, dc, 0, 0, width, height, SRCCOPY);
  // The composed DC becomes the control's buffer and the painted one is deleted, so only the
  // returned DC stays valid.
  control->bufferDc = effect;
  DeleteOwnedDc(dc);
  return effect;
}

int DrawControlImage(const ControlImageCall& call) {
  const int registryIndex = RegistryIndexOf(call.window);
  const ControlRecord* control = ControlAt(registryIndex, call.item);
  HDC dc = call.dc;
  if (control) {
    const RectRecord r = QueryControlRect(call.window, static_cast<int>(call.item), false);
    dc = ComposeControlImage(RECT{r.x, r.y, r.width, r.height}, call.window,
                             static_cast<int>(call.item), dc);
  }
  // A missing routine, or timing 1 or 2, ends here with 1.
  if (!call.routine || call.timing == 1 || call.timing == 2) return 1;
  DrawHandlerArgs args;
  args.window = call.window;
  args.item = call.item;
  args.graphics = call.graphics;
  // The DC the picture now lives in: with an effect, the painted one was just deleted.
  args.dc = dc;
  // Without a control record the routine sees state 0.
  args.visualState = control ? static_cast<std::int32_t>(control->visualState) : 0;
  // A non-zero routine result becomes 0, and a zero result becomes 1.
  return call.routine(args) != 0 ? 0 : 1;
}

}  // namespace tovik
