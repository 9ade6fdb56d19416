/*
 * Looks up four comctl32 entry points once, on the first call to any wrapper, and forwards each
 * wrapper's arguments to the pointer found. The lookup runs in a function-local static
 * initializer, so threads racing on a first call share one load. The library object is
 * deliberately not freed, so the pointers stay valid until exit. A name that is not found leaves
 * its pointer null, and that wrapper then returns FALSE or 0 without calling anything.
 */
#include "ui/core/common_controls.h"

#include "services/system_library.h"

namespace tovik::comctl {
namespace {

// There is one pointer per wrapper, each starting null and staying null when Find returns nothing
// for its name.
struct Functions {
  BOOL(WINAPI* initCommonControlsEx)(const INITCOMMONCONTROLSEX*) = nullptr;
  BOOL(WINAPI* setWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR) = nullptr;
  BOOL(WINAPI* removeWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR) = nullptr;
  LRESULT(WINAPI* defSubclassProc)(HWND, UINT, WPARAM, LPARAM) = nullptr;
};

const Functions& Loaded() {
  static const Functions functions = [] {
    // Never freed: see the header.
    const SystemLibrary* const library = new SystemLibrary(L"comctl32.dll");
    Functions found;
    found.initCommonControlsEx =
        library->Find<decltype(found.initCommonControlsEx)>("InitCommonControlsEx");
    found.setWindowSubclass = library->Find<decltype(found.setWindowSubclass)>("SetWindowSubclass");
    found.removeWindowSubclass =
        library->Find<decltype(found.removeWindowSubclass)>("RemoveWindowSubclass");
    found.defSubclassProc = library->Find<decltype(found.defSubclassProc)>("DefSubclassProc");
    return found;
  }();
  return functions;
}

}  // namespace

// The reference is turned into an address here, so a caller cannot pass the system a null
// structure.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX& init) {
  const auto function = Loaded().initCommonControlsEx;
  return function ? function(&init) : FALSE;
}

BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
  const auto function = Loaded().setWindowSubclass;
  return function ? function(window, procedure, id, data) : FALSE;
}

BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
  const auto function = Loaded().removeWindowSubclass;
  return function ? function(window, procedure, id) : FALSE;
}

LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto function = Loaded().defSubclassProc;
  return function ? function(window, message, wParam, lParam) : 0;
}

}  // namespace tovik::comctl
