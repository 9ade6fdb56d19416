/*
 * Runs a shadow window that follows an owner window. CreateShadowWindow makes or reuses the shadow
 * and links the two through window properties; the window procedure repaints on each resize and
 * clears the links on destroy. SyncShadowWindow keeps the shadow's visibility and rectangle
 * matched to the owner. Painting goes ComposeShadowImage, then PaintShadowWindow, then
 * PresentLayeredWindow, and each function reads its state back from the properties on every call.
 */
#include "ui/core/host_shadow_window.h"
#include "ui/core/window_property.h"

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "graphics/gdiplus_holders.h"

namespace tovik {
namespace {

constexpr char kShadowProp[] = "Yyck_yyWxck";
constexpr char kOwnerProp[] = "Yyck_yyfck";
constexpr char kWidthProp[] = "Yyck_yykd";
constexpr char kRadiusProp[] = "Yyck_yyysd";
constexpr char kSkinProp[] = "Yyck_txbkzz";

// Returns 0 before CreateShadowWindow links the shadow, and again once WM_DESTROY clears the link.
HWND OwnerOf(HWND shadow) { return reinterpret_cast<HWND>(Property(shadow, kOwnerProp)); }
// The owner's painter, while the owner window exists.
SkinPainter* SkinOf(HWND shadow) {
  HWND owner = OwnerOf(shadow);
  if (!owner || !IsWindow(owner)) return nullptr;
  return reinterpret_cast<SkinPainter*>(Property(shadow, kSkinProp));
}

// Width and radius are copied as numbers, so later changes to the painter reach the shadow only
// through another Create or Update call.
void SetSkinProperties(HWND shadow, SkinPainter* skin) {
  SetProperty(shadow, kWidthProp, skin->BorderWidth());
  SetProperty(shadow, kRadiusProp, skin->Radius());
  SetProperty(shadow, kSkinProp, reinterpret_cast<INT_PTR>(skin));
}

}  // namespace

LRESULT CALLBACK ShadowWindowProc(HWND shadow, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      PlaceShadowWindow(shadow);
      PaintShadowWindow(shadow);
      break;
    case WM_SIZE:
      if (SkinPainter* skin = SkinOf(shadow); skin && skin->IsSet() == 1) {
        const int s = static_cast<int>(Property(shadow, kWidthProp));
        // Sizes arrive as signed words. With s 10 and a 320 x 220 shadow, the normal state's
        // target is 300 x 200, which matches an owner grown by s on each side.
        const int w = static_cast<short>(LOWORD(lParam));
        const int h = static_cast<short>(HIWORD(lParam));
        skin->StateTarget(static_cast<int>(SkinState::Normal),
                          RectF(0, 0, static_cast<REAL>(w - 2 * s), static_cast<REAL>(h - 2 * s)));
      }
      PaintShadowWindow(shadow);
      break;
    case WM_DESTROY:
      // These are zeroed so that SkinOf and OwnerOf answer nothing for any message the dying
      // window still receives.
      SetProperty(shadow, kSkinProp, 0);
      SetProperty(shadow, kOwnerProp, 0);
      break;
    case WM_NCDESTROY:
      // The entries go with the window (they were left at 0 above).
      for (const char* name : {kOwnerProp, kWidthProp, kRadiusProp, kSkinProp}) {
        RemovePropA(shadow, name);
      }
      break;
    default: break;
  }
  return DefWindowProcA(shadow, message, wParam, lParam);
}

HWND CreateShadowWindow(HWND owner, SkinPainter* skin, int visible) {
  HWND shadow = reinterpret_cast<HWND>(Property(owner, kShadowProp));
  // An unset painter changes nothing, not even the properties of an existing shadow.
  if (!skin || skin->IsSet() != 1) return shadow;
  if (!shadow || !IsWindow(shadow)) {
    // Disabled, click-through and layered, the shadow takes no input. Passing the owner makes it
    // an owned popup that is destroyed with its owner.
    const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU |
                        WS_DISABLED | (visible == 1 ? WS_VISIBLE : 0);
    shadow = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, "FCckyy", "",
                             style, 0, 0, 100, 100, owner, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    if (!shadow) return nullptr;
  }
  // A reused shadow goes through the same three steps, which refreshes the links and the painter's
  // width, radius and address.
  SetProperty(owner, kShadowProp, reinterpret_cast<INT_PTR>(shadow));
  SetProperty(shadow, kOwnerProp, reinterpret_cast<INT_PTR>(owner));
  SetSkinProperties(shadow, skin);
  return shadow;
}

void UpdateShadowWindow(HWND owner, SkinPainter* skin, int repaint) {
  HWND shadow = reinterpret_cast<HWND>(Property(owner, kShadowProp));
  if (!shadow || !IsWindow(shadow) || !skin) return;
  SetSkinProperties(shadow, skin);
  if (repaint == 1) PaintShadowWindow(shadow);
}

void PlaceShadowWindow(HWND shadow) {
  const int s = static_cast<int>(Property(shadow, kWidthProp));
  RECT rect = {};
  // Without an owner the rect stays zero. Because of SWP_NOSIZE only the position applies: an
  // owner at (100, 50) with s 10 puts the shadow at (90, 40).
  if (HWND owner = OwnerOf(shadow)) GetWindowRect(owner, &rect);
  SetWindowPos(shadow, HWND_BOTTOM, rect.left - s, rect.top - s,
               rect.right - rect.left + 2 * s, rect.bottom - rect.top + 2 * s, SWP_NOSIZE);
}

MemoryDc ComposeShadowImage(HWND shadow) {
  const int s = static_cast<int>(Property(shadow, kWidthProp));
  const int r = static_cast<int>(Property(shadow, kRadiusProp));
  HWND owner = OwnerOf(shadow);
  SkinPainter* skin = SkinOf(shadow);
  RECT ownerClient = {}, client = {};
  if (owner) GetClientRect(owner, &ownerClient);
  GetClientRect(shadow, &client);
  MemoryDc image = CreateMemoryDc(client);
  Canvas canvas;
  canvas.BeginOnDc(image.Get());

  // Everything but the owner's client area may be painted.
  GdiplusPtr<GpPath> cutOut;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, cutOut.Receive());
  const REAL x = static_cast<REAL>(s), y = static_cast<REAL>(s);
  // The cut-out is the owner's client size placed s pixels in. With s 10 and a 300 x 200 client it
  // is (10, 10, 300, 200), and it is rounded when the radius is at least 1.
  const REAL w = static_cast<REAL>(ownerClient.right), h = static_cast<REAL>(ownerClient.bottom);
  if (r < 1) {
    gdip::GdipAddPathRectangle(cutOut.get(), x, y, w, h);
  } else {
    AddRoundedRectPath(cutOut.get(), x, y, w, h, static_cast<float>(r));
  }
  if (canvas.Graphics()) {
    // Excluding the cut-out leaves only the margin ring for the painter to draw on.
    gdip::GdipSetClipPath(canvas.Graphics(), cutOut.get(), Gdiplus::CombineModeExclude);
  }
  const bool painted = skin && skin->IsSet() == 1;
  if (painted) {
    skin->SetBounds(0, 0, client.right, client.bottom);
    skin->DrawNormal(canvas);
  }
  cutOut.reset();
  // Drawing is ended before returning so that the DC holds the finished image. Without a painter
  // the DC is dropped, and the caller presents nothing.
  canvas.EndDrawing();
  if (!painted) image.Reset();
  return image;
}

void PaintShadowWindow(HWND shadow) {
  // Without a painter the shadow keeps its last image.
  if (MemoryDc image = ComposeShadowImage(shadow)) PresentLayeredWindow(shadow, image.Get());
}

void SyncShadowWindow(HWND owner, std::optional<int> showMode) {
  HWND shadow = reinterpret_cast<HWND>(Property(owner, kShadowProp));
  if (!shadow || !IsWindow(shadow)) return;
  const bool ownerVisible = IsWindowVisible(owner) != 0;
  // A std::optional compared with 1 or 0 is false when it is empty, and any other mode, such as 2,
  // does nothing.
  if (showMode == 1) {
    ShowWindow(shadow, ownerVisible ? SW_SHOWNA : SW_HIDE);
  } else if (showMode == 0) {
    if (!ownerVisible) {
      ShowWindow(shadow, SW_HIDE);
    } else if (!IsWindowVisible(shadow)) {
      ShowWindow(shadow, SW_SHOWNA);
    }
  } else if (!showMode) {
    const int s = static_cast<int>(Property(shadow, kWidthProp));
    RECT rect = {};
    GetWindowRect(owner, &rect);
    // Here both position and size follow the owner: an owner at (100, 50)-(400, 250) with s 10
    // gives a shadow at (90, 40) sized 320 x 220.
    MoveWindow(shadow, rect.left - s, rect.top - s, rect.right - rect.left + 2 * s,
               rect.bottom - rect.top + 2 * s, FALSE);
  }
}

}  // namespace tovik
