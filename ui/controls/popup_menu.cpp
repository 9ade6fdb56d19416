// The menu's window, its life and its rows.
#include "ui/controls/popup_menu.h"

#include <string>

#include "ui/controls/class_cursor.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/render/window_creation_helpers.h"

namespace tovik {
namespace {

// Layered, kept off the taskbar as a tool window, above other windows and not activated by clicks.
constexpr DWORD kMenuExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
constexpr DWORD kMenuStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX |
                             WS_SYSMENU;
constexpr COLORREF kTeal = 0xA8A82B;

// The stub hands over a cell holding the menu's address, then the procedure's four words.
LRESULT MenuProcEntry(void** cell, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cell holds the PopupMenu pointer, so the object must outlive the window; the destructor
  // destroys the window for that reason.
  return static_cast<PopupMenu*>(*cell)->WindowProc(hwnd, message, wParam, lParam);
}

// The key is the single byte after the first '&'. For example, "&File" gives "F", and "Save&" or a
// caption without '&' gives an empty key.
Text AccessKeyOf(const Text& caption) {
  const size_t at = caption.find('&');
  if (at == Text::npos || at + 1 >= caption.size()) return {};
  return caption.substr(at + 1, 1);
}

}  // namespace

// The high bit of GetKeyState means the key is held now. The result ORs the virtual-key codes
// themselves, the form a row's modifiers are compared in.
std::int32_t MenuModifiers() {
  std::int32_t value = 0;
  if (GetKeyState(VK_CONTROL) & 0x8000) value |= VK_CONTROL;
  if (GetKeyState(VK_SHIFT) & 0x8000) value |= VK_SHIFT;
  if (GetKeyState(VK_MENU) & 0x8000) value |= VK_MENU;
  return value;
}

PopupMenu::PopupMenu() = default;

// Copies of `life` held inside WindowProc see 0 and stop touching the object.
PopupMenu::~PopupMenu() {
  *life = 0;
  // The window's procedure is bound to this object: it must not outlive it.
  if (window && IsWindow(window)) DestroyWindow(window);
}

// An existing window is returned unchanged with its settings kept. Otherwise every setting goes
// back to its default before the window is made.
HWND PopupMenu::Create(const PopupMenuCreateOptions& options) {
  if (window) return window;
  exStyle = 0;
  hovered = 0;
  items.clear();
  clickHandler = nullptr;
  closed = 1;
  backgroundColor = 0xFFFFFF;
  hotTextColor = 0xFFFFFF;
  alpha = 255;
  borderColor = kTeal;
  cornerRadius = 0;
  borderWidth = 1;
  itemHeight = options.itemHeight;
  imageColumnWidth = 30;
  separatorHeight = 10;
  hotItem = 0;
  hotColor = kTeal;
  imageColumnColor = kTeal;
  hotAlpha = 120;
  imageColumnAlpha = 0;
  owner = options.owner;
  fontName = LibraryGlobals().defaultFontName;
  fontColor = 0;
  fontStyle = 0;
  fontSize = 12;
  imageColumn = options.imageColumn;
  // Without an image column, no width is reserved for it.
  if (imageColumn == 0) imageColumnWidth = 0;
  flat = options.flat;
  imageList = options.images ? *options.images : ImageList();

  UnregisterRetiredClasses();
  WindowRegistry& registry = WindowRegistry::Instance();
  registryIndex = registry.Take(nullptr);
  registry.PrepareForNewWindow(registryIndex);
  WindowRecord& record = registry[registryIndex];
  // The thunk binds this object to MenuProcEntry. The registry record keeps it, so the record must
  // outlive the class that uses it.
  record.windowProcThunk =
      CallbackThunk(this, reinterpret_cast<std::uintptr_t>(&MenuProcEntry), {.argumentWords = 4});
  const WNDPROC procedure = record.windowProcThunk.As<WNDPROC>();
  const Text name = "MeCDck_" + std::to_string(registryIndex);
  // Leftover classes under this name, or under this name with a stub address appended, are removed
  // before registering. This way the window never gets a class whose procedure belongs to another
  // menu.
  UnregisterWindowClass(name);
  UnregisterWindowClass(name + std::to_string(reinterpret_cast<std::uintptr_t>(procedure)));
  RegisterWindowClass(name, procedure, &className);

  exStyle = kMenuExStyle;
  width = options.width;
  // A refused window may have torn this menu down already: keep what to give back.
  const Text registered = className;
  const int taken = registryIndex;
  // The height of 100 is provisional: Layout sizes the window once rows exist.
  window = CreateWindowExA(exStyle, className.c_str(), "", kMenuStyle, 0, 0, width, 100, owner,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) {
    // Nothing may keep the stub the record frees: the class goes first.
    UnregisterWindowClass(registered);
    // `taken` is checked again because the registry may have changed during the failed creation.
    if (registry.IsValidIndex(taken)) registry.Release(taken);
    className.clear();
    registryIndex = 0;
    return nullptr;
  }
  // The record names its window, so the message loop never trims it while the menu lives.
  record.hwnd = window;
  // The window property lets code find the registry record from the handle.
  SetRegistryIndex(window, registryIndex);
  // Hidden, so it is not made the foreground window yet: PopupAt does that.
  BringWindowToTop(window);
  // Makes the menu topmost again without activating it or changing its place or size.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return window;
}

void PopupMenu::Destroy() {
  // The fields are reset later, when the window's WM_NCDESTROY reaches ClearState.
  if (window) DestroyWindow(window);
}

void PopupMenu::ClearState() {
  // A live window comes back here through its WM_NCDESTROY.
  if (window && IsWindow(window)) {
    DestroyWindow(window);
    return;
  }
  // With no live window, the fields are reset at once.
  ResetFields();
}

void PopupMenu::ResetFields() {
  // The handle is kept because `window` is cleared at the end, and the property and registry
  // checks below need it.
  const HWND gone = window;
  // A shown menu runs its hide handling first, so the shown state is not left set.
  if (shownNow) OnHidden(gone);
  // The class points at the stub the record frees below.
  RetireWindowClass(gone, className);
  className.clear();
  width = 0;
  imageList.Clear();
  alpha = 0;
  skinPainter.Reset();
  borderColor = 0;
  cornerRadius = 0;
  borderWidth = 0;
  itemHeight = 0;
  separatorHeight = 0;
  hotItem = 0;
  lastHotItem = 0;
  // Sub-menus must not keep pointing at a window that is going away.
  for (const PopupMenuItem& item : items) {
    if (item.submenuWindow && Property(item.submenuWindow, kMenuParentProperty) ==
                                  reinterpret_cast<INT_PTR>(gone)) {
      RemovePropA(item.submenuWindow, kMenuParentProperty);
    }
  }
  items.clear();
  DestroyCursorIfAny(cursor, cursorOwned);
  cursor = nullptr;
  cursorOwned = false;
  hotColor = 0;
  backgroundColor = 0;
  imageColumnWidth = 0;
  fontName = LibraryGlobals().defaultFontName;
  fontColor = 0;
  fontStyle = 0;
  fontSize = 12;
  buffer.Reset();
  clickHandler = nullptr;
  hotTextColor = 0;
  hoverReceived = 0;
  pressedItem = 0;
  closed = 0;
  imageColumn = 0;
  flat = 0;
  imageColumnColor = 0;
  imageColumnAlpha = 0;
  hotAlpha = 0;
  WindowRegistry& registry = WindowRegistry::Instance();
  // The record is released only if it still names this window, so an index that a new window now
  // holds is not freed.
  if (registry.IsValidIndex(registryIndex) && registry[registryIndex].hwnd == gone) {
    registry.Release(registryIndex);
  }
  ForgetRegistryIndex(gone);
  owner = nullptr;
  registryIndex = 0;
  window = nullptr;
}

int PopupMenu::AddItem(const PopupMenuItemOptions& o) {
  // Without a window, no row is added and 0 comes back.
  if (!window) return 0;
  PopupMenuItem item;
  item.caption = o.caption;
  item.accessKey = AccessKeyOf(o.caption);
  item.checked = o.checked;
  item.separator = o.separator;
  item.radio = o.radio;
  item.disabled = o.disabled;
  item.hidden = o.hidden;
  item.imageIndex = o.imageIndex;
  item.tag = o.tag;
  item.tagText = o.tagText;
  item.modifiers = o.modifiers;
  item.submenuWindow = o.submenu;
  item.fontName = fontName;
  item.fontColor = fontColor;
  item.fontSize = fontSize;
  item.fontStyle = fontStyle;
  // The sub-menu is marked with this window as its parent, so a chain can be walked upward.
  if (o.submenu) SetProperty(o.submenu, kMenuParentProperty, reinterpret_cast<INT_PTR>(window));
  int result = -1;
  // For example, with 3 rows, position 2 inserts at vector slot 1; the new row becomes row 2 and 2
  // is returned. Position 0 or 4 appends and returns -1.
  if (InRange(o.position)) {
    items.insert(items.begin() + (o.position - 1), std::move(item));
    result = o.position;
  } else {
    items.push_back(std::move(item));
  }
  Layout();
  return result;
}

int PopupMenu::DeleteItem(int index) {
  if (!InRange(index)) return 0;
  items.erase(items.begin() + (index - 1));
  Layout();
  return 1;
}

// Unlike DeleteItem, no Layout follows, so the window keeps its size until the next Layout.
void PopupMenu::ClearItems() { items.clear(); }

PopupMenuItem PopupMenu::Item(int index, const std::optional<PopupMenuItem>& record) {
  if (!InRange(index)) return record.value_or(PopupMenuItem());
  // The record replaces the whole row, including its rect, until Layout runs again.
  if (record) Row(index) = *record;
  return Row(index);
}

// Rows stack from b+1 down. A hidden row is 0 high and a separator separatorHeight high. With b =
// 1, itemHeight 28, separatorHeight 10 and rows item, separator, item, the tops are 2, 30 and 40
// and the last bottom is 68. The window is then 2 + 66 + 4 = 72 high, and rows end at x = width -
// 4.
void PopupMenu::Layout() {
  const int b = borderWidth;
  int sum = 0;
  int top = b + 1;
  for (PopupMenuItem& item : items) {
    item.rect.left = b + 1;
    item.rect.top = top;
    item.rect.right = width - b - 3;
    const int h = item.hidden ? 0 : (item.separator ? separatorHeight : itemHeight);
    item.rect.bottom = top + h;
    sum += h;
    top = item.rect.bottom;
  }
  if (window) SetWindowPos(window, HWND_TOP, 0, 0, width, 2 * b + sum + 4, SWP_NOACTIVATE);
}

bool PopupMenu::Selectable(int index) const {
  const PopupMenuItem& item = Row(index);
  return !item.separator && !item.disabled && !item.hidden;
}

int PopupMenu::ItemAt(int x, int y) const {
  for (int i = 1; i <= ItemCount(); ++i) {
    const RECT& r = Row(i).rect;
    // A hidden row has no height, yet its edge would still match.
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom && Selectable(i)) return i;
  }
  return 0;
}

// Only the vertical band counts, so any x within the window's width matches.
int PopupMenu::ItemAtY(int, int y) const {
  for (int i = 1; i <= ItemCount(); ++i) {
    const RECT& r = Row(i).rect;
    if (y >= r.top && y <= r.bottom && Selectable(i)) return i;
  }
  return 0;
}

// The scan goes up and down until a separator or the list's end. Non-radio rows are passed over
// without stopping it. For example, with rows radio, plain, radio, separator, radio, checking row
// 1 clears row 3 but not row 5.
void PopupMenu::SetRadioChecked(int index) {
  if (!InRange(index)) return;
  for (int i = index - 1; i >= 1 && !Row(i).separator; --i) {
    if (Row(i).radio) Row(i).checked = 0;
  }
  for (int i = index + 1; i <= ItemCount() && !Row(i).separator; ++i) {
    if (Row(i).radio) Row(i).checked = 0;
  }
  Row(index).checked = 1;
}

int PopupMenu::ItemChecked(int index, std::optional<int> value) {
  if (!InRange(index)) return value.value_or(0);
  if (value) {
    // For a radio row, any given value checks it through SetRadioChecked, 0 included.
    if (Row(index).radio) {
      SetRadioChecked(index);
    } else {
      Row(index).checked = *value;
    }
  }
  return Row(index).checked;
}

int PopupMenu::ItemDisabled(int index, std::optional<int> value) {
  if (!InRange(index)) return 0;
  if (value) Row(index).disabled = *value;
  return Row(index).disabled;
}

int PopupMenu::ItemHidden(int index, std::optional<int> value) {
  if (!InRange(index)) return 0;
  if (value) {
    Row(index).hidden = *value;
    // Hiding changes the row's height, so rows and the window are laid out again.
    Layout();
  }
  return Row(index).hidden;
}

int PopupMenu::SetItemText(int index, const std::optional<Text>& caption,
                           std::optional<int> imageIndex) {
  if (!InRange(index)) return 0;
  if (caption) Row(index).caption = *caption;
  if (imageIndex) Row(index).imageIndex = *imageIndex;
  return 1;
}

Text PopupMenu::ItemText(int index) const { return InRange(index) ? Row(index).caption : Text(); }
int PopupMenu::ItemImage(int index) const { return InRange(index) ? Row(index).imageIndex : 0; }
RECT PopupMenu::ItemRect(int index) const { return InRange(index) ? Row(index).rect : RECT{}; }

int PopupMenu::SetItemTag(int index, std::int32_t value) {
  if (!InRange(index)) return 0;
  Row(index).tag = value;
  return 1;
}

std::int32_t PopupMenu::ItemTag(int index) const { return InRange(index) ? Row(index).tag : 0; }

Text PopupMenu::ItemTagText(int index, const std::optional<Text>& text) {
  if (!InRange(index)) return {};
  if (text) Row(index).tagText = *text;
  return Row(index).tagText;
}

void PopupMenu::SetItemFont(const PopupMenuFont& f) {
  // Only the given fields change; the rest of each row's font stays.
  auto apply = [&f](PopupMenuItem& item) {
    if (f.name) item.fontName = *f.name;
    if (f.size) item.fontSize = *f.size;
    if (f.style) item.fontStyle = *f.style;
    if (f.color) item.fontColor = *f.color;
    if (f.glowColor) {
      item.glow = *f.glowColor == -1 ? 0 : 1;
      if (item.glow) item.glowColor = static_cast<COLORREF>(*f.glowColor);
    }
  };
  if (f.index) {
    if (InRange(*f.index)) apply(Row(*f.index));
    return;
  }
  for (PopupMenuItem& item : items) apply(item);
}

void PopupMenu::SetAppearance(const PopupMenuAppearance& a) {
  if (a.itemHeight) itemHeight = *a.itemHeight;
  if (a.skin) skinPainter = *a.skin;
  if (a.borderColor) borderColor = *a.borderColor;
  if (a.cornerRadius) cornerRadius = *a.cornerRadius;
  if (a.hotColor) hotColor = *a.hotColor;
  if (a.backgroundColor) backgroundColor = *a.backgroundColor;
  if (a.hotTextColor) hotTextColor = *a.hotTextColor;
  if (a.alpha) alpha = *a.alpha;
  if (a.imageColumn) imageColumn = *a.imageColumn;
  if (a.imageColumnColor) imageColumnColor = *a.imageColumnColor;
  if (a.imageColumnAlpha) imageColumnAlpha = *a.imageColumnAlpha;
  if (a.hotAlpha) hotAlpha = *a.hotAlpha;
  if (a.borderAlpha) borderAlpha = *a.borderAlpha;
  // Indent and separator settings are replaced on every call, given or not.
  textIndent = a.textIndent.value_or(10);
  separatorColor = a.separatorColor;
  separatorAlpha = a.separatorAlpha;
  // Turning the image column off drops its reserved width.
  if (a.imageColumn && imageColumn == 0) imageColumnWidth = 0;
  // A skin overrides the corner radius and border width, even when a radius was given in the same
  // call.
  if (skinPainter.IsSet()) {
    cornerRadius = skinPainter.Radius();
    borderWidth = skinPainter.BorderWidth();
  }
  // Item height and border width move the rows, so layout follows.
  Layout();
}

void PopupMenu::SetMessageHook(MessageFilterRoutine hook, int mode) {
  messageHook = hook;
  messageHookMode = mode;
}

void PopupMenu::SetCustomDraw(DrawHandler routine, int timing) {
  customDraw = routine;
  customDrawTiming = timing;
}

void PopupMenu::SetImageSize(int w, int h) {
  imageWidth = w;
  imageHeight = h;
}

Bytes PopupMenu::SetCheckMarkImage(const Bytes& picture) {
  // The check mark image is held by the library, so it is shared by every menu.
  LibraryGlobals().images.checkMarkImage = picture;
  return LibraryGlobals().images.checkMarkImage;
}

HCURSOR PopupMenu::SetCursor(int standardCursor, const Text& file, const Bytes& bytes) {
  const ClassCursor made = SetWindowClassCursor(window, standardCursor, file, bytes);
  // The old cursor is destroyed only after the new one exists, and only when the menu made it;
  // cursorOwned records this for the next change and for ResetFields.
  DestroyCursorIfAny(cursor, cursorOwned);
  cursor = made.cursor;
  cursorOwned = made.owned;
  return cursor;
}

int PopupMenu::CloseOnLeave(std::optional<int> flag) {
  // The setting is read when the pointer leaves the menu.
  if (flag) closeOnLeave = *flag;
  return closeOnLeave;
}

}  // namespace tovik
