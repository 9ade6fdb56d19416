/*
 * Starts the UI library and holds its module-wide state in one function-local UiLibraryGlobals and
 * a vector of strip image holders. InitUiLibrary starts GDI+, installs the registry draw lookup,
 * loads the library icon and a cursor, copies the built-in images, registers the shadow window
 * class and picks the default font. RegisterWindowClass reads the icon from the globals, so the
 * icon must be loaded before any class is registered. InitModuleGlobals and FreeModuleGlobals
 * reset the shared rectangles and the check-mark strip at the program's start and end.
 */
#include "ui/core/library_startup.h"

#include <string>

#include "graphics/gdiplus_session.h"
#include "graphics/image_holder.h"
#include "assets/asset_names.h"
#include "services/encoding.h"
#include "services/resource_bytes.h"
#include "ui/core/registry_draw_lookup.h"
#include "ui/core/host_shadow_window.h"
#include "ui/core/message_loop.h"

namespace tovik {
namespace {

int CALLBACK StopFontEnum(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<int*>(found) = 1;
  // Returning 0 stops EnumFontsW, so the callback runs at most once and the flag only records that
  // some font matched.
  return 0;  // the first font is enough
}

void CopyBuiltInImages(BuiltInImages& images) {
  images.dropArrowImage = ResourceBytes(asset::kDropArrow);
  images.checkGlyphImage = ResourceBytes(asset::kCheckGlyph);
  images.pointerArrowImage = ResourceBytes(asset::kPointerArrow);
  images.radioMarkImage = ResourceBytes(asset::kRadioMark);
  images.checkMarkImage = ResourceBytes(asset::kCheckMark);
  images.scrollArrowImage = ResourceBytes(asset::kScrollArrow);
  images.progressGlowImage1 = ResourceBytes(asset::kProgressGlowSmall);
  images.progressGlowImage2 = ResourceBytes(asset::kProgressGlowWide);
  images.progressGlowImage3 = ResourceBytes(asset::kProgressGlowCyan);
  images.captionStripStyle0 = ResourceBytes(asset::kCaptionStripStyle0);
  images.captionStripStyle1 = ResourceBytes(asset::kCaptionStripStyle1);
  images.tvLightImage = ResourceBytes(asset::kTvLightBar);
}

Text DefaultFaceName() {
  // The first installed of the first two face names wins; the third is the fallback and is never
  // checked.
  if (IsFontInstalled("微软雅黑")) return "微软雅黑";
  if (IsFontInstalled("黑体")) return "黑体";
  return "宋体";
}

}  // namespace

UiLibraryGlobals& LibraryGlobals() {
  // A function-local static is built on first use, so callers may reach the globals even before
  // InitUiLibrary runs.
  static UiLibraryGlobals globals;
  return globals;
}

std::vector<ImageHolder>& StripImageHolders() {
  static std::vector<ImageHolder> holders;
  return holders;
}

int StartGdiPlus() {
  UiLibraryGlobals& globals = LibraryGlobals();
  // Only a success is remembered, so after a failed start each later call tries again.
  if (!globals.gdiPlusStarted) globals.gdiPlusStarted = EnsureGdiplus() ? 1 : 0;
  return globals.gdiPlusStarted;
}

int RegisterWindowClass(const Text& className, WNDPROC procedure, Text* registeredName) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = LibraryGlobals().libraryIcon;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszMenuName = "";
  // The name must stay alive through RegisterClassExA, which reads it from lpszClassName.
  Text name = className;
  windowClass.lpszClassName = name.c_str();
  int result = 0;
  if (RegisterClassExA(&windowClass)) {
    result = 1;
  } else {
    // The retry appends the procedure's address in decimal: "Frame" at 4198400 becomes
    // "Frame4198400". If that fails too, the result is 0 and registeredName gets the plain name.
    const Text longer =
        className + std::to_string(reinterpret_cast<std::uintptr_t>(procedure));
    windowClass.lpszClassName = longer.c_str();
    if (RegisterClassExA(&windowClass)) {
      name = longer;
      result = 1;
    }
  }
  if (registeredName) *registeredName = name;
  return result;
}

int IsFontInstalled(const Text& face, const Bytes& faceUtf16) {
  std::wstring name;
  if (!face.empty()) {
    name = ToWide(face);
  } else {
    for (std::size_t i = 0; i + 1 < faceUtf16.size(); i += 2) {
      // Bytes pair up low byte first, so 41 00 42 00 00 00 reads as "AB"; an odd last byte is
      // ignored.
      const wchar_t unit = static_cast<wchar_t>(faceUtf16[i] | (faceUtf16[i + 1] << 8));
      if (unit == 0) break;
      name.push_back(unit);
    }
  }
  // An empty name counts as not installed, without asking GDI.
  if (name.empty()) return 0;
  HDC screen = GetDC(nullptr);
  int found = 0;
  EnumFontsW(screen, name.c_str(), &StopFontEnum, reinterpret_cast<LPARAM>(&found));
  ReleaseDC(nullptr, screen);
  return found;
}

void InitModuleGlobals() {
  UiLibraryGlobals& globals = LibraryGlobals();
  StripImageHolders().clear();
  globals.leftMoveRect = globals.topMoveRect = globals.rectReplyBuffer = RECT{};
  globals.moveRect = globals.childPlacedRect = RECT{};
  // Init keys the strip with colour 0, while Free only clears it.
  globals.checkMarkStrip.ResetWithKey(0);
}

void FreeModuleGlobals() {
  UiLibraryGlobals& globals = LibraryGlobals();
  StripImageHolders().clear();
  globals.leftMoveRect = globals.topMoveRect = globals.rectReplyBuffer = RECT{};
  globals.moveRect = globals.childPlacedRect = RECT{};
  globals.checkMarkStrip.Clear();
}

int InitUiLibrary() {
  UiLibraryGlobals& globals = LibraryGlobals();
  // The result is not checked: start-up goes on without GDI+, and StartGdiPlus tries again on its
  // next call.
  StartGdiPlus();
  InstallRegistryDrawLookup();
  globals.routedMessageList.Clear();
  HINSTANCE module = GetModuleHandleA(nullptr);
  globals.libraryIcon = static_cast<HICON>(
      LoadImageA(module, MAKEINTRESOURCEA(129), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  if (!globals.libraryIcon) {
    globals.libraryIcon = static_cast<HICON>(
        LoadImageA(module, "DEFAULT_ICON", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  }
  globals.sizeWeCursor = LoadCursorA(nullptr, IDC_SIZEWE);
  CopyBuiltInImages(globals.images);
  // Comes after the icon is loaded, so the class gets it; the registered name is not kept, so a
  // retried name is not recorded.
  RegisterWindowClass("FCckyy", &ShadowWindowClassProc);
  // Cleared so that a quit request set before start-up cannot end the first until-last-window
  // loop.
  registryQuitFlag = 0;
  // Depends on IsFontInstalled, which enumerates fonts on the screen DC.
  globals.defaultFontName = DefaultFaceName();
  globals.defaultFontSpec = FontSpec{.name = globals.defaultFontName,
                                     .size = 12,
                                     .style = 0,
                                     .color = 0,
                                     .glow = 0,
                                     .glowColor = 0xFFFFFF,
                                     .glowRadius = 4};
  globals.paintDoneText = "绘画完毕";
  return 0;
}

LRESULT CALLBACK ShadowWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ShadowWindowProc(window, message, wParam, lParam);
}

}  // namespace tovik
