// Creating a slideshow, its messages, its picture list and its two timers.
#include "ui/controls/picture_slideshow.h"

#include "graphics/custom_draw_registry.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/image_holder.h"
#include "ui/core/window_registry.h"
#include "ui/core/word_entry.h"

namespace tovik {
namespace {

// Empty bytes fail without a decode. Anything else goes through the cache and must yield an image.
bool Decodes(const Bytes& bytes) {
  if (bytes.empty()) return false;
  ImageHolder image;
  return LoadCachedImage(bytes, image) == Gdiplus::Ok && image.Image() != nullptr;
}

}  // namespace

std::int32_t PictureSlideshow::ShowableFrom(std::int32_t index) const {
  const auto count = static_cast<std::int32_t>(pictures.size());
  for (std::int32_t tried = 0; tried < count; ++tried) {
    // Tries each picture once, starting at the 1-based index and wrapping. With 4 pictures and
    // index 3 it tries 3, 4, 1, 2. The index must be at least 1 for the wrap to hold.
    const std::int32_t candidate = (index - 1 + tried) % count + 1;
    if (Decodes(pictures[static_cast<std::size_t>(candidate - 1)])) return candidate;
  }
  return index;  // none shows: the cycle goes on drawing nothing
}

PictureSlideshow::PictureSlideshow(const PictureSlideshow& other)
    : ControlBase(other), PictureSlideshowFields(other) {
  // A copy has no buffer DC and no running timers of its own; it decodes its own current picture.
  bufferDc = nullptr;
  switchTimer = fadeTimer = 0;
  LoadCurrentPicture();
}

PictureSlideshow& PictureSlideshow::operator=(const PictureSlideshow& other) {
  if (this == &other) return *this;
  ControlBase::operator=(other);
  static_cast<PictureSlideshowFields&>(*this) = other;
  bufferDc = nullptr;
  switchTimer = fadeTimer = 0;
  // Assignment also drops the background and prepared DCs held before, which a fresh copy never
  // had.
  backgroundDc_.Reset();
  preparedDc_.Reset();
  LoadCurrentPicture();
  return *this;
}

std::uintptr_t PictureSlideshow::OwnMethodEntry(std::int32_t n) {
  using C = PictureSlideshow;
  using S = PictureSlideshowSlot;
  switch (static_cast<S>(n)) {
    case S::ClearPictures: return WordEntry<&C::ClearPictures>();
    case S::StartTimer: return WordEntry<&C::StartTimer>();
    case S::Stop: return WordEntry<&C::Stop>();
    case S::StopTimers: return WordEntry<&C::StopTimers>();
    case S::DrawFrame: return WordEntry<&C::DrawFrame>();
    case S::IsPlaying: return WordEntry<&C::IsPlaying>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    case S::SetMouseMoveHandler: return WordEntry<&C::SetMouseMoveHandler>();
    case S::CurrentIndex: return WordEntry<&C::CurrentIndex>();
    // Slots not listed give entry 0.
    default: return 0;
  }
}

std::int32_t PictureSlideshow::Create(HWND host, const PictureSlideshowOptions& o) {
  // A control that already exists returns its index again without changes.
  if (controlIndex > 0) return controlIndex;
  // A host missing from the registry creates nothing and returns 0.
  if (RegistryIndexOf(host) <= 0) return 0;
  SetWindowHandle(host);
  picturePlacement = o.placement;
  pictureBytes = o.picture;
  Prepare(0);
  return ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .backColor = o.backColor, .backAlpha = o.backAlpha,
             .skin = o.skin, .type = static_cast<std::int32_t>(ControlType::PictureSlideshow)});
}

LRESULT PictureSlideshow::HandleMessage(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_DESTROY:
      Stop();
      ClearState();
      break;
    case WM_SHOWWINDOW:
      // Only a playing slideshow reacts to being shown or hidden. Hiding stops the timers but
      // leaves playing at 1, so showing again restarts them.
      if (playing != 1) break;
      if (static_cast<INT_PTR>(wParam) > 0) {
        StartTimer();
      } else {
        StopTimers(0);  // paused: still playing
      }
      break;
    case WM_MOUSEMOVE:
      if (mouseMoveHandler) {
        // x is the low 16 bits, from 0 to 65535; y is the high half, shifted down with its sign.
        const auto word = static_cast<std::int32_t>(lParam);
        mouseMoveHandler(windowHandle, controlIndex, word & 0xFFFF, word >> 16);
      }
      break;
    default: break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

std::int32_t PictureSlideshow::AddPicture(const Bytes& bytes) {
  // Returns the new count, which is the 1-based index of the added picture. Duplicates are kept.
  pictures.push_back(bytes);
  return static_cast<std::int32_t>(pictures.size());
}

void PictureSlideshow::ClearPictures() {
  Stop();
  pictures.clear();
  // Index 0 means there is no current picture.
  fadeStep = fadeAlpha = currentIndex = 0;
  currentPicture_.Dispose();
}

void PictureSlideshow::Start(std::optional<std::int32_t> value, std::int32_t stretch) {
  // No value means 3000 ms; anything below 1000 ms is raised to 1000.
  interval = value.value_or(3000);
  if (interval < 1000) interval = 1000;
  stretchPictures = stretch;
  playing = 1;
  StartTimer();
}

void PictureSlideshow::KillTimer(UINT_PTR& id) {
  // The id is zeroed either way, so a second call does nothing.
  if (id != 0) StopTimer(id);
  id = 0;
}

void PictureSlideshow::StartFadeTimer() {
  KillTimer(fadeTimer);
  fadeTimer = ControlBase::StartTimer(kSlideshowFadeInterval);
}

void PictureSlideshow::StartTimer() {
  const auto count = static_cast<std::int32_t>(pictures.size());
  // An index past the end is pulled back to the last picture. With no pictures, the held picture
  // is dropped and no timer starts.
  if (currentIndex > count) {
    currentIndex = count;
    if (currentIndex == 0) {
      currentPicture_.Dispose();
      return;
    }
  }
  if (currentIndex <= 0) currentIndex = 1;
  // Moves forward to the first picture that decodes; if none does, the index stays.
  if (count > 0) currentIndex = ShowableFrom(currentIndex);
  LoadCurrentPicture();
  CopyBufferToBackground();
  KillTimer(switchTimer);
  KillTimer(fadeTimer);
  // Both old timers are gone by now; new ones start only while the window is registered.
  if (RegistryIndexOf(windowHandle) <= 0) return;
  switchTimer = ControlBase::StartTimer(static_cast<UINT>(interval));
  fadeTimer = ControlBase::StartTimer(kSlideshowFadeInterval);
}

void PictureSlideshow::StopTimers(std::int32_t endPlay) {
  // endPlay 0 only pauses: the timers stop, but playing keeps its value.
  if (endPlay != 0) playing = 0;
  KillTimer(switchTimer);
  KillTimer(fadeTimer);
  const ControlRecord* record = Record();
  // Copies the saved background back into the buffer before the screen update, then the saved copy
  // is dropped.
  if (backgroundDc_ && record && record->bufferDc) {
    BitBlt(record->bufferDc, 0, 0, width, height, backgroundDc_.Get(), 0, 0, SRCCOPY);
  }
  backgroundDc_.Reset();
  UpdateOnScreen();
}

void PictureSlideshow::OnControlTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (id == 0) return;
  // Each fade tick raises alpha by 21 and redraws until kSlideshowFadeSteps ticks have passed.
  // From 252 onward the alpha is set to 255 (21 × 12 = 252). After the last step the fade timer
  // stops and step and alpha return to 0.
  if (id == fadeTimer) {
    ++fadeStep;
    if (fadeStep < kSlideshowFadeSteps) {
      fadeAlpha += 21;
      if (fadeAlpha >= 252) fadeAlpha = 255;
      DrawFrame();
    } else {
      KillTimer(fadeTimer);
      fadeStep = fadeAlpha = 0;
    }
  } else if (id == switchTimer) {
    // On a switch the index advances and wraps to 1, skips pictures that do not decode, and the
    // fade starts again from alpha 0.
    ++currentIndex;
    if (currentIndex > static_cast<std::int32_t>(pictures.size())) currentIndex = 1;
    if (!pictures.empty()) currentIndex = ShowableFrom(currentIndex);
    LoadCurrentPicture();
    fadeStep = fadeAlpha = 0;
    StartFadeTimer();
  }
}

void PictureSlideshow::ClearState() {
  backgroundDc_.Reset();
  preparedDc_.Reset();
  currentPicture_.Dispose();
  KillTimer(switchTimer);
  KillTimer(fadeTimer);
  const float keptRotation = rotation;
  const SlideshowMouseHandler keptHandler = mouseMoveHandler;
  // Every field goes back to its default except rotation and the mouse-move handler, which survive
  // the reset.
  static_cast<PictureSlideshowFields&>(*this) = PictureSlideshowFields{};
  rotation = keptRotation;
  mouseMoveHandler = keptHandler;
}

std::int32_t PictureSlideshow::CurrentIndex(std::int32_t index) {
  // An index outside 1..count, 0 included, changes nothing; the current index is returned either
  // way.
  if (index >= 1 && index <= static_cast<std::int32_t>(pictures.size())) {
    currentIndex = index;
    LoadCurrentPicture();
  }
  return currentIndex;
}

void PictureSlideshow::LoadCurrentPicture() {
  currentPicture_.Dispose();
  // Outside 1..count nothing is loaded, and the holder stays empty after Dispose.
  if (currentIndex >= 1 && currentIndex <= static_cast<std::int32_t>(pictures.size())) {
    LoadCachedImage(pictures[static_cast<std::size_t>(currentIndex - 1)], currentPicture_);
  }
}

void PictureSlideshow::Picture(const SlideshowPictureUpdate& u) {
  if (u.bytes) pictureBytes = *u.bytes;
  if (u.placement) picturePlacement = *u.placement;
  Prepare(0);  // the stored rotation waits for the next Rotation call
  Redraw(u.show != 0 ? 9 : 0);
}

float PictureSlideshow::Rotation(std::optional<float> angle) {
  // Without an angle this only reads back the rotation. A given angle re-prepares the picture and
  // redraws it.
  if (angle) {
    rotation = *angle;
    Prepare(rotation);
    Redraw(9);
  }
  return rotation;
}

}  // namespace tovik
