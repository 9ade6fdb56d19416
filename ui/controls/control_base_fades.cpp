// Fade animations: images blended into a control's buffer on one shared timer per control.
#include "ui/controls/control_base.h"

#include <utility>

#include "ui/controls/control_buffer.h"
#include "ui/core/owned_dc.h"
#include "ui/core/window_queries.h"

namespace tovik {
namespace {

// Size of the host's parent window; 0 x 0 when it has none.
SIZE ParentWindowSize(HWND host) {
  RECT rect = {};
  if (HWND parent = host ? GetParent(host) : nullptr) GetWindowRect(parent, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

// Fade positions are 1-based and 0 means none; StartFade reuses the first finished slot.
int ControlBase::FindFinishedFade() const {
  const auto& fades = resources_.fades;
  for (size_t i = 0; i < fades.size(); ++i) {
    if (fades[i].finished != 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Finished fades never match, so a finished slot with the same id is ignored.
int ControlBase::FindFade(std::int32_t id) const {
  const auto& fades = resources_.fades;
  for (size_t i = 0; i < fades.size(); ++i) {
    if (fades[i].id == id && fades[i].finished == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The image DC is wrapped before any check, so the holder has it on every return path, including
// the disabled and unregistered ones.
std::int32_t ControlBase::StartFade(HDC dc, const FadeOptions& o) {
  OwnedDcHolder image(dc);
  if (!dc) return 0;
  if (Disabled(std::nullopt) == 1) return 0;
  const SIZE parent = ParentWindowSize(windowHandle);
  // An unfinished fade with the same id is first driven to full opacity, so one id never has two
  // running fades.
  FinishFades(o.id);
  auto& fades = resources_.fades;
  int position = FindFinishedFade();
  if (position == 0) {
    fades.emplace_back();
    position = static_cast<int>(fades.size());
  }
  // Width and height default to the control's; the parent size is stored so DrawFadeFrame can
  // detect a resize of the parent window.
  fades[position - 1] = {.id = o.id, .finished = 0, .imageDc = std::move(image),
                         .alpha = o.startAlpha,
                         .cornerRadius = o.cornerRadius, .x = o.x, .y = o.y,
                         .width = o.width.value_or(Width(std::nullopt)),
                         .height = o.height.value_or(Height(std::nullopt)),
                         .parentWidth = parent.cx, .parentHeight = parent.cy};
  if (RegistryIndexOf(windowHandle) <= 0) {
    fades.erase(fades.begin() + (position - 1));
    return 0;
  }
  // The first frame is drawn and shown at once; the shared timer is created only if none runs, so
  // later fades tick at the first fade's interval.
  DrawFadeFrame(position);
  UpdateOnScreen();
  if (resources_.fadeTimer == 0) {
    resources_.fadeTimer =
        ::SetTimer(nullptr, 0, o.interval, reinterpret_cast<TIMERPROC>(AnimationTimerCallback()));
  }
  return 1;
}

void ControlBase::DropFades() {
  if (resources_.fadeTimer != 0) KillTimer(nullptr, resources_.fadeTimer);
  resources_.fadeTimer = 0;
  resources_.fades.clear();
}

// Alpha above 200 snaps to 255, the image is copied opaque, the fade is finished and its DC
// released; otherwise it is blended and alpha rises by 25. startAlpha 50 blends at 50, 75, …, 200,
// then 225 snaps to 255: eight frames.
std::int32_t ControlBase::DrawFadeFrame(int position) {
  auto& fades = resources_.fades;
  if (position < 1 || position > static_cast<int>(fades.size())) return 0;
  if (fades[position - 1].finished != 0) return 0;
  if (Disabled(std::nullopt) == 1) {
    DropFades();
    UpdateOnScreen();
    return 0;
  }
  const SIZE parent = ParentWindowSize(windowHandle);
  ControlRecord* record = Record();
  HDC buffer = record ? record->bufferDc : nullptr;
  FadeAnimation& fade = fades[position - 1];
  // SelectClipRgn keeps its own copy of the region, so the round region is deleted right after
  // selecting it.
  if (fade.cornerRadius > 0 && buffer) {
    HRGN round = CreateRoundRectRgn(0, 0, Width(std::nullopt) + 1, Height(std::nullopt) + 1,
                                    fade.cornerRadius, fade.cornerRadius);
    SelectClipRgn(buffer, round);
    DeleteObject(round);
  }
  if (fade.alpha > 200) fade.alpha = 255;
  auto copyAndFinish = [&fade, buffer]() {
    fade.finished = 1;
    const BOOL copied = BitBlt(buffer, fade.x, fade.y, fade.width, fade.height,
                               fade.imageDc.get(), 0, 0, SRCCOPY);
    fade.imageDc.reset();
    return copied;
  };
  int drawn = 0;
  if (fade.alpha == 255) {
    drawn = copyAndFinish() ? 1 : 0;
  } else {
    drawn = BlendDc(buffer, fade.x, fade.y, fade.width, fade.height, fade.imageDc.get(), 0, 0,
                    fade.width, fade.height, static_cast<BYTE>(fade.alpha), 0);
  }
  if (fade.cornerRadius > 0 && buffer) SelectClipRgn(buffer, nullptr);
  // A failed draw returns 0, and alpha does not advance.
  if (drawn == 0) {
    if (fade.imageDc) {  // a failed blend: the image goes in at once
      fade.alpha = 255;
      copyAndFinish();
    }
    return 0;
  }
  fade.alpha += 25;
  // A resized parent window ends every fade and refreshes the control, leaving the list empty for
  // OnAnimationTimer to notice.
  if (parent.cx != fade.parentWidth || parent.cy != fade.parentHeight) {
    FinishFades();
    Refresh();
  }
  return 1;
}

// With an id only that fade finishes and the timer keeps running; without one the timer is
// stopped, every fade is drawn opaque, the list cleared, and the screen updated only if a timer
// had been running.
void ControlBase::FinishFades(std::optional<std::int32_t> id) {
  auto& fades = resources_.fades;
  if (id) {
    if (const int position = FindFade(*id)) {
      fades[position - 1].alpha = 255;
      DrawFadeFrame(position);
    }
    return;
  }
  const UINT_PTR timer = resources_.fadeTimer;
  StopTimer(timer);
  for (size_t i = 0; i < fades.size(); ++i) {
    fades[i].alpha = 255;
    DrawFadeFrame(static_cast<int>(i) + 1);
  }
  fades.clear();
  if (timer != 0) UpdateOnScreen();
  resources_.fadeTimer = 0;
}

void ControlBase::OnAnimationTimer(HWND, UINT, UINT_PTR, DWORD) {
  auto& fades = resources_.fades;
  // The count is fixed before the loop; each tick advances every fade one frame.
  const int count = static_cast<int>(fades.size());
  int finished = 0;
  bool alreadyShown = false;
  for (int position = 1; position <= count; ++position) {
    DrawFadeFrame(position);
    if (static_cast<int>(fades.size()) < position) {
      // The frame ended every fade (disabled, or the parent window resized) and showed it.
      finished = static_cast<int>(fades.size());
      alreadyShown = true;
      break;
    }
    if (fades[position - 1].finished != 0) ++finished;
  }
  // Finished fades stay in the list, where StartFade can reuse them, until all are finished; then
  // the timer is killed and the list emptied.
  if (finished == static_cast<int>(fades.size())) {
    if (resources_.fadeTimer != 0) KillTimer(nullptr, resources_.fadeTimer);
    resources_.fadeTimer = 0;
    fades.clear();
  }
  // One screen update covers all fades drawn in this tick.
  if (!alreadyShown) UpdateOnScreen();
}

}  // namespace tovik
