// HostWindow's method table: UiElement's entries, then a trampoline for each own operation
// whose arguments and result are plain words. The others (texts, byte buffers, option structs,
// records, floating-point values) have no entry, and OwnMethodThunk refuses them.
#include <array>
#include <cstring>

#include "ui/core/word_entry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// The caption bar calls this with (host window, bar's control index, item position).
LRESULT OnCaptionCommandEntry(void** h, HWND window, INT_PTR controlIndex, INT_PTR item) {
  // The slot holds a UiElement pointer; casting to UiElement first and then down to HostWindow
  // applies any base-class offset that a direct cast from void* would skip.
  return static_cast<HostWindow*>(static_cast<UiElement*>(*h))
      ->OnCaptionCommand(window, controlIndex, item);
}

// SetCursor's file name is a text: the stub form takes the cursor number only.
INT_PTR SetCursorEntry(void** h, INT_PTR number) {
  // Only the low 32 bits of the word reach SetCursor.
  return static_cast<HostWindow*>(static_cast<UiElement*>(*h))
      ->SetCursor(static_cast<std::int32_t>(number));
}

// One row of the table: the slot to fill and the address to store in it.
struct Binding {
  HostSlot slot;
  // A function address held as an integer, either one of the two hand-written trampolines above or
  // the one WordEntry produces for a member function.
  std::uintptr_t entry;
};

// The table starts all zero, takes UiElement's first kUiSlotCount + 2 words, then has each row
// written over its slot, so a host entry sharing a slot with an inherited one replaces it and a
// slot nobody fills stays 0.
std::array<std::uintptr_t, kHostWindowMethodTableSize> BuildHostTable() {
  using H = HostWindow;
  // Row order matters only if a slot appears twice, and then the later row wins; two rows use the
  // hand-written trampolines above instead of WordEntry.
  const Binding bindings[] = {
      {HostSlot::OnCaptionCommand, reinterpret_cast<std::uintptr_t>(&OnCaptionCommandEntry)},
      {HostSlot::OnShowWindow, WordEntry<&H::OnShowWindow>()},
      {HostSlot::RunMessageLoop, WordEntry<&H::RunMessageLoop>()},
      {HostSlot::Attach, WordEntry<&H::Attach>()},
      {HostSlot::ControlAtPoint, WordEntry<&H::ControlAtPoint>()},
      {HostSlot::HitTestControl, WordEntry<&H::HitTestControl>()},
      {HostSlot::Render, WordEntry<&H::Render>()},
      {HostSlot::LayoutCaption, WordEntry<&H::LayoutCaption>()},
      {HostSlot::StoreComposite, WordEntry<&H::StoreComposite>()},
      {HostSlot::PlayShowEffect, WordEntry<&H::PlayShowEffect>()},
      {HostSlot::Refresh, WordEntry<&H::Refresh>()},
      {HostSlot::EdgeAtPoint, WordEntry<&H::EdgeAtPoint>()},
      {HostSlot::SetOutline, WordEntry<&H::SetOutline>()},
      {HostSlot::OnFrameDrag, WordEntry<&H::OnFrameDrag>()},
      {HostSlot::UpdateFrameCursor, WordEntry<&H::UpdateFrameCursor>()},
      {HostSlot::Teardown, WordEntry<&H::Teardown>()},
      {HostSlot::TrackHover, WordEntry<&H::TrackHover>()},
      {HostSlot::ForwardMouse, WordEntry<&H::ForwardMouse>()},
      {HostSlot::OnLeftButtonDown, WordEntry<&H::OnLeftButtonDown>()},
      {HostSlot::OnLeftButtonUp, WordEntry<&H::OnLeftButtonUp>()},
      {HostSlot::ApplyPendingFocus, WordEntry<&H::ApplyPendingFocus>()},
      {HostSlot::OnLeftDoubleClick, WordEntry<&H::OnLeftDoubleClick>()},
      {HostSlot::OnRightButtonDown, WordEntry<&H::OnRightButtonDown>()},
      {HostSlot::OnRightButtonUp, WordEntry<&H::OnRightButtonUp>()},
      {HostSlot::OnRightDoubleClick, WordEntry<&H::OnRightDoubleClick>()},
      {HostSlot::OnSize, WordEntry<&H::OnSize>()},
      {HostSlot::OnMove, WordEntry<&H::OnMove>()},
      {HostSlot::SetResizeHandler, WordEntry<&H::SetResizeHandler>()},
      {HostSlot::SetRepositionHandler, WordEntry<&H::SetRepositionHandler>()},
      {HostSlot::SetResizedEventHandler, WordEntry<&H::SetResizedEventHandler>()},
      {HostSlot::SetMovedEventHandler, WordEntry<&H::SetMovedEventHandler>()},
      {HostSlot::SetCloseQueryHandler, WordEntry<&H::SetCloseQueryHandler>()},
      {HostSlot::SetBackgroundPlacement, WordEntry<&H::SetBackgroundPlacement>()},
      {HostSlot::SetLayeredMode, WordEntry<&H::SetLayeredMode>()},
      {HostSlot::Shutdown, WordEntry<&H::Shutdown>()},
      {HostSlot::OnMouseEnter, WordEntry<&H::OnMouseEnter>()},
      {HostSlot::OnMouseLeave, WordEntry<&H::OnMouseLeave>()},
      {HostSlot::CloseAnimated, WordEntry<&H::CloseAnimated>()},
      {HostSlot::Close, WordEntry<&H::Close>()},
      {HostSlot::Maximize, WordEntry<&H::Maximize>()},
      {HostSlot::Minimize, WordEntry<&H::Minimize>()},
      {HostSlot::Restore, WordEntry<&H::Restore>()},
      {HostSlot::IsMaximized, WordEntry<&H::IsMaximized>()},
      {HostSlot::IsMinimized, WordEntry<&H::IsMinimized>()},
      {HostSlot::ExcludeControls, WordEntry<&H::ExcludeControls>()},
      {HostSlot::ClipToControls, WordEntry<&H::ClipToControls>()},
      {HostSlot::BackgroundDc, WordEntry<&H::BackgroundDc>()},
      {HostSlot::FocusControl, WordEntry<&H::FocusControl>()},
      {HostSlot::FocusedControl, WordEntry<&H::FocusedControl>()},
      {HostSlot::IsFocusedControl, WordEntry<&H::IsFocusedControl>()},
      {HostSlot::FocusNextControl, WordEntry<&H::FocusNextControl>()},
      {HostSlot::StartBackgroundFade, WordEntry<&H::StartBackgroundFade>()},
      {HostSlot::StepBackgroundFade, WordEntry<&H::StepBackgroundFade>()},
      {HostSlot::Present, WordEntry<&H::Present>()},
      {HostSlot::OnPaint, WordEntry<&H::OnPaint>()},
      {HostSlot::FreeAttachedSlot, WordEntry<&H::FreeAttachedSlot>()},
      {HostSlot::IsTransparentAt, WordEntry<&H::IsTransparentAt>()},
      {HostSlot::ApplyWindowRegion, WordEntry<&H::ApplyWindowRegion>()},
      {HostSlot::SetCursor, reinterpret_cast<std::uintptr_t>(&SetCursorEntry)},
      {HostSlot::Topmost, WordEntry<&H::Topmost>()},
      {HostSlot::BuildCaptionButtons, WordEntry<&H::BuildCaptionButtons>()},
      {HostSlot::OwnMethodThunk, WordEntry<&H::OwnMethodThunk>()},
      {HostSlot::RouteRegisteredMessage, WordEntry<&H::RouteRegisteredMessage>()},
      {HostSlot::CountModalWindows, WordEntry<&H::CountModalWindows>()},
      {HostSlot::PixelAt, WordEntry<&H::PixelAt>()},
      {HostSlot::MouseX, WordEntry<&H::MouseX>()},
      {HostSlot::MouseY, WordEntry<&H::MouseY>()},
      {HostSlot::SetBackgroundImageOffset, WordEntry<&H::SetBackgroundImageOffset>()},
      {HostSlot::SetRoundCorners, WordEntry<&H::SetRoundCorners>()},
      {HostSlot::Layered, WordEntry<&H::Layered>()},
      {HostSlot::ModifyWindowLong, WordEntry<&H::ModifyWindowLong>()},
      {HostSlot::DragMove, WordEntry<&H::DragMove>()},
      {HostSlot::CaptionHeight, WordEntry<&H::CaptionHeight>()},
      {HostSlot::SetDropFilesHandler, WordEntry<&H::SetDropFilesHandler>()},
      {HostSlot::SetCaptionCommandsBlocked, WordEntry<&H::SetCaptionCommandsBlocked>()},
      {HostSlot::SetResizable, WordEntry<&H::SetResizable>()},
      {HostSlot::BackgroundColor, WordEntry<&H::BackgroundColor>()},
      {HostSlot::BackgroundAlpha, WordEntry<&H::BackgroundAlpha>()},
      {HostSlot::BackgroundPlacement, WordEntry<&H::BackgroundPlacement>()},
      {HostSlot::CaptionButtons, WordEntry<&H::CaptionButtons>()},
      {HostSlot::CaptionButtonStyle, WordEntry<&H::CaptionButtonStyle>()},
      {HostSlot::IsResizable, WordEntry<&H::IsResizable>()},
      {HostSlot::FocusedControlIndex, WordEntry<&H::FocusedControlIndex>()},
      {HostSlot::HoveredControl, WordEntry<&H::HoveredControl>()},
      {HostSlot::BeginCapture, WordEntry<&H::BeginCapture>()},
      {HostSlot::EndCapture, WordEntry<&H::EndCapture>()},
      {HostSlot::SetCaptionButtons, WordEntry<&H::SetCaptionButtons>()},
      {HostSlot::IsCapturing, WordEntry<&H::IsCapturing>()},
      {HostSlot::RecreateCaptionButtons, WordEntry<&H::RecreateCaptionButtons>()},
      {HostSlot::SetMouseIdleHandler, WordEntry<&H::SetMouseIdleHandler>()},
      {HostSlot::SetZOrderTopmost, WordEntry<&H::SetZOrderTopmost>()},
  };
  std::array<std::uintptr_t, kHostWindowMethodTableSize> table{};
  // Copies kUiSlotCount + 2 words, which requires kHostWindowMethodTableSize to be at least that
  // large.
  std::memcpy(table.data(), UiElementMethodTable(), sizeof(std::uintptr_t) * (kUiSlotCount + 2));
  // TableEntryOf counts from 1: a slot whose entry number is 1 lands in table[0], so every number
  // it gives must lie between 1 and the table size.
  for (const Binding& binding : bindings) table[TableEntryOf(binding.slot) - 1] = binding.entry;
  // Returned by value; HostWindowMethodTable keeps the one copy that lives on.
  return table;
}

}  // namespace

// Built on the first call only; later calls get the same array, which lasts until program exit, so
// callers may keep the returned pointer.
const std::uintptr_t* HostWindowMethodTable() {
  // A function-local static, so C++ runs BuildHostTable once even when first calls come from
  // several threads.
  static const auto table = BuildHostTable();
  return table.data();
}

}  // namespace tovik
