// GifPlayer: a windowless control that shows a picture and plays it when it is an animated GIF.
//
// Design
// - Loading splits a GIF into PNG frames (decoded once) and reads its per-frame delays; any
//   other picture gives no frames, and the player then paints only its background.
// - Playing is a chain of one-shot timers: each tick advances, draws, then waits the delay of
//   the frame it has just drawn. A frame without a delay, or with 10 ms or less, waits 100 ms,
//   so no picture can make the timer spin; a player without frames arms no timer.
// - The picture can be turned by whole degrees and is placed stretched, centred or at its own
//   size in the top-left corner. While a frame is drawn the custom-draw routine sees the frame
//   number and count under the names "播放索引|图片总数".
// - Only the bytes are kept between ticks: each draw decodes the one PNG frame it shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "services/bytes.h"
#include "ui/controls/control_base.h"

namespace tovik {

enum class GifDisplayMode : std::int32_t { Natural = 0, Stretch = 1, Centre = 2 };

enum class GifPlayerSlot : std::int32_t {
  Create = 1, Update, DefaultHandler, StartTimer, KillTimer, MethodThunk, CreateFromBytes,
  Rotation, Load, SetImage, ImageBytes, Play, FrameCount, IsStopped, Stop,
};

inline constexpr char kGifDrawParameterNames[] = "播放索引|图片总数";
// What a frame waits when its delay is missing or 10 ms or less.
inline constexpr UINT kFallbackFrameDelayMs = 100;

// How long frame `frame` (1-based) stays: its delay in ms, or kFallbackFrameDelayMs when it has
// none or one of 10 ms or less.
UINT FrameWaitMs(const std::vector<std::int32_t>& delays, std::int32_t frame);

struct GifPlayerOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  Bytes picture = {};
  // Passed on as given: without them the background is black at alpha 0 (see-through).
  std::int32_t backColor = 0;
  std::int32_t backAlpha = 0;
  std::int32_t visible = 1;
  std::int32_t disabled = 0;
  const SkinPainter* skin = nullptr;
  std::int32_t childClipInset = 0;
  std::int32_t childClipRadius = 0;
  std::int32_t displayMode = 0;  // a GifDisplayMode
};

struct GifPlayerFields {
  std::int32_t currentFrame = 1;
  std::int32_t frameCount = 0;
  Bytes imageBytes;
  HWND hostWindow = nullptr;  // set by CreateFromBytes; drawing is bound to it
  std::vector<Bytes> frames;  // PNG bytes per frame
  std::vector<std::int32_t> frameDelays;  // hundredths of a second per frame
  std::int32_t displayMode = 0;
  std::int32_t rotation = 0;  // whole degrees
  std::int32_t playing = 0;
  UINT_PTR timerId = 0;
};

class GifPlayer : public ControlBase, protected GifPlayerFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Every mode redraws the buffer; 9 also shows it.
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;
  void OnControlTimer(HWND window, UINT message, UINT_PTR id, DWORD time) override;

  // The control index (an existing control's without change); 0 when the window is no library
  // host. Records no host window for drawing.
  std::int32_t Create(HWND host, const ControlCreateOptions& options = {});
  void Update() { UpdateOnScreen(); }
  LRESULT DefaultHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return HandleDefaultMessage(window, message, wParam, lParam);
  }
  // 0 when the host is no registered library window.
  UINT_PTR StartTimer(UINT interval);
  void KillTimer(UINT_PTR id);
  // The stub of the operation n places after this one, with k words; 0 for a dead control.
  void* MethodThunk(std::int32_t n, std::int32_t k);
  // Creates (or keeps) the control, then records the host, mode and bytes and loads them.
  std::int32_t CreateFromBytes(HWND host, const GifPlayerOptions& options);
  // Given: stops, turns (truncated to whole degrees), redraws and plays again from the start
  // when there are frames. Always the angle.
  float Rotation(std::optional<float> angle = std::nullopt);
  std::int32_t Load();
  // Loads the bytes; neither stops nor starts playing.
  void SetImage(const Bytes& bytes);
  Bytes ImageBytes() const { return imageBytes; }
  // From the first frame unless `resume` is non-zero.
  void Play(std::int32_t resume = 0);
  std::int32_t FrameCount() const { return frameCount; }
  std::int32_t IsStopped() const { return playing == 0 ? 1 : 0; }
  void Stop();

  const GifPlayerFields& PlayerFields() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;
};

}  // namespace tovik
