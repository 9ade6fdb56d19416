// PictureSlideshow: a picture box that can also play a list of pictures with cross-fades.
//
// Design
// - Two layers. Redraw paints the single picture (prepared once into a DC of its own size,
//   optionally rotated about its centre) at its placement, then the background colour and the
//   skin: the control's own drawing. Playing composes each list picture over a copy of that
//   drawing (backgroundDc) and blends it into the buffer at a rising constant alpha.
// - Two thread-less timers: the switch timer (every `interval` ms) moves to the next picture,
//   the fade timer (100 ms) draws frames at alphas 21, 42, ... 231, 255 and ends on the 13th
//   tick. Hiding pauses (timers stopped, drawing restored, still playing); showing resumes.
//   Stop restores the control's own drawing.
// - A list picture that is empty or does not decode is skipped when the show moves on to it
//   (checked once per switch); when none decodes the show draws nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/gdi_helpers.h"
#include "graphics/image_holder.h"
#include "services/bytes.h"
#include "ui/controls/control_base.h"

namespace tovik {

// The mouse-move handler: (host window, control index, x, y); its result is not used.
using SlideshowMouseHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR index, int x, int y);

enum class PictureSlideshowSlot : std::int32_t {
  Create = 1, AddPicture, ClearPictures, Start, StartTimer, Stop, StopTimers, DrawFrame, Picture,
  Rotation, PictureBytes, IsPlaying, ClearState, SetMouseMoveHandler, CurrentIndex,
};

struct PictureSlideshowOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 200, height = 160;
  Bytes picture = {};
  std::int32_t placement = 0;  // a PicturePlacement; Tile draws nothing here
  std::int32_t backColor = -1;
  std::int32_t backAlpha = 0;
  const SkinPainter* skin = nullptr;
};

struct SlideshowPictureUpdate {
  std::optional<Bytes> bytes = std::nullopt;
  std::optional<std::int32_t> placement = std::nullopt;
  std::int32_t show = 0;
};

inline constexpr int kSlideshowFadeSteps = 13;
inline constexpr UINT kSlideshowFadeInterval = 100;

struct PictureSlideshowFields {
  HDC bufferDc = nullptr;  // the record owns it
  Bytes pictureBytes;
  std::int32_t picturePlacement = 0;
  UINT_PTR switchTimer = 0;
  std::vector<Bytes> pictures;
  std::int32_t currentIndex = 0;  // 1-based; 0 = not started
  std::int32_t interval = 0;
  std::int32_t fadeAlpha = 0;
  UINT_PTR fadeTimer = 0;
  std::int32_t fadeStep = 0;
  std::int32_t stretchPictures = 0;
  std::int32_t playing = 0;
  std::int32_t drawing = 0;
  std::int32_t preparedWidth = 0, preparedHeight = 0;
  float rotation = 0;
  SlideshowMouseHandler mouseMoveHandler = nullptr;
};

class PictureSlideshow : public ControlBase, protected PictureSlideshowFields {
 public:
  PictureSlideshow() = default;
  // A copy takes the values, not the DCs (they belong to the original's drawing).
  PictureSlideshow(const PictureSlideshow& other);
  PictureSlideshow& operator=(const PictureSlideshow& other);

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The single-picture layer; mode non-zero shows it.
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;
  void OnControlTimer(HWND window, UINT message, UINT_PTR id, DWORD time) override;

  // The control index (an existing control's without change); 0 when the window is no
  // library host.
  std::int32_t Create(HWND host, const PictureSlideshowOptions& options = {});
  // The new number of pictures.
  std::int32_t AddPicture(const Bytes& bytes);
  void ClearPictures();
  // Interval not given: 3000; below 1000: 1000.
  void Start(std::optional<std::int32_t> interval = std::nullopt, std::int32_t stretch = 0);
  void StartTimer();
  void Stop() { StopTimers(1); }
  void StopTimers(std::int32_t endPlay);
  void DrawFrame();
  void Picture(const SlideshowPictureUpdate& update);
  // Given: the picture is prepared again turned by the angle and shown. Always the angle.
  float Rotation(std::optional<float> angle = std::nullopt);
  Bytes PictureBytes() const { return pictureBytes; }
  std::int32_t IsPlaying() const { return playing; }
  void ClearState();
  void SetMouseMoveHandler(SlideshowMouseHandler handler) { mouseMoveHandler = handler; }
  // A non-zero index not above the number of pictures is taken; always the current index.
  std::int32_t CurrentIndex(std::int32_t index = 0);

  const PictureSlideshowFields& SlideshowFields() const { return *this; }
  HDC BackgroundDc() const { return backgroundDc_.Get(); }
  HDC PreparedDc() const { return preparedDc_.Get(); }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  // The first picture from `index` on (1-based, wrapping) that decodes; `index` when none does.
  std::int32_t ShowableFrom(std::int32_t index) const;
  void Prepare(float angle);
  void CopyBufferToBackground();
  void StartFadeTimer();
  void KillTimer(UINT_PTR& id);
  // Decodes the picture at currentIndex for the fade frames (none when out of range).
  void LoadCurrentPicture();

  MemoryDc backgroundDc_;  // the buffer as Redraw left it, while playing
  MemoryDc preparedDc_;    // the single picture at its own size
  ImageHolder currentPicture_;  // pictures[currentIndex - 1], decoded once per switch
};

}  // namespace tovik
