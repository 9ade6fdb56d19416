// Creating a GIF player, loading its frames and the frame timer.
#include "ui/controls/gif_player.h"

#include "graphics/custom_draw_registry.h"
#include "graphics/image_encoding.h"
#include "ui/controls/gif_frames.h"
#include "ui/core/event_handlers.h"
#include "ui/core/window_registry.h"
#include "ui/core/word_entry.h"

namespace tovik {
namespace {


}  // namespace

// Frames count from 1, and delays are in hundredths of a second, so delay 7 gives 70 ms. A frame
// outside the list, or a wait of 10 ms or less, takes kFallbackFrameDelayMs.
UINT FrameWaitMs(const std::vector<std::int32_t>& delays, std::int32_t frame) {
  if (frame < 1 || frame > static_cast<std::int32_t>(delays.size())) {
    return kFallbackFrameDelayMs;
  }
  const std::int64_t ms =
      static_cast<std::int64_t>(delays[static_cast<std::size_t>(frame - 1)]) * 10;
  return ms <= 10 ? kFallbackFrameDelayMs : static_cast<UINT>(ms);
}

std::uintptr_t GifPlayer::OwnMethodEntry(std::int32_t n) {
  using C = GifPlayer;
  using S = GifPlayerSlot;
  switch (static_cast<S>(n)) {
    case S::Update: return WordEntry<&C::Update>();
    case S::DefaultHandler: return WordEntry<&C::DefaultHandler>();
    case S::StartTimer: return WordEntry<&C::StartTimer>();
    case S::KillTimer: return WordEntry<&C::KillTimer>();
    case S::Load: return WordEntry<&C::Load>();
    case S::Play: return WordEntry<&C::Play>();
    case S::FrameCount: return WordEntry<&C::FrameCount>();
    case S::IsStopped: return WordEntry<&C::IsStopped>();
    case S::Stop: return WordEntry<&C::Stop>();
    default: return 0;
  }
}

LRESULT GifPlayer::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The player has no hook step and no filter after call.
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  // Stopping on WM_DESTROY kills the frame timer while the window still exists.
  if (message == WM_DESTROY) Stop();
  return CallDefaultHandler(window, message, wParam, lParam);
}

std::int32_t GifPlayer::Create(HWND host, const ControlCreateOptions& options) {
  // A second Create returns the existing index instead of making another window. A host missing
  // from the registry gives 0.
  if (controlIndex > 0) return controlIndex;
  if (RegistryIndexOf(host) <= 0) return 0;
  return ControlBase::Create(host, options);
}

std::int32_t GifPlayer::CreateFromBytes(HWND host, const GifPlayerOptions& o) {
  const std::int32_t index = Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .backColor = o.backColor, .backAlpha = o.backAlpha,
             .tabStop = 1, .visible = o.visible, .disabled = o.disabled, .skin = o.skin,
             .type = static_cast<std::int32_t>(ControlType::GifPlayer),
             .childClipInset = o.childClipInset, .childClipRadius = o.childClipRadius});
  hostWindow = host;
  displayMode = o.displayMode;
  imageBytes = o.picture;
  Load();
  return index;
}

UINT_PTR GifPlayer::StartTimer(UINT interval) {
  const int registry = RegistryIndexOf(windowHandle);
  // A result of 0 means no timer, which KillTimer and the tick handler both ignore.
  if (registry <= 0 || registry > WindowRegistry::Instance().Count()) return 0;
  return ControlBase::StartTimer(interval);
}

void GifPlayer::KillTimer(UINT_PTR id) {
  if (id != 0) StopTimer(id);
}

void* GifPlayer::MethodThunk(std::int32_t n, std::int32_t k) {
  const ControlRecord* record = Record();
  // No thunk is given before creation or after release; otherwise slot n is counted on from the
  // MethodThunk slot.
  if (controlIndex < 1 || !record || record->released == 1) return nullptr;
  return MethodCallback(static_cast<std::int32_t>(GifPlayerSlot::MethodThunk) + n, k);
}

std::int32_t GifPlayer::Load() {
  // The delay list is not cleared, because SplitFrames replaces it only when the picture has a
  // delay property. A running timer is kept, and the wrap in OnControlTimer brings the frame back
  // into range.
  frames.clear();
  currentFrame = 1;
  frameCount = SplitFrames(imageBytes, frames, frameDelays, kPngFormat, 0);
  return frameCount;
}

void GifPlayer::SetImage(const Bytes& bytes) {
  imageBytes = bytes;
  Load();
}

void GifPlayer::Play(std::int32_t resume) {
  // Resume 0 restarts at frame 1, and any other value continues from the current frame. The old
  // timer is killed first, so at most one runs. With no frames no timer starts, though playing
  // stays 1.
  if (resume == 0) currentFrame = 1;
  playing = 1;
  KillTimer(timerId);
  timerId = frameCount > 0 ? StartTimer(10) : 0;
}

void GifPlayer::Stop() {
  playing = 0;
  KillTimer(timerId);
  // Forgotten: a thread timer's id may be handed out again to some other timer.
  timerId = 0;
}

void GifPlayer::OnControlTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (id == 0 || id != timerId) return;
  // Each tick kills its timer and starts a new one with the next frame's delay, since delays can
  // differ from frame to frame.
  KillTimer(timerId);  // each timer serves one tick
  timerId = 0;
  ++currentFrame;
  // After the last frame the count wraps to 1: with 3 frames, frame 3 is followed by frame 1.
  if (currentFrame > frameCount || currentFrame <= 0) currentFrame = 1;
  Redraw(9);
  if (playing != 1 || frameCount <= 0) return;
  timerId = StartTimer(FrameWaitMs(frameDelays, currentFrame));
}

float GifPlayer::Rotation(std::optional<float> angle) {
  if (angle) {
    Stop();
    // The angle is truncated, so 45.7 stores 45. Playback restarts from frame 1 whenever there are
    // frames, even if it was stopped before.
    rotation = static_cast<std::int32_t>(*angle);
    Redraw(9);
    if (frameCount > 0) Play(0);
  }
  return static_cast<float>(rotation);
}

}  // namespace tovik
