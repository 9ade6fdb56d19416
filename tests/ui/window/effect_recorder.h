// Records what the show and hide effects push and how long they would sleep, without sleeping:
// the frame loops then run in no time and can be compared with their frame tables.
#pragma once

#include <windows.h>

#include <vector>

#include "tests/ui/window/compose_fixture.h"
#include "ui/window/effect_timing.h"
#include "ui/window/show_effect_frames.h"

namespace tovik::test {

struct RecordedPush {
  LayeredPresentOptions options;
  RECT windowRect{};     // right after the push
  LONG_PTR exStyle = 0;  // of the window during the push
  std::vector<std::uint32_t> pixels;  // of the frame image at the recorder's probe points
};

class EffectRecorder {
 public:
  explicit EffectRecorder(std::vector<POINT> probes = {}) : probes_(std::move(probes)) {
    previous_ = SetEffectHooks({
        .sleep = [this](DWORD ms) { sleeps.push_back(ms); },
        .framePushed =
            [this](const EffectFramePushed& pushed) {
              RecordedPush record{pushed.options, {}, 0, {}};
              GetWindowRect(pushed.window, &record.windowRect);
              record.exStyle = GetWindowLongPtrA(pushed.window, GWL_EXSTYLE);
              for (POINT p : probes_) record.pixels.push_back(PixelOf(pushed.frame, p.x, p.y));
              pushes.push_back(record);
            },
    });
  }
  ~EffectRecorder() { SetEffectHooks(std::move(previous_)); }
  EffectRecorder(const EffectRecorder&) = delete;
  EffectRecorder& operator=(const EffectRecorder&) = delete;

  void Clear() {
    sleeps.clear();
    pushes.clear();
  }
  // The pushes as frames (a value left out reads -1), with the recorded sleeps.
  std::vector<EffectFrame> Frames() const {
    std::vector<EffectFrame> frames;
    for (std::size_t i = 0; i < pushes.size(); ++i) {
      const LayeredPresentOptions& o = pushes[i].options;
      frames.push_back({o.x.value_or(-1), o.y.value_or(-1), o.width.value_or(-1),
                        o.height.value_or(-1), o.alpha ? *o.alpha : -1,
                        i < sleeps.size() ? sleeps[i] : 0});
    }
    return frames;
  }

  std::vector<DWORD> sleeps;
  std::vector<RecordedPush> pushes;

 private:
  std::vector<POINT> probes_;
  EffectHooks previous_;
};

inline RECT WindowRectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

}  // namespace tovik::test
