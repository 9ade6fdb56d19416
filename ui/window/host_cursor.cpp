// The window's own cursor: a shared system cursor by number, or one made from a file or bytes,
// which the window owns. The window's class shows it while no control is under the mouse.
#include "ui/window/host_window.h"

#include "ui/core/cursor_bytes.h"
#include "ui/core/input_helpers.h"
#include "ui/core/window_property.h"

namespace tovik {
namespace {

HCURSOR ClassCursor(HWND window) {
  return reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR));
}

void SetClassCursor(HWND window, HCURSOR cursor) {
  SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

struct NewCursor {
  HCURSOR handle = nullptr;
  bool owned = false;      // made for this window: destroyed when replaced
  bool showNow = false;    // made current at once when the window is under the mouse
};

// The shared installation steps: the class cursor is replaced before the cursor it showed is
// destroyed, so the class never points at a dead handle.
std::int32_t Install(HostWindow& host, const NewCursor& next) {
  if (!next.handle) return 0;
  const HWND window = host.State().binding.hwnd;
  HCURSOR& owned = host.Resources().ownedCursor;
  const HCURSOR previous = owned;
  host.State().input.cursor = next.handle;
  if (host.State().input.hoveredControl == 0) {
    SetClassCursor(window, next.handle);
    if (next.showNow) ::SetCursor(next.handle);
  } else if (previous && previous != next.handle && ClassCursor(window) == previous) {
    // A control without a cursor of its own still shows the window's old one.
    SetClassCursor(window, next.handle);
  }
  owned = next.owned ? next.handle : nullptr;
  if (previous && previous != next.handle) DestroyCursor(previous);
  SetProperty(window, "Ck_YGbzz", reinterpret_cast<INT_PTR>(next.handle));
  return 1;
}

}  // namespace

std::int32_t HostWindow::SetCursor(std::int32_t cursorNumber, const std::optional<Text>& path) {
  if (path) return Install(*this, {LoadCursorFromFileA(path->c_str()), true, false});
  return Install(*this, {StandardCursor(cursorNumber), false, false});
}

std::int32_t HostWindow::SetCursorFromBytes(const Bytes& bytes) {
  if (bytes.empty()) {
    // The class and "Ck_YGbzz" may still show the cursor, so an owned one lives on until it
    // is replaced or the window goes.
    fields_.input.cursor = nullptr;
    return 0;
  }
  if (bytes.size() == 1) return Install(*this, {StandardCursor(bytes[0]), false, true});
  return Install(*this, {CreateCursorFromBytes(bytes), true, true});
}

void HostWindow::ReleaseOwnedCursor() {
  const HCURSOR owned = resources_.ownedCursor;
  if (!owned) return;
  resources_.ownedCursor = nullptr;
  const HWND window = fields_.binding.hwnd;
  // A taken-over window's class may serve other windows that outlive this one.
  if (window && ClassCursor(window) == owned) {
    SetClassCursor(window, LoadCursor(nullptr, IDC_ARROW));
  }
  if (window && Property(window, "Ck_YGbzz") == reinterpret_cast<INT_PTR>(owned)) {
    RemovePropA(window, "Ck_YGbzz");
  }
  if (fields_.input.cursor == owned) fields_.input.cursor = nullptr;
  DestroyCursor(owned);
}

}  // namespace tovik
