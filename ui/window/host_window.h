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
// - Some operations belong to work not built yet (rendering, caption bar, animations, modal and
//   focus loops, shadows). They are virtual members whose bodies live in
//   host_window_pending.cpp and do only the default step named there; later work fills them.
// - Drawing: Render rebuilds the background image (renderDc, "Fcsx_bjcj"); ComposeWindowImage
//   (window_compose.h) lays the controls over it into the composite cache ("Fcsx_gycj"), which
//   is patched in place for a partial update, and the present routines push the cache (a dirty
//   rectangle for a layered window) or blit it. Scratch images keep their DIB between renders
//   while the size stays the same.
// - The caption ButtonBar and the caption ImageList are not members yet.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"
#include "graphics/canvas.h"
#include "ui/core/ui_element.h"
#include "ui/window/host_background_options.h"
#include "ui/window/host_slot.h"
#include "ui/window/host_window_fields.h"
#include "ui/window/host_window_options.h"
#include "ui/window/window_compose.h"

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

class HostWindow : public UiElement {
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
  std::int32_t BackgroundColor() { return background().backgroundColor; }
  std::int32_t BackgroundAlpha() { return background().backgroundAlpha; }
  // Hands a message on to a control when its number is in routedMessageList.
  void RouteRegisteredMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Operations of later work, called by the dispatch (bodies: host_window_pending.cpp).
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
  virtual void Maximize();
  virtual void Restore();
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
  virtual ComposedArea ComposeForUpdate(std::int32_t controlIndex, const RECT* area);
  virtual void StepBackgroundFade(std::int32_t alpha);
  virtual void Present(HWND window);
  virtual void OnPaint(HWND window, HDC paintDc);
  virtual void ApplyWindowRegion();
  virtual void BuildCaptionButtons(std::int32_t registryIndex, std::int32_t buttons);
  // The caption bar's maximise item shows "restore" (true) or "maximise" (false).
  virtual void UpdateMaximizeButton(bool maximized);
  virtual void LoadBackgroundImage(const Bytes& image);
  virtual COLORREF PixelAt(int x, int y);
  // The window's shadow follows it: shown (1), hidden (0) or moved (no mode).
  virtual void SyncShadowWindow(std::optional<int> showMode);
  virtual void PlayHideEffect();
  // Plays show effect `effect` once; ends with the window on screen.
  virtual void PlayShowEffect(std::int32_t effect);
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
  static std::int32_t ModifyWindowLong(HWND window, int index, LONG clearBits, LONG setBits,
                                       UINT posFlags);

  // The cross-fade from fadeOldDc to the current background, `interval` ms per step.
  void StartBackgroundFade(UINT interval);
  // Copies the DC's window-sized area into the existing composite cache.
  void StoreComposite(HDC dc);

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

  HostWindowFields fields_;
  HostWindowResources resources_;
};

// The windows of the calling thread that have no parent, in FindWindowExA order; appended to
// `windows`. Returns how many were appended.
int ListThreadWindows(Array<HWND>& windows);

}  // namespace tovik
