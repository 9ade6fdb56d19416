// Codes shared by windows, controls and the application: control types, visual states and the
// user event numbers. The numbers are fixed: they are stored, compared and passed in messages.
#pragma once

#include <cstdint>

namespace tovik {

enum class ControlType : std::int32_t {
  Label = 1,
  FocusRedrawn = 3,
  CheckBox = 4,
  ProgressBar = 5,
  ShapeBox = 7,
  PictureSlideshow = 8,
  PageContainer = 9,
  TextEditor = 11,
  GifPlayer = 12,
  Slider = 13,
  ScrollBar = 14,
  PushButton = 16,
  ImageButton = 17,
  PictureButton = 18,
  ButtonBar = 19,
  LinkLabel = 24,
  ChildTrackingContainer = 27,
  TabKeeper = 29,
  SpinButton = 31,
  ColorPicker = 32,
  PictureToggle = 43,
  ToggleButton = 44,
  Switch = 45,
};

enum class VisualState : std::int32_t {
  Normal = 0,
  Hover = 1,
  Pressed = 2,
  Released = 3,  // drawn like Hover
  Disabled = 4,
};

// The user handler slots of every window and control, in slot order.
enum class ControlEvent : std::int32_t {
  LeftButtonDown = 0,
  LeftButtonUp = 1,
  RightButtonDown = 2,
  RightButtonUp = 3,
  Click = 4,
  DoubleClick = 5,
  RightDoubleClick = 6,
  Reserved = 7,  // has a slot, never raised, no setter
  MouseEnter = 8,
  MouseLeave = 9,
  KeyDown = 10,
  KeyUp = 11,
  Resized = 12,
  Moved = 13,
  GotFocus = 14,
  LostFocus = 15,
  Destroyed = 16,
  Timer = 17,
};
inline constexpr int kControlEventCount = 18;

}  // namespace tovik
