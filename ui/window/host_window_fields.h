// The state a HostWindow keeps besides what every element has, grouped by concern.
//
// HostWindowFields are plain values: a copy of a window object copies them all. What owns an
// operating-system object (memory DCs, the cached method stubs) lives in HostWindowResources,
// which moves but never copies, so no copy can free a DC or a stub twice. The window handle
// and registry index are values here, but a copy starts unbound (see HostWindow's copy).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "graphics/gdi_helpers.h"
#include "graphics/skin_painter.h"
#include "graphics/win_holders.h"
#include "services/array.h"
#include "services/bytes.h"
#include "ui/core/callback_thunk.h"
#include "ui/core/handler_types.h"
#include "ui/core/window_records.h"
#include "ui/window/host_caption_types.h"

namespace tovik {

// Caption buttons asked for at creation.
enum class CaptionButtonMask : std::int32_t {
  Close = 1, Maximize = 2, Minimize = 4, Menu = 8, Skin = 16,
};

// Answers 1 to let a close go ahead; anything else keeps the window.
using CloseQueryHandler = LRESULT(CALLBACK*)(HWND window);
// One call per dropped file: (window, full file name, WM_DROPFILES lParam, control under the
// drop point or 0). The result is not used.
using DropFilesHandler = LRESULT(CALLBACK*)(HWND window, const char* fileName, LPARAM lParam,
                                            INT_PTR index);
// (window, control under the mouse or 0, x, y, milliseconds at rest).
using MouseIdleHandler = void(CALLBACK*)(HWND window, INT_PTR index, int x, int y, int elapsed);

// Which window this object owns and how it relates to other windows.
struct HostBinding {
  HWND hwnd = nullptr;
  HWND ownerWindow = nullptr;
  std::int32_t registryIndex = 0;
  Text className;                 // empty for a taken-over window
  WNDPROC baseWindowProc = nullptr;  // what "Fc_hProc" holds
  std::int32_t followsOwner = 0;
  std::int32_t ownerSlot = 0;     // entry in the owner's attached windows
  std::int32_t isChildHost = 0;
  std::int32_t reparentedPopup = 0;
  std::int32_t closing = 0;
};

// A modal window and the windows it disabled.
struct HostModalState {
  std::int32_t modal = 0;
  std::int32_t modalWindowsReenabled = 0;
  std::int32_t modalClosePosted = 0;
  Array<HWND> disabledWindows;
};

// Where a background image that is not nine-grid goes (see DrawBackground).
enum class BackgroundPlacementMode : std::int32_t {
  AtOffset = 0, RightAligned = 1, Centred = 2, Stretched = 3, Tiled = 4,
};

// One layer painted over the background: an image held by its painter, or a caller's DC.
struct LayerRecord {
  SkinPainter skin;  // image layer: nine-grid painter of the image; DC layer: unset
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t kind = 0;  // 0 image, 1 DC
  HDC dc = nullptr;       // the caller's, must outlive the layer
  std::int32_t sourceWidth = 0, sourceHeight = 0;
  std::int32_t alpha = 255;
};

struct HostBackground {
  Bytes backgroundImage;
  SkinPainter backgroundSkin;  // holds a nine-grid image
  std::int32_t backgroundPlacement = 0;
  std::int32_t backgroundIsNineGrid = 0;
  std::int32_t backgroundColor = 0;  // COLORREF; -1 = none
  std::int32_t backgroundAlpha = 0;
  std::int32_t backgroundPictureWidth = 0;
  std::int32_t backgroundPictureHeight = 0;
  std::int32_t backgroundPictureX = 0;
  std::int32_t backgroundPictureY = 0;
  std::vector<LayerRecord> layers;
};

// Frame, outline and shape.
struct HostFrame {
  std::int32_t layered = 0;
  std::int32_t layeredExStyle = 0;
  std::int32_t outlined = 0;
  COLORREF outlineColor = 0;
  std::int32_t outlineAlpha = 0;
  COLORREF innerOutlineColor = 0;
  std::int32_t innerOutlineAlpha = 0;
  std::int32_t singleOutline = 0;
  std::int32_t roundCorners = 0;
  std::int32_t cornerSize = 0;
  std::int32_t borderWidth = 0;
  std::int32_t savedBorderProperty = 0;
  std::int32_t savedBorderWidth = 0;
  std::int32_t borderSwapped = 0;  // 1 from Maximize's border swap until Restore undoes it
  std::int32_t resizable = 0;
  std::int32_t sizingBorder = 0;
  std::int32_t dragMove = 0;
  std::int32_t savedDragMove = 0;
};

// Caption text, title icon, caption buttons and the caption font.
struct HostCaption {
  std::int32_t showCaption = 0;
  RECT captionRect{};
  Bytes titleIcon;
  RECT titleIconRect{};  // x, y, width, height (not edges); 0 = not set
  std::int32_t titleIconLayout = 0;
  std::int32_t captionHeight = 0;  // -1 = no caption strip
  std::int32_t captionButtons = 0;  // CaptionButtonMask bits
  std::int32_t captionButtonStyle = 0;
  std::int32_t maximizeItem = 0;
  std::int32_t captionCommandsBlocked = 0;
  Text fontName;
  COLORREF fontColor = 0;
  std::int32_t fontSize = 0;
  std::int32_t fontStyle = 0;
  std::int32_t fontGlow = 0;
  COLORREF fontGlowColor = 0;
  std::int32_t fontGlowRadius = 0;
};

// Size, size limits and the maximised and minimised states.
struct HostSizeState {
  std::int32_t restoreMaximized = 0;
  std::int32_t maximized = 0;
  std::int32_t minimized = 0;
  std::int32_t sizeLimitsOn = 0;
  std::int32_t minWidth = 0, minHeight = 0;
  std::int32_t maxWidth = 0, maxHeight = 0;
  std::int32_t windowWidth = 0, windowHeight = 0;
  std::int32_t sizeGrew = 0;
  FloatRect floatRect;  // left, top, width, height as given at creation
  std::int32_t awaitingFirstSize = 0;
};

// Mouse, keyboard and focus bookkeeping of the message dispatch.
struct HostInputState {
  std::int32_t previousHoveredControl = 0;
  std::int32_t hoveredControl = 0;
  std::int32_t focusedControl = 0;
  std::int32_t pendingFocus = 0;
  std::int32_t mouseTracked = 0;
  std::int32_t pressedOnWindow = 0;
  std::int32_t dragMoving = 0;
  std::int32_t capturing = 0;
  std::int32_t keyDownSeen = 0;
  UINT lastMessage = 0;
  std::int32_t lastPressWasDoubleClick = 0;
  WPARAM lastMouseKeys = 0;
  HCURSOR cursor = nullptr;
  MouseIdleHandler mouseIdleHandler = nullptr;  // its address is also the idle timer's id
  UINT_PTR mouseIdleTimer = 0;
  std::int32_t mouseIdleElapsed = 0;
  RECT trackReferenceRect{};
  Array<std::int32_t> trackedControls;
};

// Painting, the background cross-fade and the show and hide effects.
struct HostPaintState {
  std::int32_t paintPending = 0;
  std::int32_t paintFromCache = 0;
  std::int32_t firstShowPending = 0;
  UINT_PTR fadeTimer = 0;
  std::int32_t fadeAlpha = 0;
  std::int32_t showEffect = 0;  // a show-effect code; 0 = none
  std::int32_t hideEffect = 0;  // a hide-effect code; 0 = none
  // 1 from a size change announced to a layered window until it has that size: what is drawn
  // for the new size waits, so the screen never shows it in the old rectangle.
  std::int32_t presentHeld = 0;
};

// The application's routines.
struct HostHandlers {
  NotifyHandler createdHandler = nullptr;
  CloseQueryHandler closeQueryHandler = nullptr;
  SizeHandler resizeHandler = nullptr;
  SizeHandler repositionHandler = nullptr;
  CaptionCommandHandler skinCommandHandler = nullptr;
  CaptionCommandHandler menuCommandHandler = nullptr;
  CaptionCommandHandler minimizeCommandHandler = nullptr;
  MaximizeCommandHandler maximizeCommandHandler = nullptr;
  CaptionCommandHandler closeCommandHandler = nullptr;
  NotifyHandler closeRoutine = nullptr;
  DropFilesHandler dropFilesHandler = nullptr;
};

struct HostWindowFields {
  HostBinding binding;
  HostModalState modalState;
  HostBackground background;
  HostFrame frame;
  HostCaption caption;
  HostSizeState size;
  HostInputState input;
  HostPaintState paint;
  HostHandlers handlers;
  Text extraText;  // kept for callers; the library never reads it
};

// A stub of one of the window's own operations, made once and kept (OwnMethodThunk).
struct OwnMethodThunkEntry {
  std::int32_t method = 0;  // 1 = the first operation HostWindow adds
  CallbackThunk thunk;
};

// What the object owns outside the heap. Moves; a copy of the window object starts with none.
struct HostWindowResources {
  MemoryDc renderDc;             // rendered background ("Fcsx_bjcj")
  MemoryDc compositeDc;          // composed window image ("Fcsx_gycj")
  MemoryDc fadeOldDc;            // old background of a cross-fade ("Fc_Jbcj")
  MemoryDc captionDc;
  MemoryDc backgroundPictureDc;
  SIZE compositeSize{};          // of compositeDc's DIB
  // What compositeDc changed since a layered push last put it on screen: a partial push
  // carries it along, so the screen always ends up showing the whole cache.
  RECT compositeUnpushed{};
  SIZE renderSize{};             // of renderDc's DIB
  // The render under way started from a cleared image (nothing copied in under it).
  bool renderStartedClear = false;
  std::vector<OwnMethodThunkEntry> ownMethodThunks;
  // The cursor this window made (a file or bytes) and must destroy; shared system cursors
  // are never held here. It can outlive `HostInputState.cursor` being cleared, because the
  // class cursor and "Ck_YGbzz" still show it.
  HCURSOR ownedCursor = nullptr;
  // The window's icons loaded by name; they live as long as the window shows them.
  LoadedImage smallIcon;
  LoadedImage largeIcon;
};

}  // namespace tovik
