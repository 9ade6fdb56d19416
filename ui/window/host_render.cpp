// Rendering the window's background image and the general refresh.
#include "graphics/gdiplus_api.h"
#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/core/handler_types.h"
#include "ui/render/control_image.h"
#include "ui/render/dc_blend.h"
#include "ui/render/host_present.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// A DIB of the size, kept when it already has it and then cleared: every render starts from a
// transparent image, and a window redrawn at one size reuses one bitmap.
HDC ReuseOrCreate(MemoryDc& dc, SIZE& kept, SIZE wanted) {
  // A missing DC or a changed size makes a new DIB; a reused one is zeroed with BLACKNESS.
  if (!dc || kept.cx != wanted.cx || kept.cy != wanted.cy) {
    dc = CreateMemoryDc(RECT{0, 0, wanted.cx, wanted.cy});
    kept = wanted;
  } else {
    PatBlt(dc.Get(), 0, 0, wanted.cx, wanted.cy, BLACKNESS);
  }
  return dc.Get();
}

}  // namespace

// A nonzero present shows the result afterwards; a nonzero controls redraws the controls and is
// the only call that ends deferred drawing.
void HostWindow::Render(std::optional<int> present, std::optional<int> controls) {
  const HWND window = binding().hwnd;
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return;
  if (record->drawingDeferred) {
    // Only a render of everything ends the wait; anything less would be drawn again by it.
    if (!controls.value_or(0)) return;
    record->drawingDeferred = 0;
  }
  RECT client = {};
  GetClientRect(window, &client);
  // The stored size wins only when both dimensions are nonzero; a stored height of 0 falls back to
  // the whole client rectangle.
  if (fields_.size.windowWidth != 0 && fields_.size.windowHeight != 0) {
    client.right = fields_.size.windowWidth;
    client.bottom = fields_.size.windowHeight;
  }
  const SIZE size = {client.right, client.bottom};
  HDC dc = ReuseOrCreate(resources_.renderDc, resources_.renderSize, size);
  // renderStartedClear stays true only while the buffer is still blank, and is cleared once the
  // owner's image is copied in or the background is drawn.
  resources_.renderStartedClear = true;
  const HWND owner = binding().ownerWindow;
  // A child host of a window with a positive "Hw_lbID" starts from the owner's published "CK_Bjcj"
  // image, copied from this window's place within the owner.
  if (binding().isChildHost == 1 && Property(owner, "Hw_lbID") > 0) {
    const RECT place = RectRelativeToWindow(window, owner);
    if (HDC published = reinterpret_cast<HDC>(GetPropA(owner, "CK_Bjcj"))) {
      BitBlt(dc, 0, 0, size.cx, size.cy, published, place.left, place.top, SRCCOPY);
      resources_.renderStartedClear = false;
    }
  }
  {
    Canvas canvas;
    canvas.BeginOnDc(dc, {.window = window});
    gdip::GdipSetTextRenderingHint(canvas.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
    // Published before drawing, so BackgroundDc returns this buffer.
    SetPropA(window, "Fcsx_bjcj", dc);
    DrawBackground(canvas);
    resources_.renderStartedClear = false;
    DrawTitleIcon(canvas);
    // Caption drawing outside a render puts this back under the new text.
    const RECT& area = fields_.caption.captionRect;
    const int width = area.right - area.left, height = area.bottom - area.top;
    // captionDc is remade each render at the caption rectangle's size and filled after background
    // and icon but before the caption text.
    resources_.captionDc = CreateDibDc(width, height);
    BlendDcPerPixel(resources_.captionDc.Get(), {0, 0, width, height}, dc,
                    {area.left, area.top, width, height}, 255);
    DrawCaption(canvas, 1);
    // The window's after-drawing call; its handle stands in the control index word.
    DrawControlImage({.window = window,
                      .routine = FromRoutine<DrawHandler>(reinterpret_cast<Routine>(CustomDraw(0))),
                      .timing = static_cast<std::int32_t>(CustomDraw(1)),
                      .item = reinterpret_cast<DrawWord>(window),
                      .graphics = canvas.Graphics(),
                      .dc = dc});
    canvas.EndDrawing();
  }
  if (controls.value_or(0)) {
    // Controls are looked up by position up to the redrawThunks count; released, hidden or
    // object-less entries are skipped.
    for (int i = 1; i <= record->redrawThunks.Count(); ++i) {
      ControlRecord* control = record->Control(i);
      if (control && !control->released && control->shown && control->object) {
        control->object->Redraw(0);
      }
    }
  }
  // Without presenting, only a child host that was not a reparented popup, awaiting its first show
  // under a non-layered owner, refreshes the composite.
  if (present.value_or(0)) {
    PresentComposition(window);
  } else if (binding().isChildHost == 1 && !binding().reparentedPopup &&
             fields_.paint.firstShowPending && Property(owner, "FC_Jytm") == 0) {
    ComposeInPlace(window);  // brings the composite cache up to date
  }
  // paintPending is cleared only once "Ck_Txyzr" marks the show effect as played.
  if (Property(window, "Ck_Txyzr")) fields_.paint.paintPending = 0;
}

void HostWindow::Refresh(std::optional<int> render) {
  const HWND window = binding().hwnd;
  const int rebuild = render.value_or(1);
  HostPaintState& paint = fields_.paint;
  // It fires at most once, and only for windows without a show effect; the return value tells the
  // caller to queue a paint.
  auto firstShowDone = [&] {
    if (!paint.firstShowPending || paint.showEffect != 0) return false;
    SetPropA(window, "Fc_Ckscxswc", reinterpret_cast<HANDLE>(1));
    paint.firstShowPending = 0;
    return true;
  };
  // A layered window renders without presenting and then presents the composition explicitly,
  // whatever render is.
  if (Property(window, "FC_Jytm") == 1) {
    if (rebuild) Render(0, 1);
    PresentComposition(window, {});
    firstShowDone();
    return;
  }
  if (rebuild) {
    // A top-level window re-renders without its controls, while a child host includes them.
    Render(1, binding().isChildHost ? 1 : 0);
  } else {
    // With render 0 nothing is redrawn now; the window is only invalidated for OnPaint.
    paint.paintPending = 1;
    InvalidateRect(window, nullptr, FALSE);
  }
  if (firstShowDone()) {
    paint.paintPending = 1;
    InvalidateRect(window, nullptr, FALSE);
  }
}

HDC HostWindow::BackgroundDc() {
  return reinterpret_cast<HDC>(GetPropA(binding().hwnd, "Fcsx_bjcj"));
}

void HostWindow::StoreComposite(HDC dc) {
  const HWND window = binding().hwnd;
  HDC cache = reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj"));
  // Without a "Fcsx_gycj" cache nothing is copied; the size falls back to the client rectangle
  // when either stored dimension is 0.
  if (!cache) return;
  RECT client = {};
  GetClientRect(window, &client);
  int width = fields_.size.windowWidth, height = fields_.size.windowHeight;
  if (width == 0 || height == 0) {
    width = client.right;
    height = client.bottom;
  }
  BitBlt(cache, 0, 0, width, height, dc, 0, 0, SRCCOPY);
}

}  // namespace tovik
