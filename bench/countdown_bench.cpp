// What one second of a counting main window costs: the tick (captions set, the changed boxes
// redrawn, composed and put on screen) against a full render and present of the same window,
// at 900 x 600 and at 1920 x 1080 (maximised on a full-HD screen), while counting down and
// while counting up after the end. Prints the median of repeated ticks.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/app_state.h"
#include "app/countdown_app.h"
#include "app/main_window.h"
#include "app/theme.h"
#include "bench/bench_timing.h"
#include "services/message_pump.h"
#include "ui/core/library_startup.h"
#include "ui/render/host_present.h"

namespace tovik {
namespace {

constexpr int kRuns = 41;

// The tick's clock, moved a second per tick by hand.
class SteppedClock : public CountdownClock {
 public:
  std::int64_t NowMs() override { return now; }
  std::int64_t now = 1'000'000;
};

// The ticks are called directly, so the window's timers stay off.
class NoTimers : public CountdownTimers {
 public:
  bool SetWindowTimer(MainWindowTimer, UINT) override { return true; }
  bool KillWindowTimer(MainWindowTimer) override { return true; }
};

// The real view without the waits, which are idle time, not work.
class NoWaitView : public AppCountdownView {
 public:
  using AppCountdownView::AppCountdownView;
  void Delay(int) override {}
};

struct Row {
  int width, height;
  double full, countdownTick, countUpTick;
};

Row Measure(App& app, int width, int height) {
  MainWindow& main = *app.mainWindow;
  const HWND window = main.WindowHandle();
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutMainWindow(window, width, height);
  PumpPendingMessages();

  SteppedClock clock;
  NoTimers timers;
  NoWaitView view(app);
  ReminderSound sound(SystemSoundDevice(), app.appName, Text());
  CountdownEngine engine({clock, timers, view, sound, app.File()});
  const auto tick = [&](void (CountdownEngine::*step)()) {
    clock.now += 1000;
    (engine.*step)();
  };

  Row row{width, height, 0, 0, 0};
  row.full = MedianMs(kRuns, [&](int) {
    main.Render(0, 1);
    PresentComposition(window);
  });
  // From 02:00:00 the first tick sets all three boxes; the measured ones only the seconds.
  engine.SetPresets({"02", "00", "00"});
  engine.OnMainButtonDown(MainControl::ResetLink);
  engine.OnMainButtonDown(MainControl::StartButton);
  tick(&CountdownEngine::CountdownTick);
  row.countdownTick = MedianMs(kRuns, [&](int) { tick(&CountdownEngine::CountdownTick); });

  engine.SetPresets({"00", "00", "01"});
  engine.OnMainButtonDown(MainControl::ResetLink);
  engine.OnMainButtonDown(MainControl::StartButton);
  tick(&CountdownEngine::CountdownTick);  // the end
  tick(&CountdownEngine::CountUpTick);
  row.countUpTick = MedianMs(kRuns, [&](int) { tick(&CountdownEngine::CountUpTick); });
  engine.OnMainButtonDown(MainControl::ResetLink);
  return row;
}

}  // namespace
}  // namespace tovik

int main() {
  using namespace tovik;
  InitGlobals();
  InitUiLibrary();
  App& app = TheApp();
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  app.appName = "Tovik";
  app.dataFolder = temp;
  app.settingsFilePath = app.dataFolder + "tovik-countdown-bench.ini";
  app.themeColor = 0xF58453;
  app.uiFontName = "宋体";
  app.settings.ringAtEnd = false;
  BuildMainWindow(app);
  ApplyTheme(app, ThemeFromSettings(app.settings));
  PumpPendingMessages();

  std::printf("median of %d ticks, milliseconds; tick = one second of a counting main window\n"
              "(the seconds box set, redrawn, composed and put on screen), against a full\n"
              "render and present of the window\n", kRuns);
  std::printf("%-12s %12s %14s %7s %14s %7s\n", "window", "full render", "countdown tick",
              "share", "count-up tick", "share");
  for (SIZE size : {SIZE{900, 600}, SIZE{1920, 1080}}) {
    const Row row = Measure(app, size.cx, size.cy);
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", row.width, row.height);
    std::printf("%-12s %12.3f %14.3f %6.1f%% %14.3f %6.1f%%\n", name, row.full,
                row.countdownTick, 100.0 * row.countdownTick / row.full, row.countUpTick,
                100.0 * row.countUpTick / row.full);
  }
  DeleteFileA(app.settingsFilePath.c_str());
  std::fflush(stdout);
  ExitProcess(0);
}
