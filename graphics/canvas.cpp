/*
 * Manages a Canvas's GDI+ graphics and its binding to a custom-draw routine. A Begin method
 * creates a graphics on a window DC, a given DC or an image and hands it to AttachGraphics, which
 * takes ownership and clears the binding; binding comes after, since BindControl keeps none
 * without a graphics. Drawing goes through FindDrawHandler and CallDrawHandler; EndDrawing
 * notifies the routine, deletes the graphics and releases the window DC.
 */
#include "graphics/canvas.h"

namespace tovik {

HDC GetWindowOrClientDc(HWND window, bool wholeWindow) {
  return wholeWindow ? GetWindowDC(window) : GetDC(window);
}

bool ReleaseWindowDc(HWND window, HDC dc) { return ReleaseDC(window, dc) != 0; }

Canvas::~Canvas() {
  // Ending is the paint routine's job; a canvas dropped while begun only frees what it holds.
  FreeGraphics();
  windowDc_.Release();
}

void Canvas::FreeGraphics() {
  ownedGraphics_.reset();
  retiredGraphics_.clear();
}

bool Canvas::BeginOnWindow(HWND window, const WindowCanvasOptions& options) {
  // Ends any earlier begin first, with its end-of-paint notice; BeginOnDc and BeginOnImage do not.
  EndDrawing();
  windowDc_ = WindowDc(window, GetWindowOrClientDc(window, options.wholeWindow));
  GdiplusPtr<GpGraphics> made;
  lastGdiplusStatus = options.device
                          ? gdip::GdipCreateFromHDC2(windowDc_.get(), options.device, made.Receive())
                          : gdip::GdipCreateFromHDC(windowDc_.get(), made.Receive());
  window_ = window;
  AttachGraphics(made.release());
  // If creation failed, BindControl drops the binding, so window_ is set but nothing is bound.
  if (window) BindControl(windowDc_.get(), window, WindowIndexOf(window), options.item, 0);
  return lastGdiplusStatus == Gdiplus::Ok;
}

bool Canvas::BeginOnDc(HDC dc, const DcCanvasOptions& options) {
  GdiplusPtr<GpGraphics> made;
  lastGdiplusStatus = options.device ? gdip::GdipCreateFromHDC2(dc, options.device, made.Receive())
                                     : gdip::GdipCreateFromHDC(dc, made.Receive());
  AttachGraphics(made.release());
  window_ = options.window;
  if (options.window) {
    BindControl(dc, options.window, WindowIndexOf(options.window), options.item,
                options.bindMode);
  }
  givenDc_ = dc;
  return lastGdiplusStatus == Gdiplus::Ok;
}

bool Canvas::BeginOnImage(GpImage* image) {
  GdiplusPtr<GpGraphics> made;
  lastGdiplusStatus = gdip::GdipGetImageGraphicsContext(image, made.Receive());
  AttachGraphics(made.release());
  return lastGdiplusStatus == Gdiplus::Ok;
}

bool Canvas::EndDrawing() {
  const bool hadGraphics = static_cast<bool>(ownedGraphics_);
  if (hadGraphics) {
    DrawHandler routine = nullptr;
    // Only a bound control (item non-zero) gets the end-of-paint notice, handed the graphics
    // before it is deleted.
    if (window_ && itemIndex_ && FindDrawHandler(registryIndex_, itemIndex_, &routine)) {
      DrawHandlerArgs args;
      args.window = window_;
      args.item = itemIndex_;
      args.graphics = graphics_;
      args.dc = boundDc_;
      args.valueNames = kEndOfPaintText;
      args.op = DrawOp::EndOfPaint;
      routine(args);
    }
    lastGdiplusStatus = gdip::GdipDeleteGraphics(ownedGraphics_.release());
    retiredGraphics_.clear();
    AttachGraphics(nullptr);
  }
  // The window DC is released even without a graphics, so the result says only whether a graphics
  // was deleted with status Ok.
  windowDc_.Release();
  return hadGraphics && lastGdiplusStatus == Gdiplus::Ok;
}

void Canvas::AttachGraphics(GpGraphics* graphics) {
  graphics_ = graphics;
  drawingGraphics_ = graphics;
  SetOwnedGraphics(graphics);
  BindControl(nullptr, nullptr, 0, 0, 0);
}

void Canvas::SetDrawingGraphics(GpGraphics* graphics) {
  drawingGraphics_ = graphics;
  SetOwnedGraphics(graphics);
}

void Canvas::SetOwnedGraphics(GpGraphics* graphics) {
  if (ownedGraphics_.get() == graphics) return;
  if (ownedGraphics_) {
    // An old graphics that is still the current or drawing graphics is parked until EndDrawing;
    // otherwise reset deletes it. From AttachGraphics both pointers already name the new one, so
    // the old one goes at once.
    if (ownedGraphics_.get() == graphics_ || ownedGraphics_.get() == drawingGraphics_) {
      retiredGraphics_.push_back(std::move(ownedGraphics_));
    }
  }
  ownedGraphics_.reset(graphics);
}

void Canvas::BindControl(HDC dc, HWND window, int registryIndex, DrawWord item, int bindMode) {
  // Without a graphics every field is zeroed, so a failed begin is never bound.
  if (!graphics_) {
    dc = nullptr;
    window = nullptr;
    registryIndex = 0;
    item = 0;
    bindMode = 0;
  }
  boundDc_ = dc;
  boundWindow_ = window;
  registryIndex_ = registryIndex;
  itemIndex_ = item;
  bindMode_ = bindMode;
}

int Canvas::ControlVisualState(HWND window, DrawWord item) {
  const CustomDrawRegistry* registry = CurrentCustomDrawRegistry();
  if (!registry) return 0;
  const int r = WindowIndexOf(window);
  // Records and controls are numbered from 1; anything outside gives 0.
  if (r < 1 || r > registry->RecordCount()) return 0;
  if (item < 1 || item > registry->ControlCount(r)) return 0;
  return registry->VisualState(r, static_cast<int>(item));
}

bool Canvas::FindDrawHandler(int registryIndex, DrawWord item, DrawHandler* routine) const {
  *routine = nullptr;
  const CustomDrawRegistry* registry = CurrentCustomDrawRegistry();
  if (!registry || registryIndex < 1 || registryIndex > registry->RecordCount()) return false;
  // The mode comes from the canvas's binding, not the arguments; mode 1 still needs a valid
  // registry index.
  if (bindMode_ == 1) {
    *routine = reinterpret_cast<DrawHandler>(item);
    return item != 0;
  }
  const CustomDrawBinding binding =
      item < 1 || item > registry->ControlCount(registryIndex)
          ? registry->WindowBinding(registryIndex)
          : registry->ControlBinding(registryIndex, static_cast<int>(item));
  if (!binding.routine || binding.timing != 1) return false;
  *routine = binding.routine;
  return true;
}

bool Canvas::CallDrawHandler(HWND window, int registryIndex, DrawWord item, HDC dc,
                             const std::array<DrawWord, 5>& words, DrawOp op) const {
  if (registryIndex < 1) return false;
  DrawHandler routine = nullptr;
  if (!FindDrawHandler(registryIndex, item, &routine)) return false;
  if (!dc) return false;
  DrawHandlerArgs args;
  args.window = window;
  args.item = item;
  args.graphics = graphics_;
  args.dc = dc;
  args.opArg1 = words[0];
  args.opArg2 = words[1];
  args.opArg3 = words[2];
  args.opArg4 = words[3];
  args.opArg5 = words[4];
  args.op = op;
  // Mode 1 routines get only the operation words; mode 0 adds the parameter block and visual
  // state, and a non-zero item beyond the controls keeps the default block.
  if (bindMode_ == 0) {
    const CustomDrawRegistry* registry = CurrentCustomDrawRegistry();
    DrawParameterBlock block;
    if (item == 0) {
      block = registry->WindowBinding(registryIndex).parameters;
    } else if (item >= 1 && item <= registry->ControlCount(registryIndex)) {
      block = registry->ControlBinding(registryIndex, static_cast<int>(item)).parameters;
    }
    args.value1 = block.values[0];
    args.value2 = block.values[1];
    args.value3 = block.values[2];
    args.value4 = block.values[3];
    args.valueNames = block.names;
    args.visualState = ControlVisualState(window, item);
  }
  // A non-zero answer means the routine drew the operation itself.
  return routine(args) != 0;
}

}  // namespace tovik
