/*
 * Steps for taking over a window made elsewhere: recognising windows the library already tags,
 * storing and edge-fading a background picture, claiming a registry record, and swapping in that
 * record's window procedure. TakeRecordForWindow must run before SubclassTakenWindow, which reads
 * the procedure stub from the record at the index it returned.
 */
#include "ui/window/take_over_steps.h"

#include <shellapi.h>

#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/render/window_creation_helpers.h"
#include "ui/window/window_image_helpers.h"

namespace tovik {

bool IsKnownWindow(HWND window) {
  return Property(window, "Hw_lbID") > 0 || Property(window, "Fc_lbID") > 0;
}

void StoreBackgroundPicture(HostBackground& back, const Bytes& image, std::int32_t placement) {
  back.backgroundImage = image;
  // The nine-grid flag and the placement are reset first, so an empty picture leaves both at 0.
  back.backgroundIsNineGrid = 0;
  back.backgroundPlacement = 0;
  if (image.empty()) return;
  back.backgroundIsNineGrid = HasNineGridGuides(image);
  if (back.backgroundIsNineGrid) back.backgroundSkin.SetNineGridMode(image);
  back.backgroundPlacement = placement;
}

void FadeBackgroundPictureEdges(HostBackground& back, int rightEdge) {
  if (back.backgroundImage.empty() || back.backgroundIsNineGrid ||
      (back.backgroundPlacement != 0 && back.backgroundPlacement != 1)) {
    return;
  }
  // This is a copy because SampleImageColor takes the bytes by non-const reference.
  Bytes image = back.backgroundImage;
  const COLORREF color = SampleImageColor(image);
  back.backgroundColor = static_cast<std::int32_t>(color);
  back.backgroundAlpha = 255;
  // The size is left at its default, so the fade covers 30 % of the picture's width.
  back.backgroundImage = FadeImageEdges(image, {.color = color, .rightEdge = rightEdge});
}

int TakeRecordForWindow(HostWindow& host, HWND window) {
  WindowRegistry& registry = WindowRegistry::Instance();
  const int index = registry.Take(&host);
  registry.PrepareForNewWindow(index);
  WindowRecord& record = registry[index];
  SetRegistryIndex(window, index);
  // This 1 is what later tells TakeZoomBounceSource to compose the window image.
  SetProperty(window, "CK_Fcck", 1);
  SetProperty(window, "Ck_YGbzz", static_cast<INT_PTR>(GetClassLongPtrA(window, GCLP_HCURSOR)));
  record.hwnd = window;
  record.windowProcThunk = MakeWindowProcedure(host);
  host.State().binding.registryIndex = index;
  host.SetControlIndex(0);
  return index;
}

void SubclassTakenWindow(HostWindow& host, HWND window, int index) {
  const LONG_PTR stub =
      reinterpret_cast<LONG_PTR>(WindowRegistry::Instance()[index].windowProcThunk.Address());
  // The value returned is the procedure that was replaced, which unconsumed messages fall back to.
  const LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, stub);
  host.State().binding.baseWindowProc = reinterpret_cast<WNDPROC>(previous);
  SetProperty(window, "Fc_hProc", previous);
}

void AcceptDroppedFiles(HWND window) {
  DragAcceptFiles(window, TRUE);
  AllowDropMessages();
}

}  // namespace tovik
