// PopupMenu: the library's drop-down menu, a layered top-level window of its own.
//
// Design
// - Not a windowless control: each menu owns a layered, topmost, non-activating tool window of
//   class "MeCDck_" + its WindowRegistry index, registered like a host window (property
//   "Fc_lbID") but hosting no controls. Its procedure is a stub bound to WindowProc.
// - Rows are PopupMenuItem records the menu owns. Layout stacks them from the top and sizes the
//   window; a separator row splits radio groups.
// - Sub-menus are menus of their own. AddItem marks the sub-menu's window with the property
//   "Cd_Fckjb" = the parent menu's window, so a chain can be walked upward; a menu that hides
//   also hides the sub-menus its rows name, so a chain always closes as one.
// - Drawing goes into a back buffer that exists only while the menu is shown: Draw composes the
//   whole menu on show, DrawItem repaints one row's strip when the hot row changes.
// - LibraryGlobals().popupMenuOpen is 1 while a menu is shown; host windows read it on
//   WM_MOUSEACTIVATE.
// - Handlers may destroy the menu, or the menu object, from inside: the window procedure checks
//   after every call out that the object and its window still exist before it goes on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/draw_op.h"
#include "graphics/gdi_helpers.h"
#include "graphics/image_list.h"
#include "graphics/skin_painter.h"
#include "services/bytes.h"
#include "ui/core/handler_types.h"

namespace tovik {

class Canvas;

inline constexpr char kMenuParentProperty[] = "Cd_Fckjb";

// (menu window, row index). The result is not used.
using MenuClickHandler = void(CALLBACK*)(HWND menu, INT_PTR index);
// (menu window) before the menu hides; 1 = the handler takes over and the menu stays.
using MenuCloseHandler = LRESULT(CALLBACK*)(HWND menu);

struct PopupMenuItem {
  std::int32_t tag = 0;
  Bytes data;
  std::int32_t imageIndex = 0;  // 1-based into the menu's image list; 0 or less: none
  Text caption;                 // "&" marks the access key, drawn underlined
  HWND submenuWindow = nullptr;
  Text fontName;
  COLORREF fontColor = 0;
  std::int32_t fontSize = 0;
  std::int32_t fontStyle = 0;  // GDI+ FontStyle bits
  std::int32_t glow = 0;
  COLORREF glowColor = 0;
  std::int32_t separator = 0;
  std::int32_t checked = 0;
  std::int32_t radio = 0;
  std::int32_t disabled = 0;
  std::int32_t hidden = 0;
  Text accessKey;  // the byte after the first "&", empty when none
  RECT rect{};     // client coordinates, set by Layout
  Text tagText;
  std::int32_t modifiers = 0;  // MenuModifiers() value that must be held with the access key
};

struct PopupMenuCreateOptions {
  HWND owner = nullptr;
  int width = 180;
  int itemHeight = 28;
  const ImageList* images = nullptr;  // copied; rows name images by index
  int flat = 0;                       // 1: no dark underlay below the column and the hot row
  int imageColumn = 1;
};

struct PopupMenuItemOptions {
  int position = 0;  // 1..count inserts before that row; anything else appends
  Text caption{};
  int imageIndex = 0;
  int separator = 0;
  int radio = 0;
  int checked = 0;
  HWND submenu = nullptr;
  int disabled = 0;
  int hidden = 0;
  std::int32_t tag = 0;
  Text tagText{};
  std::int32_t modifiers = 0;
};

// Each given value replaces its setting. Text indent becomes 10 and the separator's second
// stroke colour and alpha 0 when not given.
struct PopupMenuAppearance {
  std::optional<int> itemHeight = std::nullopt;
  const SkinPainter* skin = nullptr;
  std::optional<COLORREF> borderColor = std::nullopt;
  std::optional<int> cornerRadius = std::nullopt;
  std::optional<COLORREF> hotColor = std::nullopt;
  std::optional<COLORREF> backgroundColor = std::nullopt;
  std::optional<COLORREF> hotTextColor = std::nullopt;
  std::optional<int> alpha = std::nullopt;
  std::optional<int> imageColumn = std::nullopt;
  std::optional<COLORREF> imageColumnColor = std::nullopt;
  std::optional<int> imageColumnAlpha = std::nullopt;
  std::optional<int> hotAlpha = std::nullopt;
  std::optional<int> borderAlpha = std::nullopt;
  std::optional<int> textIndent = std::nullopt;
  COLORREF separatorColor = 0;
  int separatorAlpha = 0;
};

// Font fields of one row (index given) or of every row.
struct PopupMenuFont {
  std::optional<int> index = std::nullopt;
  std::optional<Text> name = std::nullopt;
  std::optional<int> size = std::nullopt;
  std::optional<int> style = std::nullopt;
  std::optional<COLORREF> color = std::nullopt;
  // -1 switches the halo off, another value switches it on.
  std::optional<std::int32_t> glowColor = std::nullopt;
};

struct PopupAtOptions {
  std::optional<int> x = std::nullopt;  // screen point; the mouse position when not given
  std::optional<int> y = std::nullopt;
  std::optional<int> closeOnLeave = std::nullopt;
  int yOffset = 0;
  bool activate = true;  // make the menu the foreground window, for its keys and closing
};

// The modifier value of the keys held now: Ctrl 17, Shift 16, Alt 18, OR-ed; 0 for none.
std::int32_t MenuModifiers();

class PopupMenu {
 public:
  PopupMenu();
  ~PopupMenu();
  // The window procedure is bound to this object's address.
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  // Life.
  HWND Create(const PopupMenuCreateOptions& options = {});
  void Destroy();
  // Resets the object and releases its registry record; a live window is destroyed first.
  void ClearState();
  HWND WindowHandle() const { return window; }

  // Rows.
  // The position when inserted, -1 when appended, 0 without a window.
  int AddItem(const PopupMenuItemOptions& options);
  int DeleteItem(int index);
  void ClearItems();
  int ItemCount() const { return static_cast<int>(items.size()); }
  // A copy of the row; with a record, the row is replaced first. Out of range: the given record
  // or an empty one.
  PopupMenuItem Item(int index, const std::optional<PopupMenuItem>& record = std::nullopt);
  void Layout();
  int ItemAt(int x, int y) const;
  int ItemAtY(int x, int y) const;
  void SetRadioChecked(int index);

  // Row properties: out of range changes nothing and gives the neutral value.
  int ItemChecked(int index, std::optional<int> value = std::nullopt);
  int ItemDisabled(int index, std::optional<int> value = std::nullopt);
  int ItemHidden(int index, std::optional<int> value = std::nullopt);
  int SetItemText(int index, const std::optional<Text>& caption,
                  std::optional<int> imageIndex = std::nullopt);
  Text ItemText(int index) const;
  int ItemImage(int index) const;
  RECT ItemRect(int index) const;
  int SetItemTag(int index, std::int32_t value);
  std::int32_t ItemTag(int index) const;
  Text ItemTagText(int index, const std::optional<Text>& text = std::nullopt);
  void SetItemFont(const PopupMenuFont& font);

  // Menu settings.
  void SetAppearance(const PopupMenuAppearance& appearance = {});
  void SetClickHandler(MenuClickHandler handler) { clickHandler = handler; }
  void SetCloseHandler(MenuCloseHandler handler) { closeHandler = handler; }
  void SetMessageHook(MessageFilterRoutine hook, int mode = 0);
  void SetCustomDraw(DrawHandler routine, int timing = 0);
  void SetImageSize(int width, int height);
  static Bytes SetCheckMarkImage(const Bytes& picture);
  HCURSOR SetCursor(int standardCursor, const Text& file = {}, const Bytes& bytes = {});
  int CloseOnLeave(std::optional<int> flag = std::nullopt);
  int IsHovered() const { return hovered; }

  // Showing and input.
  void PopupAt(const PopupAtOptions& options = {});
  void ShowSubmenu(int index);
  void HideChain(bool skipCloseHandler = false);
  void CloseUnlessSubmenuHot();
  LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // Drawing.
  void Draw();
  // withinDraw 1: `canvas` is Draw's; 0: an unbegun canvas, the row's strip is repainted on
  // the back buffer and presented.
  void DrawItem(int index, Canvas& canvas, int withinDraw);

  // Read access for callers that inspect a menu.
  HDC BufferDc() const { return buffer.Get(); }
  int HotItem() const { return hotItem; }
  int Closed() const { return closed; }
  int RegistryIndex() const { return registryIndex; }
  const Text& ClassName() const { return className; }

 private:
  bool InRange(int index) const { return index >= 1 && index <= ItemCount(); }
  PopupMenuItem& Row(int index) { return items[static_cast<size_t>(index - 1)]; }
  const PopupMenuItem& Row(int index) const { return items[static_cast<size_t>(index - 1)]; }
  bool Selectable(int index) const;
  void ResetFields();
  void OnShown();
  void OnHidden(HWND hwnd);
  void HideSubmenus();
  void OnMouseMove(int x, int y);
  // The hot row becomes the one at the client point: redrawn, its sub-menu shown.
  void FollowPointer(int x, int y);
  bool LeaveCloses() const;
  // True when the object and `hwnd` still exist after a call out.
  bool StillHere(const std::shared_ptr<int>& life, HWND hwnd) const;
  void Choose(int index, const std::shared_ptr<int>& life, HWND hwnd);
  void OnAccessKey(WPARAM key, const std::shared_ptr<int>& life, HWND hwnd);
  bool OnNavigationKey(WPARAM key, const std::shared_ptr<int>& life, HWND hwnd);
  void MoveHot(int to);
  void RedrawRow(int index);

 public:
  // Fields, in the record's order; read freely, change through the operations.
  HWND window = nullptr;
  Text className;
  std::int32_t width = 0;
  ImageList imageList;
  std::int32_t alpha = 0;
  SkinPainter skinPainter;
  COLORREF borderColor = 0;
  std::int32_t borderAlpha = 0;
  std::int32_t cornerRadius = 0;
  std::int32_t borderWidth = 0;
  std::int32_t itemHeight = 0;
  std::int32_t separatorHeight = 0;
  std::int32_t hotItem = 0;
  std::int32_t lastHotItem = 0;
  std::vector<PopupMenuItem> items;
  COLORREF hotColor = 0;
  COLORREF backgroundColor = 0;
  std::int32_t imageColumnWidth = 0;
  Text fontName;
  COLORREF fontColor = 0;
  std::int32_t fontStyle = 0;
  std::int32_t fontSize = 0;
  MenuClickHandler clickHandler = nullptr;
  COLORREF hotTextColor = 0;
  std::int32_t hoverReceived = 0;
  std::int32_t pressedItem = 0;
  std::int32_t closed = 1;
  std::int32_t imageColumn = 0;
  std::int32_t flat = 0;
  COLORREF imageColumnColor = 0;
  std::int32_t imageColumnAlpha = 0;
  std::int32_t hotAlpha = 0;
  std::int32_t closeOnLeave = 0;
  MessageFilterRoutine messageHook = nullptr;
  std::int32_t messageHookMode = 0;
  DrawHandler customDraw = nullptr;
  MenuCloseHandler closeHandler = nullptr;
  std::int32_t hovered = 0;
  DWORD exStyle = 0;
  std::int32_t customDrawTiming = 0;
  HCURSOR cursor = nullptr;
  HWND owner = nullptr;
  std::int32_t registryIndex = 0;
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::int32_t textIndent = 0;
  COLORREF separatorColor = 0;
  std::int32_t separatorAlpha = 0;

 private:
  MemoryDc buffer;              // the back buffer, only while shown
  bool cursorOwned = false;     // `cursor` was made from a file or bytes, not shared
  bool shownNow = false;        // between WM_SHOWWINDOW shown and hidden
  std::shared_ptr<int> life = std::make_shared<int>(1);  // 0 once the object is gone
};

}  // namespace tovik
