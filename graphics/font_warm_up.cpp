#include "graphics/font_warm_up.h"

#include <mutex>
#include <thread>

#include "graphics/gdiplus_api.h"

namespace tovik {
namespace {

// Destroyed before the GDI+ session it was started after, so a program that ends before its
// first font still lets the worker finish before GDI+ shuts down.
struct WarmUp {
  std::mutex mutex;
  std::thread worker;
  bool started = false;
  ~WarmUp() {
    if (worker.joinable()) worker.join();
  }
};

WarmUp& State() {
  static WarmUp state;
  return state;
}

void BuildInstalledFontList() {
  Gdiplus::GpFontCollection* installed = nullptr;  // GDI+'s own, never deleted
  gdip::GdipNewInstalledFontCollection(&installed);
}

}  // namespace

void StartFontWarmUp() {
  WarmUp& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.started) return;
  state.started = true;
  state.worker = std::thread(&BuildInstalledFontList);
}

void AwaitFontWarmUp() {
  WarmUp& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.worker.joinable()) state.worker.join();
}

}  // namespace tovik
