// Library start-up and the module globals the drawing and control code share.
//
// The program entry builds its global objects, runs InitModuleGlobals, registers the exit
// routine (which ends with FreeModuleGlobals), then InitUiLibrary, then its start routine.
// Everything here runs on the UI thread.
#pragma once

#include <windows.h>

#include <vector>

#include "graphics/image_list.h"
#include "services/array.h"
#include "services/bytes.h"
#include "ui/core/fontspec.h"

namespace tovik {

class ImageHolder;

// The library's built-in images, PNG bytes copied from the program's resources at start-up.
struct BuiltInImages {
  Bytes dropArrowImage;
  Bytes checkGlyphImage;
  Bytes pointerArrowImage;
  Bytes radioMarkImage;
  Bytes checkMarkImage;
  Bytes scrollArrowImage;
  Bytes progressGlowImage1;
  Bytes progressGlowImage2;
  Bytes progressGlowImage3;
  Bytes captionStripStyle0;
  Bytes captionStripStyle1;
  Bytes tvLightImage;
};

struct UiLibraryGlobals {
  int gdiPlusStarted = 0;
  HICON libraryIcon = nullptr;       // 16 x 16, the icon of the library's window classes
  HCURSOR sizeWeCursor = nullptr;
  Array<UINT> routedMessageList;     // nothing in this program adds to it
  Text defaultFontName;
  FontSpec defaultFontSpec;
  Text paintDoneText;
  int popupMenuOpen = 0;             // 1 while a popup menu is shown; the menus set it
  BuiltInImages images;
  // Owned by InitModuleGlobals / FreeModuleGlobals; the strip joiner's images are in
  // StripImageHolders().
  RECT leftMoveRect{}, topMoveRect{}, rectReplyBuffer{}, moveRect{}, childPlacedRect{};
  ImageList checkMarkStrip;          // check boxes' default strip: empty, colour key 0
};

UiLibraryGlobals& LibraryGlobals();
// Working images of the strip joiner.
std::vector<ImageHolder>& StripImageHolders();

// 1 when GDI+ runs (started now or before), 0 when it could not be started.
int StartGdiPlus();

// Registers a class with the library's look (CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, library
// icon, arrow, COLOR_BTNFACE + 1). When the name is taken, retries once with the procedure's
// address in decimal appended. `registeredName` gets the name that was registered.
int RegisterWindowClass(const Text& className, WNDPROC procedure, Text* registeredName = nullptr);

// 1 when the screen DC enumerates a font of the face. With an empty face, `faceUtf16` (UTF-16
// bytes, zero-terminated or not) names it.
int IsFontInstalled(const Text& face, const Bytes& faceUtf16 = {});

void InitModuleGlobals();
void FreeModuleGlobals();
// The start-up sequence; returns 0.
int InitUiLibrary();

// The procedure of the "FCckyy" shadow window class. Its drawing and following come with the
// shadow windows; until then it does default processing.
LRESULT CALLBACK ShadowWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tovik
