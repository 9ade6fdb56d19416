// ButtonBar: a row (or column) of small image buttons, the items, inside one windowless control.
//
// Design
// - Each item takes four state images (normal, hover, pressed, disabled) from the bar's own copy
//   of an ImageList, by 1-based index, and may carry a caption, a hint and a user value. Items
//   are laid out once per change of items, from the control's top-left corner; resizing the bar
//   does not lay them out again.
// - An item is painted alone into an image of its size through the button face painter (state
//   images through a nine-grid item skin) and then copied, or faded, into the control's buffer
//   at its rectangle. Hover changes fade (item index = fade id); presses and checks show at once.
// - The item under the mouse at the left-button release decides the click: the owner's click
//   routine hears (host, bar index, item), with item 0 for a release outside every enabled item.
// - One tooltip tool (id = the bar's control index) serves all items: its text and rectangle
//   follow the hovered item. A bar built with deferTip makes its tooltip window only in
//   PrepareTip or at the first mouse move: loading the common controls and making the window
//   need not hold up its window's first frame.
// - Check mode: items have a checked flag shown as pressed; mode 1 also checks the clicked item
//   and unchecks the others.
// - Asked for its picture, the bar paints every item at rest into one image of its size and
//   stores it as PNG; the buffer and the screen stay as they were.
// - Copies copy the items and images; a copy owns no tooltip window and no buffer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/image_list.h"
#include "graphics/skin_painter.h"
#include "services/bytes.h"
#include "ui/controls/control_base.h"
#include "ui/controls/tooltip.h"

namespace tovik {

// The owner's click routine: (host window, the bar's control index, item index or 0).
using ItemClickHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR controlIndex, INT_PTR item);

// The order of the operations ButtonBar adds after ControlBase's (MethodCallback numbers them
// from 1 in this order). Those taking or giving texts, lists, rectangles or option structs
// have no stub: MethodCallback gives 0.
enum class ButtonBarSlot : int {
  Create = 1, InsertItem, SetItemDisabled, ModifyItem, DeleteItem, LayoutItems, DrawItem,
  ItemAtPoint, ClearState, SetItemClickHandler, SetItemChecked, IsItemChecked, UncheckItems,
  ItemTip, SetItemData, ItemData, ItemCount, ItemRect, ItemImages,
};

struct ButtonBarItem {
  std::int32_t checked = 0;
  std::int32_t disabled = 0;  // drawn disabled and never hit
  std::int32_t width = 0;
  std::int32_t height = 0;
  Text text;
  Text tipText;
  std::int32_t imageIndex = 0;
  std::int32_t hoverImageIndex = 0;
  std::int32_t pressedImageIndex = 0;  // also the checked look
  std::int32_t disabledImageIndex = 0;
  INT_PTR userData = 0;  // the caller's; may hold a pointer
};

struct ButtonBarOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::optional<std::int32_t> width = std::nullopt;   // the images' total width
  std::optional<std::int32_t> height = std::nullopt;  // the images' height
  std::int32_t spacing = 0;                           // pixels between items
  std::int32_t checkMode = 0;                         // 0 plain; 1 exclusive check on click
  std::int32_t vertical = 0;                          // top to bottom
  bool deferTip = false;                              // see PrepareTip
};

// A new item; only the normal image is required.
struct ButtonBarItemSpec {
  std::int32_t imageIndex = 0;
  std::optional<std::int32_t> hoverImageIndex = std::nullopt;     // the normal image
  std::optional<std::int32_t> pressedImageIndex = std::nullopt;   // the normal image
  std::optional<std::int32_t> disabledImageIndex = std::nullopt;  // the normal image
  Text text = {};
  Text tipText = {};
  std::int32_t position = -1;                         // 1-based; -1 or past the end appends
  std::optional<std::int32_t> width = std::nullopt;   // the normal image's width
  std::optional<std::int32_t> height = std::nullopt;  // the normal image's height
  std::int32_t checked = 0;                           // kept only in check mode
  INT_PTR userData = 0;  // the caller's; may hold a pointer
};

// Changes to an item; what is not given keeps its value. Sizes never change.
struct ButtonBarItemChange {
  std::optional<std::int32_t> imageIndex = std::nullopt;
  std::optional<std::int32_t> hoverImageIndex = std::nullopt;
  std::optional<std::int32_t> pressedImageIndex = std::nullopt;
  std::optional<std::int32_t> disabledImageIndex = std::nullopt;
  std::optional<Text> text = std::nullopt;
  std::optional<Text> tipText = std::nullopt;
  std::int32_t redraw = 1;
};

// How one item is drawn (DrawItem); all off by default.
struct ItemDrawMode {
  std::int32_t update = 0;   // show the buffer on screen afterwards
  std::int32_t animate = 0;  // fade into the buffer
  std::int32_t hover = 0;
  std::int32_t pressed = 0;  // replaced by the item's checked flag in check mode
};

// What the bar tracks of the mouse and its buffer.
struct ButtonBarState {
  std::vector<RECT> itemRects;   // control coordinates, one per item after LayoutItems
  std::int32_t hoverItem = 0;      // under the mouse at the last move
  std::int32_t lastHoverItem = 0;  // drawn as hovered
  std::int32_t pressedItem = 0;    // from a press or release to the end of that release
  ItemClickHandler itemClickHandler = nullptr;
  std::int32_t itemSpacing = 0;
  std::int32_t checkMode = 0;
  std::int32_t vertical = 0;
  // Size of the host's parent window when the mouse last came over the bar: a change means
  // the window was resized meanwhile, and the leave redraw skips its fade.
  std::int32_t hoverParentWidth = 0;
  std::int32_t hoverParentHeight = 0;
  HDC bufferDc = nullptr;  // the record's buffer as the last Redraw got it (not owned)
};

class ButtonBar : public ControlBase {
 public:
  ButtonBar() = default;
  ButtonBar(const ButtonBar& other);
  ButtonBar& operator=(const ButtonBar& other);
  ~ButtonBar() override = default;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Redraw(int state, INT_PTR value1 = 0, INT_PTR value2 = 0) override;

  // Makes the bar on the host (an existing bar just answers its index); 0 on failure.
  std::int32_t Create(HWND host, const ImageList& images, const ButtonBarOptions& options = {});
  // The item's position, or 0 for a position below 1 other than -1.
  std::int32_t InsertItem(const ButtonBarItemSpec& spec);
  std::int32_t SetItemDisabled(std::int32_t index, std::int32_t disabled = 1);
  std::int32_t ModifyItem(std::int32_t index, const ButtonBarItemChange& change);
  std::int32_t DeleteItem(std::int32_t index);
  void LayoutItems();
  void DrawItem(std::int32_t index, const ItemDrawMode& mode = {});
  // x and y in host client coordinates; edges included; disabled items are skipped.
  std::int32_t ItemAtPoint(std::int32_t x, std::int32_t y);
  void ClearState();
  void SetItemClickHandler(ItemClickHandler routine) { state_.itemClickHandler = routine; }
  // Exclusive with `checked` given: every other item takes the opposite flag.
  std::int32_t SetItemChecked(std::int32_t index, std::optional<std::int32_t> checked,
                              std::int32_t exclusive = 0);
  std::int32_t IsItemChecked(std::int32_t index);
  // Without an index, every item.
  std::int32_t UncheckItems(std::optional<std::int32_t> index = std::nullopt);
  Text ItemTip(std::int32_t index);
  std::int32_t SetItemData(std::int32_t index, INT_PTR value);
  INT_PTR ItemData(std::int32_t index);
  std::int32_t ItemCount() const { return static_cast<std::int32_t>(items_.size()); }
  RECT ItemRect(std::int32_t index);
  // With images, replaces the list (item sizes stay); always a copy of the list.
  ImageList ItemImages(const std::optional<ImageList>& images = std::nullopt);

  // For the host and tests.
  const ButtonBarItem* Item(std::int32_t index) const;
  const ButtonBarState& State() const { return state_; }
  // Makes the tooltip window and the bar's tool, if not made yet.
  void PrepareTip();
  ToolTip& Tip() { return toolTip_; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  bool Valid(std::int32_t index) const { return index >= 1 && index <= ItemCount(); }
  LRESULT HandleOwnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnMouseMove(int x, int y);
  void OnMouseLeave();
  void OnLeftButton(UINT message, int x, int y);
  // Paints the item into a new image of its size; nullptr when it has no size.
  HDC PaintItemImage(std::int32_t index, const ItemDrawMode& mode);
  // Paints the item's face on the canvas with its top-left corner at (x, y).
  void PaintItemFace(Canvas& canvas, std::int32_t index, const ItemDrawMode& mode, int x, int y);
  // Picture mode: every item at rest into one image of the bar, stored as PNG; the buffer and
  // the screen stay as they were.
  void PaintPicture();
  SIZE HostParentSize() const;

  ImageList imageList_;
  std::vector<ButtonBarItem> items_;
  ButtonBarState state_;
  ToolTip toolTip_;
  SkinPainter itemSkin_;
};

}  // namespace tovik
