#include "app/notice_window.h"

#include <algorithm>

#include "app/app_state.h"
#include "assets/asset_names.h"
#include "services/resource_bytes.h"
#include "ui/controls/picture_fill.h"
#include "ui/core/font_apply.h"
#include "ui/core/message_wait.h"
#include "ui/window/hide_effect_frames.h"
#include "ui/window/show_effect_frames.h"

namespace tovik {
namespace {

constexpr auto kStretch = static_cast<std::int32_t>(PicturePlacement::Stretch);

// One line: the label draws no line breaks, so they are dropped rather than shown as boxes.
Text OneLine(Text message) {
  message.erase(std::remove_if(message.begin(), message.end(),
                               [](char c) { return c == '\r' || c == '\n'; }),
                message.end());
  return message;
}

void BuildNotice(App& app, const Text& message) {
  HostWindow& notice = *app.noticeWindow;
  const HWND window =
      notice.Create({.width = 320,
                     .height = 120,
                     .visible = 0,
                     .look = {.backgroundImage = ResourceBytes(asset::kNoticeBackground),
                              .backgroundPlacement = kStretch,
                              .resizable = 0,
                              .outlined = 0,
                              .outlineColor = 0,
                              .roundCorners = 0,
                              .singleOutline = 1,
                              .outlineAlpha = 210},
                     .dragMove = 1,
                     .clickThrough = 0,
                     .layered = 1,
                     .showEffect = static_cast<std::int32_t>(ShowEffect::StretchFromLeft),
                     .hideEffect = static_cast<std::int32_t>(HideEffect::CollapseToMiddleY),
                     .showCaption = 0,
                     .topmost = 1,
                     .inTaskbar = 0});
  FontSpec font = MakeFontSpec({.name = app.uiFontName, .color = 0xFFFFFF, .size = 15, .style = 1});
  ApplyFontSpec(window, 0, font);
  // The objects may still name the controls of an earlier notice's window.
  app.noticeLabels = Label();
  app.noticePictures = PictureSlideshow();
  app.noticeLabels.Create(window, {.left = 75,
                                   .top = 45,
                                   .width = 220,
                                   .height = 30,
                                   .caption = OneLine(message),
                                   .horizontalAlign = 0,
                                   .wordWrap = 0,
                                   .ellipsis = 1,
                                   .verticalAlign = 1});
  app.noticePictures.Create(window, {.left = 40,
                                     .top = 45,
                                     .width = 25,
                                     .height = 25,
                                     .picture = ResourceBytes(asset::kWarningIcon),
                                     .placement = kStretch});
  // The user may be typing: the keyboard stays where it is, and when the notice goes the
  // window that was active still is. A click on it does not take the activation either.
  SetWindowLongPtrA(window, GWL_EXSTYLE,
                    GetWindowLongPtrA(window, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  ShowWindow(window, SW_SHOWNA);
}

// A notice whose time is over leaves its window to a close that is only posted: one asked for
// before that close ran would go down with it.
void WaitOutClosingNotice(HostWindow& notice) {
  for (int i = 0; i < 100 && notice.HasWindow() && notice.State().binding.closing; ++i) {
    SleepPumpingMessages(10, static_cast<int>(WaitUnit::MillisecondsDirect));
  }
}

}  // namespace

int NoticeShowing(App& app) {
  HostWindow& notice = *app.noticeWindow;
  return notice.HasWindow() && notice.Visible() ? 1 : 0;
}

void ShowNotice(App& app, const Text& message) {
  HostWindow& notice = *app.noticeWindow;
  WaitOutClosingNotice(notice);
  if (notice.HasWindow() && app.noticeLabels.Caption() != OneLine(message)) {
    // Asked for by a handler run inside another notice's wait (a save that failed meanwhile,
    // say): the message on screen keeps its time, then this one takes the window for its own.
    const ULONGLONG now = GetTickCount64();
    if (app.noticeShownUntil > now) {
      SleepPumpingMessages(static_cast<std::int64_t>(app.noticeShownUntil - now),
                           static_cast<int>(WaitUnit::MillisecondsDirect));
    }
    WaitOutClosingNotice(notice);
    if (notice.HasWindow()) app.noticeLabels.Caption(OneLine(message));
  }
  if (!notice.HasWindow()) BuildNotice(app, message);
  app.noticeShownUntil = GetTickCount64() + kNoticeMilliseconds;
  SleepPumpingMessages(kNoticeMilliseconds);
  // A notice asked for during this wait may have closed the window already.
  if (notice.HasWindow()) notice.Shutdown();
}

}  // namespace tovik
