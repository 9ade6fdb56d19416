// The countdown's state words. The start button keeps the current one as its tooltip text, so
// the button itself tells what a press will do; the words are compared byte for byte.
#pragma once

namespace tovik::CountdownState {

inline constexpr char kStopped[] = "启动";
inline constexpr char kRunning[] = "暂停";
inline constexpr char kPaused[] = "继续";

}  // namespace tovik::CountdownState
