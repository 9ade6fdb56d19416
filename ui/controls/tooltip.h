// ToolTip: one window of the common-controls tooltip class, for windowless controls.
//
// A windowless control has no window the tooltip could watch, so it registers a tool on its host
// window instead: the tool id is the control's index and the tool rectangle the control's (or an
// item's) rectangle in host client coordinates. The tooltip subclasses the host (TTF_SUBCLASS),
// sees the mouse there and shows the tool's text by itself.
//
// - Plain class: no ControlType, no drawing. UI thread only; every call is a synchronous ANSI
//   message (texts are GBK). A message while there is no window has no effect and answers 0.
// - The object owns its window: destroying the object destroys it. A copy starts without a
//   window (it only remembers the owner), so no window is ever destroyed twice; a move hands the
//   window over.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"

namespace tovik {

class ToolTip {
 public:
  ToolTip() = default;
  ~ToolTip() { Destroy(); }
  ToolTip(const ToolTip& other) : ownerWindow_(other.ownerWindow_) {}
  ToolTip& operator=(const ToolTip& other);
  ToolTip(ToolTip&& other) noexcept;
  ToolTip& operator=(ToolTip&& other) noexcept;

  // Replaces any window of this object (its tools go with it) by a new topmost tooltip window
  // for `owner`; the result is the new window, nullptr when it could not be made.
  HWND Create(HWND owner, bool balloon = false);
  void Destroy();

  // Without a rectangle the tool covers the owner's client area as it is now.
  void AddTool(std::optional<RECT> rect, const Text& text, std::int32_t toolId);
  // The tooltip asks the owner for the text (TTN_GETDISPINFOA) each time it shows.
  void AddCallbackTool(const RECT& rect, std::int32_t toolId);
  LRESULT SetBackColor(COLORREF color);
  LRESULT SetTextColor(COLORREF color);
  // Tips wider than this wrap; the result is the previous maximum.
  std::int32_t SetMaxWidth(std::int32_t width);
  void RemoveTool(std::int32_t toolId);
  std::int32_t ToolCount();
  void SetToolRect(std::int32_t toolId, const RECT& rect);
  void SetToolText(std::int32_t toolId, const Text& text);
  // Tells the tooltip of a mouse move to `at` (owner client coordinates). The tooltip sees the
  // owner's own moves before the owner's handling, so a tool rectangle set by that handling
  // is found only at the next move; this makes it count at once.
  void RelayMouseMove(POINT at);

  HWND Handle() const { return tipWindow_; }
  HWND OwnerWindow() const { return ownerWindow_; }

 private:
  LRESULT SendToolMessage(UINT message, std::int32_t toolId, const RECT& rect, LPSTR text);

  HWND tipWindow_ = nullptr;
  HWND ownerWindow_ = nullptr;
};

}  // namespace tovik
