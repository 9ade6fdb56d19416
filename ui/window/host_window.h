// HostWindow: a real window (top-level or child) that hosts windowless controls.
//
// Design
// - One object lives for the whole program and owns at most one window at a time: Create binds
//   it to a window and a WindowRecord, Teardown (WM_NCDESTROY) unbinds it and the object can
//   create again. The window procedure is a stub bound to HandleMessage.
// - Its own operations follow UiElement's in a fixed order (HostSlot); OwnMethodThunk makes and
//   caches a stub of one of them for callers that need a plain function pointer.
// - State is grouped in HostWindowFields (values, copied with the object) and
//   HostWindowResources (DCs and stubs, never copied). A copy starts without a window: only the
//   object the registry names gets the window's messages, and only it may tear the window down.
//   Destroying an object that still owns its window destroys the window first, since the
//   window's stub would otherwise call a dead object.
// - The operations the message dispatch calls are virtual, so tests can watch or replace one;
//   each lives in the file of its own concern (show, size state, frame drag, caption bar...).
// - Drawing: Render rebuilds the background image (renderDc, "Fcsx_bjcj"); ComposeWindowImage
//   (window_compose.h) lays the controls over it into the composite cache ("Fcsx_gycj"), which
//   is patched in place for a partial update, and the present routines push the cache (a dirty
//   rectangle for a layered window) or blit it. Scratch images keep their DIB between renders
//   while the size stays the same.
// - The caption ButtonBar is a member tied to the window, like the binding: a copy of the
//   object starts without a bar, and assigning one object to another leaves its bar alone.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"
#include "graphics/canvas.h"
#include "graphics/image_list.h"
#include "ui/controls/button_bar.h"
#include "ui/core/ui_element.h"
#include "ui/window/host_background_options.h"
#include "ui/window/host_caption_types.h"
#include "ui/window/host_slot.h"
#include "ui/window/host_window_fields.h"
#include "ui/window/host_window_options.h"
#include "ui/window/host_property_options.h"
#include "ui/window/host_take_over_options.h"
#include "ui/render/host_surface.h"
#include "ui/render/window_compose.h"

namespace tovik {

// Caption font values; what is not given keeps its value (the face is always the default).
struct CaptionFontUpdate {
  std::optional<COLORREF> color = std::nullopt;
  std::optional<std::int32_t> size = std::nullopt;
  std::optional<std::int32_t> style = std::nullopt;
  std::optional<std::int32_t> glow = std::nullopt;
  std::optional<COLORREF> glowColor = std::nullopt;
  std::optional<std::int32_t> glowRadius = std::nullopt;
  std::int32_t redraw = 1;
};

struct MoveUpdate {
  std::optional<std::int32_t> left = std::nullopt;
  std::optional<std::int32_t> top = std::nullopt;
  std::optional<std::int32_t> width = std::nullopt;
  std::optional<std::int32_t> height = std::nullopt;
};

class HostWindow : public UiElement, public HostSurface {
 public:
  HostWindow();
  HostWindow(const HostWindow& other);
  HostWindow& operator=(const HostWindow& other);
  ~HostWindow() override;

  // The window procedure body (ui/core/host_message_dispatch.cpp and its siblings).
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // Creation and attachment.
  HWND Create(const HostWindowOptions& options = {});
  virtual void Attach(HWND window);
  // First released entry of the window's attached windows; 0 when none or no host window.
  static std::int32_t FreeAttachedSlot(HWND window);
  virtual void Teardown();

  // Binding an object variable to a window's object. Only live HostWindow objects are taken.
  static HostWindow* ObjectFromHandle(ElementHandle<HostWindow>& variable, HWND window,
                                      INT_PTR fallback);
  static HostWindow* FromHandle(ElementHandle<HostWindow>& variable, HWND window);
  static int AssignIfSet(ElementHandle<HostWindow>& variable, HostWindow* object);
  static int AssignIfSetCopy(ElementHandle<HostWindow>& variable, HostWindow* object);

  // The stub of own operation n (1 = OnCaptionCommand) with k argument words, made once per
  // operation and kept; nullptr when the operation cannot be bound.
  void* OwnMethodThunk(std::int32_t n, std::int32_t k);

  std::int32_t Move(const MoveUpdate& update = {});
  void SetFont(const CaptionFontUpdate& update);
  std::int32_t FocusedControl() { return input().focusedControl; }
  std::int32_t FocusedControlIndex() { return input().focusedControl; }
  std::int32_t BackgroundColor() { return background().backgroundColor; }
  std::int32_t BackgroundAlpha() { return background().backgroundAlpha; }
  // Hands a message on to a control when its number is in routedMessageList.
  void RouteRegisteredMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Operations the message dispatch calls.
  virtual LRESULT OnCaptionCommand(HWND window, INT_PTR controlIndex, INT_PTR item);
  virtual void OnShowWindow(HWND window, WPARAM shown, LPARAM status);
  virtual std::int32_t ControlAtPoint(int x, int y);
  virtual void Render(std::optional<int> present, std::optional<int> controls);
  virtual std::int32_t LayoutCaption();
  // DrawCaption on a new canvas that is not begun, outside a render (WM_SETTEXT, SetFont).
  virtual void RedrawCaption();
  virtual void Refresh(std::optional<int> render = std::nullopt);
  virtual void OnFrameDrag(HWND window, LPARAM lParam);
  virtual void UpdateFrameCursor(HWND window, LPARAM lParam);
  virtual void TrackHover(HWND window, LPARAM lParam, WPARAM wParam);
  virtual void ForwardMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnLeftButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnLeftButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnLeftDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnRightButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnRightButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnRightDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnMouseEnter(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnMouseLeave(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnMove(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // 0 when the close query refused the close; otherwise the hide effect ran.
  virtual LRESULT CloseAnimated(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Maximise and restore through the system command; the result is the command's. A layered
  // window laid out by its skin takes the maximised border width meanwhile.
  virtual LRESULT Maximize();
  virtual LRESULT Restore();
  virtual std::int32_t FocusControl(std::int32_t index);
  virtual void FocusNextControl();
  // Gives the focus remembered at the last press (or activation) and forgets it.
  virtual void ApplyPendingFocus();
  std::int32_t IsFocusedControl(std::int32_t index) {
    return index == input().focusedControl ? 1 : 0;
  }
  std::int32_t HoveredControl() { return input().hoveredControl; }
  // 1 when the mouse passes through control n at the cursor, 0 when the control takes it.
  std::int32_t HitTestControl(std::int32_t index);
  // Composes one control's area (its index) or an area of the window (`area`) into the
  // window's composite cache, with a running background cross-fade. The result lends the
  // cache and names what was drawn again; its dc is null when nothing was composed.
  ComposedArea ComposeForUpdate(std::int32_t controlIndex, const RECT* area) override;
  SurfaceCache Composite() override {
    return {resources_.compositeDc, resources_.compositeSize, resources_.compositeUnpushed};
  }
  bool PresentHeld() override { return fields_.paint.presentHeld != 0; }
  virtual void StepBackgroundFade(std::int32_t alpha);
  virtual void Present(HWND window);
  virtual void OnPaint(HWND window, HDC paintDc);
  virtual void ApplyWindowRegion();
  // Replaces the caption bar by one with the CaptionButtonMask `buttons` in the stored style
  // (none for a mask that gives no width). The bar finds its host by the window handle; the
  // registry index is the caller's and not needed here.
  virtual void BuildCaptionButtons(std::int32_t registryIndex, std::int32_t buttons);
  // The caption bar's maximise item shows "restore" (true) or "maximise" (false).
  virtual void UpdateMaximizeButton(bool maximized);
  virtual void LoadBackgroundImage(const Bytes& image);
  virtual COLORREF PixelAt(int x, int y);
  // The window's shadow follows it: shown (1), hidden (0) or moved (no mode).
  virtual void SyncShadowWindow(std::optional<int> showMode);
  // The hide effect of hideEffect, if any; the window stays in its last frame.
  virtual void PlayHideEffect();
  // Plays show effect `effect` (FadeIn when not given) and ends with the window on screen; a
  // number that is no effect refreshes the window from its current images instead.
  virtual void PlayShowEffect(std::optional<std::int32_t> effect = std::nullopt);
  // The modal window's own loop inside Create: returns when the window is gone or asked to
  // close (a WM_NULL posted to it), or on WM_QUIT, which is posted again for the outer loop.
  virtual void RunModalLoop(HWND owner);
  // Asks the window to close: SC_CLOSE, or for a modal window a WM_NULL that ends its loop.
  // Non-zero when the request was posted.
  virtual BOOL Close();
  // Closes the window for good (file dropping off first); nothing without a window.
  virtual void Shutdown();
  // A loop serving this window only; returns once the window is torn down or on WM_QUIT.
  virtual void RunMessageLoop();
  // Open modal windows of the registry, -1 when there is none.
  virtual std::int32_t CountModalWindows();

  // Drawing steps of Render, in the order it calls them.
  virtual void DrawBackground(Canvas& canvas);
  virtual void DrawTitleIcon(Canvas& canvas);
  // partOfRender 0: begins `canvas` on the render DC itself and presents afterwards.
  virtual void DrawCaption(Canvas& canvas, std::int32_t partOfRender);

  // Background, picture and layers.
  void SetBackground(const BackgroundUpdate& update);
  void SetBackgroundImageOffset(std::int32_t x, std::int32_t y);
  void SetBackgroundPlacement(std::optional<std::int32_t> placement, std::int32_t redraw);
  void SetOutline(std::int32_t color, std::int32_t alpha);
  std::int32_t AddImageLayer(const Bytes& image, const LayerPlacement& placement = {});
  std::int32_t AddDcLayer(HDC dc, std::int32_t sourceWidth, std::int32_t sourceHeight,
                          const LayerPlacement& placement = {});
  std::int32_t SetLayerBounds(const LayerBoundsUpdate& update = {});
  std::int32_t BackgroundPlacement() { return background().backgroundPlacement; }
  Bytes BackgroundImageBytes() { return background().backgroundImage; }
  HDC BackgroundDc();

  // Layered mode, region and round corners.
  void SetLayeredMode(std::int32_t on);
  RECT InnerRect();
  static std::int32_t AddRoundRectPath(GpPath* path, float x, float y, float width,
                                       float height, std::int32_t percent);
  void SetRoundCorners(std::int32_t on) { fields_.frame.roundCorners = on; }
  std::int32_t Layered(HWND window, std::optional<std::int32_t> on, std::int32_t redraw);
  void UpdateLayered(const RECT& rect);
  // Any index, pointer-sized values included (GWLP_USERDATA keeps all its bits).
  static std::int32_t ModifyWindowLong(HWND window, int index, LONG_PTR clearBits,
                                       LONG_PTR setBits, UINT posFlags);

  // The cross-fade from fadeOldDc to the current background, `interval` ms per step.
  void StartBackgroundFade(UINT interval);
  // Copies the DC's window-sized area into the existing composite cache.
  void StoreComposite(HDC dc);

  // Caption commands, maximised and minimised states, size limits, frame zones and the size
  // and move notifications.
  // The command the caption item `item` names by its tip text; 1 unless the window is no
  // registered library window (0, nothing done).
  LRESULT RunCaptionCommand(const Text& command, std::int32_t item);
  void SetCaptionHandlers(const CaptionHandlers& handlers = {});
  void SetCaptionCommandsBlocked(std::int32_t value) {
    fields_.caption.captionCommandsBlocked = value;
  }
  // Stores a non-zero height; returns the height.
  std::int32_t CaptionHeight(std::int32_t value = 0);
  virtual LRESULT Minimize();
  std::int32_t IsMaximized() { return fields_.size.maximized; }
  std::int32_t IsMinimized() { return fields_.size.minimized; }
  void SetSizeLimits(const SizeLimits& limits = {});
  FrameEdge EdgeAtPoint(HWND window, LPARAM lParam);
  // Starts sizing from an edge named "左边", "右边", "顶边", "底边", "左上", "右上", "左下" or
  // "右下"; the system command's result, or 1 when the name is none of them (nothing sent).
  LRESULT ResizeByEdge(const Text& edge);
  std::int32_t DragMove(std::optional<std::int32_t> value = std::nullopt);
  void SetResizable(std::int32_t value) { fields_.frame.resizable = value; }
  std::int32_t IsResizable() { return fields_.frame.resizable; }
  void SetResizedEventHandler(SizeHandler handler) { SetResizedHandler(handler); }
  void SetMovedEventHandler(SizeHandler handler) { SetMovedHandler(handler); }
  void SetResizeHandler(SizeHandler handler) { fields_.handlers.resizeHandler = handler; }
  void SetRepositionHandler(SizeHandler handler) { fields_.handlers.repositionHandler = handler; }
  void SetCloseQueryHandler(CloseQueryHandler handler) {
    fields_.handlers.closeQueryHandler = handler;
  }

  // Cursors (host_cursor.cpp). 1 when a cursor was installed, 0 when the old one stays.
  std::int32_t SetCursor(std::int32_t cursorNumber, const std::optional<Text>& path = std::nullopt);
  // One byte: a StandardCursor number; more: a cursor file; empty: forgets the cursor.
  std::int32_t SetCursorFromBytes(const Bytes& bytes);
  // Destroys the cursor this window made, once the window's class no longer shows it.
  void ReleaseOwnedCursor();

  // Small properties and queries (host_properties.cpp, host_snapshot.cpp).
  std::int32_t Topmost(std::optional<std::int32_t> on = std::nullopt);
  BOOL SetZOrderTopmost(std::int32_t on);
  // Mode 0 reads; -1 for a window that is not registered.
  std::int32_t BrushMode(std::int32_t mode, const BrushModeOptions& options = {});
  Bytes Snapshot(const WindowSnapshotOptions& options = {});
  std::int32_t IsTransparentAt(int x, int y);
  int MouseX();
  int MouseY();
  void ExcludeControls(HDC dc);
  void ClipToControls(HDC dc);
  static void CollectControlRects(Array<std::int32_t>& indices, Array<std::int32_t>& parents,
                                  Array<RECT>& rectangles);
  void SetDropFilesHandler(DropFilesHandler handler) {
    fields_.handlers.dropFilesHandler = handler;
  }
  std::int32_t IsCapturing() { return fields_.input.capturing; }
  // Window-wide mouse capture (host_capture.cpp): drag-move is off until EndCapture, which
  // restores it and does nothing before a BeginCapture. BeginCapture returns the capture's
  // result.
  BOOL BeginCapture();
  void EndCapture();
  void SetMouseIdleHandler(MouseIdleHandler handler) { input().mouseIdleHandler = handler; }
  // A copy of the control's rectangle; all 0 for an unregistered window or unknown index.
  RECT ControlRect(std::int32_t index);

  // Taking over windows made by others (host_take_over.cpp, host_take_over_child.cpp).
  // The window's handle, or 0 when it is refused.
  HWND TakeOverWindow(const TakeOverOptions& options);
  HWND TakeOverChildWindow(const TakeOverChildOptions& options);
  // A child host leaves its root window's list of child windows (teardown).
  void LeaveRootChildList();

  // The caption bar (host_caption_bar.cpp). SetCaptionButtons rebuilds it when a mask is given
  // and refreshes the window; RecreateCaptionButtons rebuilds without a refresh. Neither
  // changes the mask the window was created with (CaptionButtons).
  void SetCaptionButtons(std::optional<std::int32_t> buttons = std::nullopt,
                         std::optional<std::int32_t> style = std::nullopt);
  void RecreateCaptionButtons(std::int32_t buttons,
                              std::optional<std::int32_t> style = std::nullopt);
  std::int32_t CaptionButtons() { return fields_.caption.captionButtons; }
  std::int32_t CaptionButtonStyle() { return fields_.caption.captionButtonStyle; }
  // The bar's rectangle in client coordinates; all 0 without a registered window or a bar.
  RECT CaptionBarRect();
  ButtonBar& CaptionBar() { return captionBar_; }

  // The object's state, for the library's own parts and tests.
  HostWindowFields& State() { return fields_; }
  HostWindowResources& Resources() { return resources_; }

 protected:
  void ApplyStoredGeometry() override { Move(); }
  std::int32_t MinimumWidth() override { return fields_.size.minWidth; }
  bool IsLayeredHost() override { return fields_.frame.layered != 0; }
  bool IsChildHost() override { return fields_.binding.isChildHost != 0; }
  void FollowShadowOnShowChange() override;
  void RefreshShadowFromSkin() override;
  void SetCloseRoutine(NotifyHandler handler) override { fields_.handlers.closeRoutine = handler; }
  // Whether the left button is down now, as a frame drag asks it before starting.
  virtual bool LeftButtonHeld();

 private:
  HostBinding& binding() { return fields_.binding; }
  HostBackground& background() { return fields_.background; }
  HostInputState& input() { return fields_.input; }

  // Message groups of HandleMessage; nullopt goes on to the end of handling.
  std::optional<LRESULT> HandleKeyboardMessage(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
  std::optional<LRESULT> HandleMouseMessage(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
  std::optional<LRESULT> HandleLifecycleMessage(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
  std::optional<LRESULT> HandleGeometryMessage(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
  std::optional<LRESULT> HandleControlRequest(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);
  void StopIdleTimerIfMoved(UINT message);
  // The layers, in order, onto a W x H target; the window outline.
  void DrawLayers(HDC target, int W, int H);
  void DrawOutline(Canvas& canvas, int W, int H);
  void CaptionDoubleClickToggle(LPARAM lParam);
  LRESULT Fallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT EndOfHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Relays to the focused control; -1 when there is none (SendToControl's "not delivered").
  LRESULT RelayToFocused(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnMouseIdleTick(HWND window);
  void OnDropFiles(HWND window, WPARAM wParam, LPARAM lParam);
  void UpdateTrackedControls(HWND window);
  void AddTrackedControl(HWND window, std::int32_t index);
  void ReenableDisabledWindows();
  void ResetAfterTeardown();
  void StoreCreationOptions(const HostWindowOptions& options);
  // ControlMessage::LayoutChanged: border width, corner and caption follow the skin painter.
  void OnSkinLayoutChanged(HWND window);

  // Keeps the caption bar at the top right corner of a window `windowWidth` wide.
  void PlaceCaptionBar(std::int32_t windowWidth);

  HostWindowFields fields_;
  HostWindowResources resources_;
  ButtonBar captionBar_;
  ImageList captionImages_;  // the strip cut for the bar, only while it is built
};

// The windows of the calling thread that have no parent, in FindWindowExA order; appended to
// `windows`. Returns how many were appended.
int ListThreadWindows(Array<HWND>& windows);

// ShowWindowAsync: the window's thread shows it when it gets to it.
BOOL ShowWindowNoWait(HWND window, int command);

}  // namespace tovik
