// The order of the operations HostWindow adds after UiElement's, and its method table.
//
// HostSlot continues UiSlot: own operation n (1-based, as OwnMethodThunk counts them) is slot
// kUiSlotCount + n. The method table is UiElement's followed by one entry per own operation;
// only operations a stub binds have a trampoline, the others are 0. Operations taking or giving
// texts, byte buffers, records, option structs or floating-point values cannot be bound.
#pragma once

#include <cstdint>

#include "ui/core/ui_element.h"

namespace tovik {

enum class HostSlot : int {
  OnCaptionCommand = kUiSlotCount + 1, OnShowWindow, Create, RunMessageLoop, Attach,
  TakeOverWindow, TakeOverChildWindow, ControlAtPoint, HitTestControl, Render, DrawBackground,
  LayoutCaption, DrawCaption, DrawTitleIcon, StoreComposite, PlayShowEffect, Refresh,
  EdgeAtPoint, ResizeByEdge, SetOutline, OnFrameDrag, UpdateFrameCursor, Teardown, TrackHover,
  ForwardMouse, OnLeftButtonDown, OnLeftButtonUp, ApplyPendingFocus, ControlEventHandler,
  ControlRect, OnLeftDoubleClick, OnRightButtonDown, OnRightButtonUp, OnRightDoubleClick,
  OnSize, OnMove, SetResizeHandler, SetRepositionHandler, SetCaptionHandlers,
  SetResizedEventHandler, SetMovedEventHandler, SetCloseQueryHandler, Move, SetFont,
  SetBackgroundPlacement, ObjectFromHandle, AssignIfSet, SetLayeredMode, Shutdown, OnMouseEnter,
  OnMouseLeave, CloseAnimated, Close, Maximize, Minimize, Restore, IsMaximized, IsMinimized,
  ExcludeControls, ClipToControls, BackgroundDc, SetBackground, FocusControl, FocusedControl,
  IsFocusedControl, FocusNextControl, StartBackgroundFade, StepBackgroundFade, Present, OnPaint,
  FreeAttachedSlot, IsTransparentAt, AddImageLayer, AddDcLayer, SetLayerBounds,
  ApplyWindowRegion, InnerRect, SetCursor, Topmost, BuildCaptionButtons, OwnMethodThunk,
  RouteRegisteredMessage, SetSizeLimits, CaptionBarRect, FromHandle, AssignIfSetCopy,
  CountModalWindows, PixelAt, MouseX, MouseY, LoadBackgroundImage, SetBackgroundImageOffset,
  AddRoundRectPath, SetRoundCorners, Snapshot, Layered, UpdateLayered, ModifyWindowLong,
  DragMove, CaptionHeight, SetDropFilesHandler, SetCaptionCommandsBlocked, CollectControlRects,
  SetResizable, BackgroundColor, BackgroundAlpha, BackgroundPlacement, CaptionButtons,
  CaptionButtonStyle, IsResizable, FocusedControlIndex, HoveredControl, BeginCapture,
  EndCapture, SetCursorFromBytes, SetCaptionButtons, IsCapturing, BackgroundImageBytes,
  BrushMode, RecreateCaptionButtons, SetMouseIdleHandler, SetZOrderTopmost,
};
inline constexpr int kHostOwnSlotCount = 122;
static_assert(static_cast<int>(HostSlot::SetZOrderTopmost) == kUiSlotCount + kHostOwnSlotCount);

// The own operation number OwnMethodThunk takes for a slot.
constexpr int OwnMethodNumber(HostSlot slot) { return static_cast<int>(slot) - kUiSlotCount; }
// Place of an own operation in the method table: destroy, copy, UiElement's slots, then it.
constexpr int TableEntryOf(HostSlot slot) { return static_cast<int>(slot) + 2; }

// Destroy, copy, every UiElement slot, then every HostWindow slot.
const std::uintptr_t* HostWindowMethodTable();
inline constexpr int kHostWindowMethodTableSize = kUiSlotCount + kHostOwnSlotCount + 2;

}  // namespace tovik
