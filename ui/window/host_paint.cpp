// Painting: the first paint, later paints, the library's present request and the background
// cross-fade driven by timer 768.
#include "ui/core/control_message.h"
#include "ui/core/window_property.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/render/host_present.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Timer id under which StartBackgroundFade schedules the cross-fade ticks.
constexpr UINT_PTR kBackgroundFadeTimer = 768;
// StartBackgroundFade stores this as the alpha of the first fade frame, both in fadeAlpha and in
// "Fc_Jbtmd".
constexpr std::int32_t kFadeStep = 25;
// StepBackgroundFade treats this alpha as the final frame: it clears "Fc_Bjjbz" and composes
// without the old background.
constexpr std::int32_t kFadeLastAlpha = 250;

// An owner that is no library window, or one that publishes its own windows' backgrounds.
bool OwnerPresentsNothing(HWND owner) {
  // Traced: "Hw_lbID" above zero gives true, and so do "Hw_lbID" and "Fc_lbID" both zero; a
  // negative "Hw_lbID", or zero with a nonzero "Fc_lbID", gives false.
  return Property(owner, "Hw_lbID") > 0 ||
         (Property(owner, "Hw_lbID") == 0 && Property(owner, "Fc_lbID") == 0);
}

}  // namespace

void HostWindow::Present(HWND window) {
  if (binding().isChildHost == 1) {
    const HWND owner = binding().ownerWindow;
    // A child host whose owner is layered ("FC_Jytm" 1) presents the owner's composition instead
    // of its own.
    PresentComposition(Property(owner, "FC_Jytm") == 1 ? owner : window);
    return;
  }
  if (Property(window, "Fc_Ckscxswc") == 0) return;  // not shown yet: nothing reaches the screen
  PresentComposition(window);
}

void HostWindow::OnPaint(HWND window, HDC) {
  HostPaintState& paint = fields_.paint;
  const HWND owner = binding().ownerWindow;
  // First paint: the window is rendered with its controls once, and only afterwards does
  // "Fc_Ckscxswc" let Present reach the screen.
  if (paint.firstShowPending) {
    if (binding().isChildHost == 1) {
      // The child host presents at once only when its owner presents nothing; otherwise Render
      // leaves presenting to the owner.
      Render(OwnerPresentsNothing(owner) ? 1 : 0, 1);
    } else {
      // "Ck_Txyzr" makes the show effect play once: the first frame is rendered without presenting
      // and PlayShowEffect shows it.
      if (paint.showEffect >= 1 && Property(window, "Ck_Txyzr") == 0) {
        SetProperty(window, "Ck_Txyzr", 1);
        Render(0, 1);
        PlayShowEffect(paint.showEffect);
      } else {
        Render(1, 1);
      }
      SyncShadowWindow(1);
    }
    paint.firstShowPending = 0;
    SetProperty(window, "Fc_Ckscxswc", 1);
    return;
  }
  if (binding().isChildHost == 1) {
    if (OwnerPresentsNothing(owner)) {
      Render(1, 0);
      return;
    }
    if (Property(owner, "Fc_Ckscxswc") == 0) return;
  }
  // A non-layered window with a dialog frame gets a full Refresh instead of presenting the cached
  // composition.
  if (Property(window, "FC_Jytm") != 1 && HasDialogFrame(window)) {
    Refresh();
    return;
  }
  PresentComposition(window);
}

void HostWindow::StartBackgroundFade(UINT interval) {
  const HWND window = binding().hwnd;
  // "Fc_Bjjbz" marks a fade in progress and "Fc_Jbcj" publishes the old background DC for the
  // composition.
  SetProperty(window, "Fc_Bjjbz", 1);
  SetPropA(window, "Fc_Jbcj", resources_.fadeOldDc.Get());
  fields_.paint.fadeTimer = SetTimer(window, kBackgroundFadeTimer, interval, nullptr);
  fields_.paint.fadeAlpha = kFadeStep;
  SetProperty(window, "Fc_Jbtmd", kFadeStep);
}

void HostWindow::StepBackgroundFade(std::int32_t alpha) {
  const HWND window = binding().hwnd;
  ComposeOptions options;
  if (alpha == kFadeLastAlpha) {
    SetProperty(window, "Fc_Bjjbz", 0);  // the last frame is the new background alone
  } else {
    SetProperty(window, "Fc_Jbtmd", alpha);
    options.oldBackground = resources_.fadeOldDc.Get();
    options.alpha = alpha;
  }
  // On the last frame, options keep their defaults, so no old background is blended in.
  ComposedArea composed = ComposeInPlace(window, options);
  if (composed.dc) {
    if (Property(window, "FC_Jytm") == 1) {
      PushLayered(window, composed.dc, composed.size);
    } else {
      RECT client = {};
      GetClientRect(window, &client);
      BlitToWindow(window, composed.dc, client);
    }
  }
  // Layered windows stop here; for the others, each listed child host is told the background
  // changed and is invalidated without erasing.
  if (Property(window, "FC_Jytm") == 1) return;
  if (WindowRecord* record = WindowRecordOf(window)) {
    for (HWND child : record->childWindows) {
      SendMessageA(child, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
      InvalidateRect(child, nullptr, FALSE);
    }
  }
}

}  // namespace tovik
