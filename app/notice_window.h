// The notice: a small dark topmost window with a warning sign and one line of white text,
// shown for a moment and closed with an animation. The program's only way of telling the user
// something; it needs no answer.
//
// Design
// - The window exists only during a call. The wait keeps handling messages, so a handler may
//   ask for a second notice meanwhile: that one builds nothing and sets no font. A different
//   message waits until the one on screen has had its time, then takes the window's line;
//   either way it waits its own time and closes the window, and the first call then finds it
//   closed. So every message asked for is on screen for its whole time.
// - It is shown without taking the activation or the keyboard from the window in use.
#pragma once

#include "services/bytes.h"

namespace tovik {

struct App;

inline constexpr int kNoticeMilliseconds = 1500;

// Shows the message (one line) for 1.5 s and closes the window; returns after the window was
// told to close.
void ShowNotice(App& app, const Text& message);
// 1 while a notice is on screen.
int NoticeShowing(App& app);

}  // namespace tovik
