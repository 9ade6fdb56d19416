/*
 * Builds and keeps up a layered shadow window for a top-level window. SetDropShadow gets the
 * shadow from CreateDropShadowWindow, which registers the class on first need. It then stores
 * colour and size as properties on the shadow, places and paints it once, and subclasses the
 * owner. From then on the subclass calls UpdateDropShadow on each move, resize and show change.
 * UpdateDropShadow places the shadow s pixels beyond every edge and calls RenderDropShadow, which
 * paints a memory DC through PaintDropShadow and pushes it with UpdateLayeredWindow.
 */
#include "ui/core/drop_shadow.h"
#include "ui/core/window_property.h"

#include <commctrl.h>

#include <algorithm>

#include "assets/asset_names.h"
#include "graphics/gdi_helpers.h"
#include "graphics/gdiplus_session.h"
#include "graphics/memory_image.h"
#include "graphics/win_holders.h"
#include "services/resource_bytes.h"
#include "ui/core/common_controls.h"

namespace tovik {
namespace {

constexpr char kClassName[] = "Morwa.Shadow";
constexpr char kShadowProp[] = "Morwa.WndShadow";
constexpr char kProcProp[] = "Morwa.WndShadow.Proc";
constexpr char kColorProp[] = "Morwa.WndShadow.Color";
constexpr char kSizeProp[] = "Morwa.WndShadow.Size";
// The install and both removals must pass this same id with DropShadowSubclassProc, or
// RemoveWindowSubclass finds nothing to remove.
constexpr UINT_PTR kSubclassId = 0x5348;

// The handle may name a window that is already destroyed, so callers that need a live shadow also
// check IsWindow.
HWND ShadowOf(HWND window) { return reinterpret_cast<HWND>(Property(window, kShadowProp)); }

// The built-in images, decoded on first use and kept for the program's life.
MemoryImage& BuiltInShadowImage(int size) {
  static MemoryImage image5;
  static MemoryImage image10;
  // Any size other than 5 picks the 10-pixel image; PaintDropShadow only asks for 5 or 10.
  MemoryImage& image = size == 5 ? image5 : image10;
  // The load is retried on each call while no image has been decoded.
  if (!image.Image()) image.LoadBytes(ResourceBytes(size == 5 ? asset::kShadow5 : asset::kShadow10));
  return image;
}

// The 1e-7 tolerance makes equal values count as not greater. An 80 x 80 image is therefore not
// above 80 and gets 10-pixel corners.
bool Greater(REAL a, REAL b) { return a - b > 1e-7f; }

}  // namespace

DropShadowGlobals& DropShadowSettings() {
  static DropShadowGlobals globals;
  return globals;
}

int SetDropShadow(HWND window, const DropShadowOptions& options) {
  // These are written before the IsWindow check, so even a call for a dead window changes the ring
  // alpha and radius of every shadow at its next repaint.
  DropShadowSettings().maxAlpha = options.maxAlpha.value_or(100);
  DropShadowSettings().cornerRadius = options.cornerRadius.value_or(4);
  if (!IsWindow(window)) return 0;

  // Only an explicit size below 1 removes the shadow; giving no size means 5.
  if (options.size && *options.size < 1) {
    // The removal tolerates a missing or dead shadow and a missing subclass, so it can run on a
    // window that never had one.
    if (HWND shadow = ShadowOf(window); shadow && IsWindow(shadow)) {
      RemovePropA(shadow, kColorProp);
      RemovePropA(shadow, kSizeProp);
      DestroyWindow(shadow);
    }
    RemovePropA(window, kShadowProp);
    if (Property(window, kProcProp)) {
      // Only this subclass goes: one installed after it stays in place.
      comctl::RemoveWindowSubclass(window, &DropShadowSubclassProc, kSubclassId);
      RemovePropA(window, kProcProp);
    }
    return 0;
  }

  // A live shadow is reused, so calling again only replaces its colour and size.
  HWND shadow = CreateDropShadowWindow(window);
  if (!shadow) return 0;
  // A missing colour is stored as 0 (black), which selects the built-in images for sizes 5 and 10.
  SetProperty(shadow, kColorProp, static_cast<INT_PTR>(options.color.value_or(0)));
  SetProperty(shadow, kSizeProp, options.size.value_or(5));
  UpdateDropShadow(window);
  // The subclass mark prevents a second install. It is set only when SetWindowSubclass succeeds,
  // so without that function the shadow is placed once but never follows the window.
  if (!Property(window, kProcProp) &&
      comctl::SetWindowSubclass(window, &DropShadowSubclassProc, kSubclassId, 0)) {
    SetProperty(window, kProcProp, reinterpret_cast<INT_PTR>(&DropShadowSubclassProc));
  }
  return 1;
}

HWND CreateDropShadowWindow(HWND window) {
  if (HWND shadow = ShadowOf(window); shadow && IsWindow(shadow)) return shadow;
  if (!RegisterDropShadowClass(kClassName)) return nullptr;
  // The owner is passed as the parent of this popup, so the system keeps the shadow above its
  // owner and destroys it with the owner. WS_EX_TRANSPARENT on a layered window lets clicks pass
  // through, and WS_EX_NOACTIVATE keeps activation away. The size stays zero until
  // UpdateDropShadow places it.
  HWND shadow = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, kClassName,
                                "", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 0, 0, window,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!shadow) return nullptr;
  SetProperty(window, kShadowProp, reinterpret_cast<INT_PTR>(shadow));
  return shadow;
}

int RegisterDropShadowClass(const char* name) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSEXA info = {};
  info.cbSize = sizeof info;
  // The function returns 1 when the class already exists in this module, so registration happens
  // once per process.
  if (GetClassInfoExA(module, name, &info)) return 1;
  info = {};
  info.cbSize = sizeof info;
  info.hInstance = module;
  info.lpszClassName = name;
  info.lpfnWndProc = &DropShadowClassProc;
  return RegisterClassExA(&info) ? 1 : 0;
}

void UpdateDropShadow(HWND window, std::optional<int> visible) {
  HWND shadow = ShadowOf(window);
  if (!shadow) return;
  // WM_SHOWWINDOW arrives before the window's visibility changes, so that message passes its
  // wParam instead of relying on IsWindowVisible.
  const bool shown = visible ? *visible != 0 : IsWindowVisible(window) != 0;
  // Maximised and minimised windows get no shadow.
  if (!shown || IsZoomed(window) || IsIconic(window)) {
    ShowWindow(shadow, SW_HIDE);
    return;
  }
  // SW_SHOWNA shows the shadow without activating it.
  if (!IsWindowVisible(shadow)) ShowWindow(shadow, SW_SHOWNA);
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // When the owner has no width or height, the shadow is left shown at its old place and size.
  if (width == 0 || height == 0) return;
  const int s = static_cast<int>(Property(shadow, kSizeProp));
  // For example, a 300 x 200 window at (100, 100) with size 5 gives a 310 x 210 shadow at (95,
  // 95).
  SetWindowPos(shadow, nullptr, rect.left - s, rect.top - s, width + 2 * s, height + 2 * s,
               SWP_NOZORDER | SWP_NOACTIVATE);
  RenderDropShadow(window, width + 2 * s, height + 2 * s);
}

void RenderDropShadow(HWND window, int width, int height) {
  HWND shadow = ShadowOf(window);
  if (!shadow) return;
  // A width or height of 0 means the shadow window's current size, as set earlier by
  // UpdateDropShadow.
  if (width == 0 || height == 0) {
    RECT rect = {};
    GetWindowRect(shadow, &rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    if (width == 0 || height == 0) return;
  }
  WindowDc screen(shadow, GetDC(shadow));
  MemoryDc image = CreateMemoryDc(RECT{0, 0, width, height});
  PaintDropShadow(shadow, image.Get(), width, height);
  SIZE size = {width, height};
  POINT from = {0, 0};
  // AC_SRC_ALPHA with a constant alpha of 255 makes the per-pixel alphas painted into the DIB
  // decide the shadow's opacity.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(shadow, screen.get(), nullptr, &size, image.Get(), &from, 0, &blend,
                      ULW_ALPHA);
}

void PaintDropShadow(HWND shadow, HDC dc, int width, int height) {
  if (!EnsureGdiplus()) return;
  const COLORREF colour = static_cast<COLORREF>(Property(shadow, kColorProp));
  const int s = static_cast<int>(Property(shadow, kSizeProp));
  if (s < 1) return;
  // The step is an integer. maxAlpha 100 with size 5 gives 20, so the rings run 20 to 100. Size 3
  // gives 33, and the rings top out at 99.
  const int step = static_cast<int>(static_cast<double>(DropShadowSettings().maxAlpha) / s);
  GdiplusPtr<GpGraphics> graphics;
  gdip::GdipCreateFromHDC(dc, graphics.Receive());
  if (!graphics) return;

  // The built-in images are used only for exactly 5 or 10 with colour 0, so a black shadow of
  // those sizes always gets an image.
  if ((s == 5 || s == 10) && colour == 0) {
    MemoryImage& image = BuiltInShadowImage(s);
    // If the image failed to decode, nothing is drawn, and the rings are not used in its place.
    if (image.Image()) {
      DrawNineSliceImage(graphics.get(), image.Image(), 0, 0, static_cast<REAL>(width),
                         static_cast<REAL>(height));
    }
    return;
  }

  // Everything but the window's own area.
  GdiObject<HRGN> inner(CreateRectRgn(s, s, width - s, height - s));
  GdiplusPtr<GpRegion> region;
  gdip::GdipCreateRegionHrgn(inner.get(), region.Receive());
  // XOR of the inner rectangle with the default unlimited clip leaves only the frame around it, so
  // the rings never paint over the window's own area.
  gdip::GdipSetClipRegion(graphics.get(), region.get(), Gdiplus::CombineModeXor);
  gdip::GdipSetSmoothingMode(graphics.get(), Gdiplus::SmoothingModeAntiAlias);
  gdip::GdipSetCompositingQuality(graphics.get(), Gdiplus::CompositingQualityDefault);
  // Ring i is a one-pixel rounded outline inset by i - 1 pixels, with alpha step * i rising
  // inward. For a 310 x 210 shadow with s = 5, ring 1 is at 0 with width 309, and ring 5 is at 4
  // with width 301.
  for (int i = 1; i <= s; ++i) {
    GdiplusPtr<GpPen> pen;
    gdip::GdipCreatePen1(ColorRefToArgb(colour, step * i), 1, Gdiplus::UnitPixel, pen.Receive());
    GdiplusPtr<GpPath> path =
        NewRoundRectPath(static_cast<REAL>(i - 1), static_cast<REAL>(i - 1),
                         static_cast<REAL>(width - 2 * i + 1), static_cast<REAL>(height - 2 * i + 1),
                         DropShadowSettings().cornerRadius);
    gdip::GdipDrawPath(graphics.get(), pen.get(), path.get());
  }
  gdip::GdipResetClip(graphics.get());
}

void DrawNineSliceImage(GpGraphics* graphics, GpImage* image, int x, int y, REAL width,
                        REAL height, const std::optional<RECT>& margins) {
  UINT iw = 0, ih = 0;
  gdip::GdipGetImageWidth(image, &iw);
  gdip::GdipGetImageHeight(image, &ih);
  const int imageWidth = static_cast<int>(iw), imageHeight = static_cast<int>(ih);
  RECT m = {};
  if (margins) {
    m = *margins;
  } else {
    const REAL w = static_cast<REAL>(iw), h = static_cast<REAL>(ih);
    // Corners are 20 pixels for images wider and taller than 80, 10 for images above 50, and 5
    // otherwise.
    const int c = Greater(w, 80) && Greater(h, 80) ? 20 : Greater(w, 50) && Greater(h, 50) ? 10 : 5;
    m = RECT{c, c, imageWidth - c, imageHeight - c};
  }
  const int sourceColumns[3] = {m.left, static_cast<int>(m.right - m.left), imageWidth - m.right};
  const int sourceRows[3] = {m.top, static_cast<int>(m.bottom - m.top), imageHeight - m.bottom};
  const int sourceX[3] = {0, m.left, m.right};
  const int sourceY[3] = {0, m.top, m.bottom};
  // The middle column and row take what the destination leaves after the unscaled corners. For
  // example, an image 60 wide with margins left 10 and right 50, drawn 310 wide, gives a middle of
  // 310 - 10 - 10 = 290.
  const int middleWidth = static_cast<int>(width - m.left - (imageWidth - m.right));
  const int middleHeight = static_cast<int>(height - m.top - (imageHeight - m.bottom));
  const int columns[3] = {sourceColumns[0], middleWidth, sourceColumns[2]};
  const int rows[3] = {sourceRows[0], middleHeight, sourceRows[2]};
  const REAL destinationX[3] = {static_cast<REAL>(x), static_cast<REAL>(x + m.left),
                                x + width - (imageWidth - m.right)};
  const REAL destinationY[3] = {static_cast<REAL>(y), static_cast<REAL>(y + m.top),
                                y + height - (imageHeight - m.bottom)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      gdip::GdipDrawImageRectRect(
          graphics, image, destinationX[column], destinationY[row],
          static_cast<REAL>(columns[column]), static_cast<REAL>(rows[row]),
          static_cast<REAL>(sourceX[column]), static_cast<REAL>(sourceY[row]),
          static_cast<REAL>(sourceColumns[column]), static_cast<REAL>(sourceRows[row]),
          Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
    }
  }
}

// COLORREF keeps red in the low byte and blue in the third, while ARGB wants blue lowest, so the
// two swap. RGB(0x11, 0x22, 0x33) is 0x00332211 and becomes 0xAA112233 with alpha 0xAA.
ARGB ColorRefToArgb(COLORREF colour, int alpha) {
  return (static_cast<ARGB>(alpha & 0xFF) << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) |
         ((colour >> 16) & 0xFF);
}

GdiplusPtr<GpPath> NewRoundRectPath(REAL x, REAL y, REAL width, REAL height, int radius) {
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  if (!path) return path;
  if (radius <= 0) {
    gdip::GdipAddPathRectangle(path.get(), x, y, width, height);
    return path;
  }
  // The diameter is twice the radius clamped to 1..100. The four quarter arcs go clockwise from
  // top-left, and closing the figure adds the straight edges.
  const REAL d = static_cast<REAL>(2 * std::min(std::max(radius, 1), 100));
  gdip::GdipAddPathArc(path.get(), x, y, d, d, 180, 90);
  gdip::GdipAddPathArc(path.get(), x + width - d, y, d, d, 270, 90);
  gdip::GdipAddPathArc(path.get(), x + width - d, y + height - d, d, d, 0, 90);
  gdip::GdipAddPathArc(path.get(), x, y + height - d, d, d, 90, 90);
  gdip::GdipClosePathFigure(path.get());
  return path;
}

LRESULT CALLBACK DropShadowSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR) {
  return DropShadowOwnerProc(window, message, wParam, lParam);
}

LRESULT DropShadowOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The previous procedure runs first, so the shadow is updated after the window has handled its
  // own move or size.
  const LRESULT result = CallPreviousShadowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_MOVE:
    case WM_SIZE: UpdateDropShadow(window); break;
    case WM_SHOWWINDOW: UpdateDropShadow(window, static_cast<int>(wParam)); break;
    case WM_NCDESTROY:
      // The system destroys the owned shadow; the window's own entries go with it.
      comctl::RemoveWindowSubclass(window, &DropShadowSubclassProc, kSubclassId);
      RemovePropA(window, kShadowProp);
      RemovePropA(window, kProcProp);
      break;
    default: break;
  }
  return result;
}

LRESULT CallPreviousShadowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // DefSubclassProc only applies inside a subclass chain, so without the mark the message goes to
  // DefWindowProcA.
  if (!Property(window, kProcProp)) return DefWindowProcA(window, message, wParam, lParam);
  return comctl::DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK DropShadowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DropShadowDefProc(window, message, wParam, lParam);
}

// The shadow handles no messages itself; its image reaches the screen only through
// UpdateLayeredWindow.
LRESULT DropShadowDefProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace tovik
