// Creating a host window, attaching it on WM_CREATE, and tearing it down on WM_NCDESTROY.
#include <windows.h>
#include <shellapi.h>

#include "ui/core/host_shadow_window.h"
#include "ui/core/window_property.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/window/take_over_steps.h"
#include "ui/render/window_creation_helpers.h"
#include "ui/window/window_image_helpers.h"
#include "ui/window/window_placement.h"

namespace tovik {
namespace {

// This bit is ORed into the creation style only when options.modal is set (see CreationStyle).
constexpr DWORD kModalStyleBit = 0x40;

// The program's icons, made once: every window shows the same two.
const DefaultIcons& ProgramIcons() {
  // A function-local static, so LoadDefaultIcons runs on the first call only. Every window shares
  // this pair, which is why Teardown frees only the icons loaded by name.
  static const DefaultIcons icons = LoadDefaultIcons();
  return icons;
}

// A non-zero options.style is returned unchanged, with none of the bits below. A modal window is
// visible whatever options.visible says: modal 1 with visible 0 still gives WS_VISIBLE plus
// kModalStyleBit.
DWORD CreationStyle(const HostWindowOptions& options) {
  if (options.style != 0) return options.style;
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU;
  if (options.modal) return style | WS_VISIBLE | kModalStyleBit;
  if (options.visible) style |= WS_VISIBLE;
  return style;
}

DWORD CreationExStyle(const HostWindowOptions& options) {
  // Each window gets exactly one of WS_EX_APPWINDOW or WS_EX_TOOLWINDOW. The other three flags are
  // added one by one, and options.style has no effect on the extended style.
  DWORD style = options.inTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
  if (options.layered) style |= WS_EX_LAYERED;
  if (options.clickThrough) style |= WS_EX_TRANSPARENT;
  if (options.topmost) style |= WS_EX_TOPMOST;
  return style;
}

}  // namespace

// Runs before CreateWindowExA, so Attach, which runs while the window is being created, already
// finds these values in fields_. The awaiting-first-size mark set here for a non-layered window is
// cleared again at the end of Attach.
void HostWindow::StoreCreationOptions(const HostWindowOptions& o) {
  StoreHostLook(o.look, fields_);
  HostCaption& caption = fields_.caption;
  HostFrame& frame = fields_.frame;
  caption.titleIconRect = o.titleIconRect;
  caption.titleIcon = o.titleIcon;
  fields_.binding.isChildHost = 0;
  fields_.modalState.modalClosePosted = 0;
  fields_.modalState.modalWindowsReenabled = 0;
  fields_.modalState.modal = o.modal;
  fields_.handlers.createdHandler = o.createdHandler;
  fields_.paint.hideEffect = o.hideEffect;
  fields_.paint.showEffect = o.showEffect;
  frame.dragMove = o.dragMove;
  frame.layered = o.layered;
  if (!frame.layered) fields_.size.awaitingFirstSize = 1;
}

// Returns nullptr when this object still holds a live window or when CreateWindowExA fails. For a
// modal window the call only returns after RunModalLoop ends, so the handle it returns may already
// be destroyed.
HWND HostWindow::Create(const HostWindowOptions& options) {
  HostBinding& binding = fields_.binding;
  if (binding.hwnd && IsWindow(binding.hwnd)) return nullptr;
  UnregisterRetiredClasses();
  // The class an earlier window of this object registered is given back before a new one is
  // registered.
  if (!binding.className.empty()) UnregisterWindowClass(binding.className);
  // An owner handle that is not a window counts as none: the window is then centred on the work
  // area, and followOwner is dropped.
  const HWND owner = options.owner && IsWindow(options.owner) ? options.owner : nullptr;
  binding.ownerWindow = owner;
  binding.closing = 0;
  StoreCreationOptions(options);

  const int windowWidth = options.width;
  const int windowHeight = options.height;
  int x = 0, y = 0;
  if (owner) {
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    // For an owner spanning x 100 to 900 and a width of 420, x = 100 + (800 - 420) / 2 = 290. A
    // window wider than its owner starts left of the owner's edge.
    x = ownerRect.left + (ownerRect.right - ownerRect.left - windowWidth) / 2;
    y = ownerRect.top + (ownerRect.bottom - ownerRect.top - windowHeight) / 2;
  } else {
    const POINT place = PlaceOnWorkArea(CurrentWorkArea(), windowWidth, windowHeight);
    x = place.x;
    y = place.y;
  }
  // Each axis is overridden on its own. Setting left to 10 with top unset keeps the centred y.
  x = options.left.value_or(x);
  y = options.top.value_or(y);

  fields_.size.windowWidth = windowWidth;
  fields_.size.windowHeight = windowHeight;
  fields_.caption.showCaption = options.showCaption;
  fields_.paint.firstShowPending = 1;
  Name(Text("0"));

  HostBackground& back = fields_.background;
  // The picture blends into the window colour on its right and bottom edges.
  if (!fields_.frame.layered) FadeBackgroundPictureEdges(back, 1);
  LoadBackgroundImage(back.backgroundImage);
  binding.followsOwner = owner ? options.followOwner : 0;
  // A skin's border width wins. Otherwise the border is 2 for an outlined look and 0 for none.
  // Attach reads this value to set the border properties.
  fields_.frame.borderWidth =
      options.look.skin.IsSet() ? options.look.skin.BorderWidth() : (options.look.outlined ? 2 : 0);

  WindowRegistry& registry = WindowRegistry::Instance();
  // The index names the default class and is stored in the binding. Teardown later looks up the
  // same slot through the window's property to release it.
  const int index = registry.Take(this);
  registry[index].windowProcThunk = MakeWindowProcedure(*this);
  const WNDPROC procedure = registry[index].windowProcThunk.As<WNDPROC>();
  const Text className =
      options.className.empty() ? DefaultWindowClassName(index) : options.className;
  // RegisterWindowClass writes the name it actually registered into binding.className, and
  // CreateWindowExA uses that name rather than className.
  UnregisterWindowClass(className);
  // A name another program part holds gets the procedure's address appended: using that
  // class would route this window's messages to someone else.
  RegisterWindowClass(className, procedure, &binding.className);
  binding.baseWindowProc = procedure;
  binding.registryIndex = index;
  SetControlIndex(0);
  registry.PrepareForNewWindow(index);
  // Drawing is deferred only for a window created hidden. OnShowWindow then does the full render
  // when the window is first shown.
  registry[index].drawingDeferred = options.deferDrawing && !options.visible ? 1 : 0;

  SetGeometry({.left = x, .top = y, .width = windowWidth, .height = windowHeight,
               .layoutMode = options.look.skin.IsSet() ? 1 : 0, .skin = &options.look.skin,
               .layoutNotify = 1});
  SetCaptionText(options.caption);
  fields_.size.floatRect = FloatRect{static_cast<float>(x), static_cast<float>(y),
                                     static_cast<float>(windowWidth),
                                     static_cast<float>(windowHeight)};

  HostModalState& modal = fields_.modalState;
  // This runs before CreateWindowExA, so the new modal window is not in the list. EnableWindow
  // returns zero for a window that was enabled, so only those windows are recorded, and windows
  // that were already disabled stay disabled afterwards.
  if (modal.modal) {
    Array<HWND> windows;
    ListThreadWindows(windows);
    for (HWND window : windows) {
      if (!EnableWindow(window, FALSE)) modal.disabledWindows.Append(window);
    }
  }

  HWND window = CreateWindowExA(CreationExStyle(options), binding.className.c_str(),
                                options.caption.c_str(), CreationStyle(options), x, y,
                                windowWidth, windowHeight, owner, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  // The handle is stored even when it is null, so a failed Create leaves binding.hwnd null.
  binding.hwnd = window;
  WindowRecord& record = registry[index];
  record.hwnd = window;
  if (!window) {
    // Otherwise every other window of the program would stay disabled for good.
    if (modal.modal) ReenableDisabledWindows();
    // Nothing may point at this object or at the procedure stub the record frees.
    registry.Release(index);
    UnregisterWindowClass(binding.className);
    binding.className.clear();
    binding.baseWindowProc = nullptr;
    binding.registryIndex = 0;
    return nullptr;
  }

  BuildCaptionButtons(index, fields_.caption.captionButtons);
  if (options.iconName.empty()) {
    const DefaultIcons& icons = ProgramIcons();
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.large));
  } else {
    // Looked up as a resource of the program; never loaded from a file. The window owns
    // both icons until its teardown.
    const int size = options.iconSize == 0 ? 32 : options.iconSize;
    const auto load = [&options](int width, int height) {
      return LoadedImage(LoadImageA(GetModuleHandleA(nullptr), options.iconName.c_str(),
                                    options.iconType, width, height, LR_DEFAULTCOLOR),
                         options.iconType);
    };
    resources_.smallIcon = load(size, size);
    resources_.largeIcon = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    SendMessageA(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(resources_.smallIcon.get()));
    SendMessageA(window, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(resources_.largeIcon.get()));
  }
  // Only the exact value 1 turns on file drops; any other non-zero value leaves them off.
  if (options.look.acceptFiles == 1) {
    DragAcceptFiles(window, TRUE);
    AllowDropMessages();
  }
  // CountModalWindows counts records that are not released and have modal set.
  record.modal = 0;
  if (modal.modal) {
    record.modal = 1;
    // RunModalLoop blocks until the window is gone, a WM_QUIT arrives or a close is asked for.
    // Only then does Create return.
    RunModalLoop(owner);
  }
  return window;
}

// Binds the new handle to this object. It stores the original procedure and marker properties on
// the window, fills the registry record and gives the frame its border, shape and shadow. It then
// places a window that follows its owner relative to that owner, and renders for the first time.
void HostWindow::Attach(HWND window) {
  HostBinding& binding = fields_.binding;
  const int index = binding.registryIndex;
  SetWindowHandle(window);
  // A null window leaves the previously stored handle in place.
  if (window) binding.hwnd = window;
  fields_.background.layers.clear();
  // Teardown reads this property back to put the window procedure back.
  SetProperty(window, "Fc_hProc", reinterpret_cast<INT_PTR>(binding.baseWindowProc));
  SetRegistryIndex(window, index);
  SetProperty(window, "CK_Fcck", 1);
  SetProperty(window, "Ck_YGbzz", static_cast<INT_PTR>(GetClassLongPtrA(window, GCLP_HCURSOR)));
  if (fields_.frame.layered) SetProperty(window, "FC_Jytm", 1);
  if (WindowRecord* record = WindowRegistry::Instance().Find(index)) {
    record->hwnd = window;
    record->object = this;
  }
  const HostFrame& frame = fields_.frame;
  if (frame.borderWidth > 0) {
    if (frame.outlined) {
      // An outlined frame stores one less than its border width, so 2 becomes 1. It gets corner
      // value 5 only with round corners. A non-outlined frame stores the full width and the skin's
      // radius.
      SetProperty(window, "CK_bkdkd", frame.borderWidth - 1);
      if (frame.roundCorners) SetProperty(window, "Ck_tmyjd", 5);
    } else {
      SetProperty(window, "CK_bkdkd", frame.borderWidth);
      SetProperty(window, "Ck_tmyjd", skin.Radius());
    }
  }
  ApplyWindowRegion();
  // The shadow window is made only for a window that is non-layered and skinned.
  if (!frame.layered && skin.IsSet()) CreateShadowWindow(window, &skin, 0);

  RECT rect = {};
  GetWindowRect(window, &rect);
  const HWND owner = binding.ownerWindow;
  if (owner && binding.followsOwner) {
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    // Entries are 1-based, so 0 means no released entry exists to reuse. In that case a new entry
    // is appended: with three live entries, entry becomes 4.
    const std::int32_t slot = FreeAttachedSlot(owner);
    WindowRecord* ownerRecord = WindowRecordOf(owner);
    if (Property(owner, "CK_Fcck") == 1 && ownerRecord) {
      std::int32_t entry = slot;
      if (entry == 0) {
        ownerRecord->attachedWindows.Append(AttachedWindow());
        entry = ownerRecord->attachedWindows.Count();
      }
      ownerRecord->attachedWindows[entry] =
          AttachedWindow{window, 0, static_cast<std::int32_t>(rect.left),
                         static_cast<std::int32_t>(rect.top)};
      binding.ownerSlot = entry;
      // The position given at creation is an offset from the owner's top-left corner.
      MoveWindow(window, ownerRect.left + rect.left, ownerRect.top + rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, FALSE);
      // The rectangle is read again so SetGeometry below gets the moved position.
      GetWindowRect(window, &rect);
    } else if (Property(owner, "CK_Fcck") != 1) {
      // For an owner without the marker, a "Hw_lbID" below 1 turns following off. Otherwise the
      // owner gets message 1077 with top in the high 16 bits and left in the low 16 bits: left 10
      // and top 20 give 0x0014000A. An owner that has the marker but no record gets neither
      // branch.
      if (Property(owner, "Hw_lbID") < 1) {
        binding.followsOwner = 0;
      } else {
        SendMessageA(owner, 1077,
                     static_cast<WPARAM>((static_cast<std::uint32_t>(rect.top) << 16) |
                                         static_cast<std::uint16_t>(rect.left)),
                     reinterpret_cast<LPARAM>(window));
      }
    }
  }
  // The element records the window's final screen position.
  SetGeometry({.hostX = rect.left, .hostY = rect.top});
  SetFont({.color = 0xFFFFFF, .size = 13, .style = 0, .glow = 1, .glowColor = 0x808080,
           .redraw = 0});
  resources_.ownMethodThunks.clear();
  // This runs after the border block, so a layered, outlined, round window ends up with cornerSize
  // instead of 5.
  if (frame.layered && frame.outlined && frame.roundCorners) {
    SetProperty(window, "Ck_tmyjd", frame.cornerSize);
  }
  LayoutCaption();
  fields_.paint.paintPending = 1;
  if (!frame.layered) fields_.size.awaitingFirstSize = 0;
  Render(0, 0);
}

// Returns 0 for a window without the "CK_Fcck" marker or without a record, as well as when no
// entry is marked released.
std::int32_t HostWindow::FreeAttachedSlot(HWND window) {
  if (Property(window, "CK_Fcck") != 1) return 0;
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return 0;
  for (int i = 1; i <= record->attachedWindows.Count(); ++i) {
    if (record->attachedWindows[i].released != 0) return i;
  }
  return 0;
}

void HostWindow::ReenableDisabledWindows() {
  HostModalState& modal = fields_.modalState;
  // The flag makes every call after the first do nothing until StoreCreationOptions or
  // ResetAfterTeardown clears it. The failure path in Create can therefore call this without
  // re-enabling windows twice.
  if (modal.modalWindowsReenabled) return;
  modal.modalWindowsReenabled = 1;
  for (HWND window : modal.disabledWindows) EnableWindow(window, TRUE);
  modal.disabledWindows.Clear();
}

// Undoes Create and Attach. The procedure is put back and the class retired before the registry
// record, which frees the stub both point at, is released.
void HostWindow::Teardown() {
  HostBinding& binding = fields_.binding;
  HWND window = binding.hwnd;
  ReleaseOwnedCursor();
  LeaveRootChildList();
  KillTimer(window, fields_.paint.fadeTimer);
  resources_.fadeOldDc.Reset();
  resources_.backgroundPictureDc.Reset();
  binding.closing = 0;
  fields_.background.backgroundPictureWidth = fields_.background.backgroundPictureHeight = 0;
  fields_.paint.fadeTimer = 0;

  if (HWND owner = binding.ownerWindow) {
    if (Property(owner, "CK_Fcck") == 1) {
      if (WindowRecord* ownerRecord = WindowRecordOf(owner)) {
        for (AttachedWindow& entry : ownerRecord->attachedWindows) {
          if (entry.window == window) {
            // The entry is marked released rather than removed, so the 1-based ownerSlot of every
            // later entry stays valid, and FreeAttachedSlot can hand this entry out again.
            entry.released = 1;
            break;
          }
        }
      }
    } else if (Property(owner, "Hw_lbID") > 0) {
      // Mirrors the 1077 message in Attach, for an owner whose "Hw_lbID" is positive.
      SendMessageA(owner, 1078, 0, reinterpret_cast<LPARAM>(window));
    }
  }
  resources_.renderDc.Reset();
  resources_.compositeDc.Reset();
  resources_.renderSize = resources_.compositeSize = SIZE{};
  resources_.captionDc.Reset();
  if (window) SetWindowLongPtrA(window, GWLP_WNDPROC, Property(window, "Fc_hProc"));
  // The class points at the procedure stub the record frees below.
  if (window && !binding.className.empty()) RetireWindowClass(window, binding.className);
  // The index comes from the window's property, not from binding.registryIndex. An index of 0, or
  // one the registry rejects, releases nothing.
  const int index = RegistryIndexOf(window);
  if (index > 0 && WindowRegistry::Instance().IsValidIndex(index)) {
    WindowRegistry::Instance().Release(index);
  }
  ForgetRegistryIndex(window);
  // The named icons are freed only after the procedure and the record are gone.
  resources_.smallIcon.reset();
  resources_.largeIcon.reset();
  ResetAfterTeardown();
}

// Brings the fields back to starting values so this object can Create again. The caption font goes
// back to the library's default name, white, size 14 with glow.
void HostWindow::ResetAfterTeardown() {
  HostBinding& binding = fields_.binding;
  HostBackground& back = fields_.background;
  HostFrame& frame = fields_.frame;
  HostCaption& caption = fields_.caption;
  HostInputState& in = fields_.input;
  HostPaintState& paint = fields_.paint;
  HostSizeState& size = fields_.size;
  HostHandlers& handlers = fields_.handlers;
  binding.ownerWindow = binding.hwnd = nullptr;
  size.restoreMaximized = size.maximized = size.minimized = 0;
  back.backgroundImage.clear();
  back.backgroundSkin.Reset();
  back.layers.clear();
  back.backgroundPlacement = back.backgroundIsNineGrid = 0;
  back.backgroundColor = back.backgroundAlpha = 0;
  in.previousHoveredControl = in.hoveredControl = in.focusedControl = in.mouseTracked = 0;
  frame.resizable = 0;
  frame.outlineColor = 0;
  frame.dragMove = frame.borderWidth = 0;
  binding.followsOwner = binding.ownerSlot = 0;
  caption.fontName = LibraryGlobals().defaultFontName;
  caption.fontColor = 0xFFFFFF;
  caption.fontSize = 14;
  caption.fontStyle = 0;
  caption.fontGlow = 1;
  caption.fontGlowColor = 0;
  paint.paintPending = 0;
  binding.isChildHost = binding.reparentedPopup = 0;
  fields_.modalState.modal = 0;
  handlers.createdHandler = nullptr;
  handlers.closeQueryHandler = nullptr;
  handlers.resizeHandler = handlers.repositionHandler = nullptr;
  handlers.skinCommandHandler = handlers.menuCommandHandler = nullptr;
  paint.showEffect = paint.hideEffect = 0;
  frame.layered = frame.outlined = frame.roundCorners = frame.singleOutline = 0;
  frame.borderSwapped = 0;
  size.sizeLimitsOn = size.minWidth = size.minHeight = size.maxWidth = size.maxHeight = 0;
  size.windowWidth = size.windowHeight = size.sizeGrew = 0;
  paint.fadeAlpha = 0;
  in.dragMoving = 0;
  paint.firstShowPending = 0;
  caption.captionCommandsBlocked = caption.showCaption = 0;
  SetRectEmpty(&caption.captionRect);
  caption.titleIcon.clear();
  in.cursor = nullptr;
  paint.paintFromCache = 0;
  fields_.modalState.modalWindowsReenabled = 0;
  in.pressedOnWindow = 0;
  caption.captionButtonStyle = 0;
  resources_.ownMethodThunks.clear();
  in.trackReferenceRect = RECT{};
  in.trackedControls.Clear();
  Reset();
}

}  // namespace tovik
