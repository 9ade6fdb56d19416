// ButtonBar: creation, the items, their layout and hit test, checks and teardown.
#include "ui/controls/button_bar.h"

#include <algorithm>

#include "ui/core/control_types.h"
#include "ui/core/library_startup.h"

namespace tovik {

// Copies every member, then drops only the buffer handle: the copy has no host record of its own
// and must not draw into the original's buffer.
ButtonBar::ButtonBar(const ButtonBar& other)
    : ControlBase(other),
      imageList_(other.imageList_),
      items_(other.items_),
      state_(other.state_),
      toolTip_(other.toolTip_),
      itemSkin_(other.itemSkin_) {
  // The buffer belongs to the original's host record.
  state_.bufferDc = nullptr;
}

// Takes everything from the other bar except the buffer handle, which stays the one this bar
// already held; self-assignment returns at once.
ButtonBar& ButtonBar::operator=(const ButtonBar& other) {
  if (this == &other) return *this;
  ControlBase::operator=(other);
  imageList_ = other.imageList_;
  items_ = other.items_;
  const HDC ownBuffer = state_.bufferDc;
  state_ = other.state_;
  state_.bufferDc = ownBuffer;
  toolTip_ = other.toolTip_;
  itemSkin_ = other.itemSkin_;
  return *this;
}

// A bar already created (index 1 or more) answers its index and takes neither the new images nor
// the options. Unset width and height come from the list, e.g. three 24-pixel images make a
// 72-pixel-wide bar.
std::int32_t ButtonBar::Create(HWND host, const ImageList& images, const ButtonBarOptions& o) {
  if (ControlIndex() >= 1) return ControlIndex();
  imageList_ = images;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top,
             .width = o.width.value_or(imageList_.TotalWidth()),
             .height = o.height.value_or(imageList_.Height()), .tabStop = 1,
             .type = static_cast<std::int32_t>(ControlType::ButtonBar)});
  if (index <= 0) return 0;
  SetFont({.name = LibraryGlobals().defaultFontName, .color = 0, .size = 12,
           .glowColor = 0xFFFFFF});
  state_.itemSpacing = o.spacing;
  state_.checkMode = o.checkMode;
  state_.vertical = o.vertical;
  // The parent's size at creation is what the first mouse leave compares against if no
  // WM_MOUSEHOVER has refreshed it.
  const SIZE parent = HostParentSize();
  state_.hoverParentWidth = parent.cx;
  state_.hoverParentHeight = parent.cy;
  // No buffer until the first Redraw hands one over.
  state_.bufferDc = nullptr;
  if (!o.deferTip) PrepareTip();
  return index;
}

void ButtonBar::PrepareTip() {
  // Returns when the tooltip already has a window, the bar is not created yet, or the window
  // cannot be made, so calling it on every mouse move costs only these checks.
  if (toolTip_.Handle() || ControlIndex() < 1 || !toolTip_.Create(windowHandle, false)) return;
  // The tool's rectangle stays empty until the mouse comes over an item.
  toolTip_.AddTool(RECT{}, Text(), ControlIndex());
}

std::int32_t ButtonBar::InsertItem(const ButtonBarItemSpec& spec) {
  // Positions 0 and below, other than -1, are refused before an item is built.
  if (spec.position < 1 && spec.position != -1) return 0;
  ButtonBarItem item;
  item.imageIndex = spec.imageIndex;
  item.hoverImageIndex = spec.hoverImageIndex.value_or(spec.imageIndex);
  item.pressedImageIndex = spec.pressedImageIndex.value_or(spec.imageIndex);
  item.disabledImageIndex = spec.disabledImageIndex.value_or(spec.imageIndex);
  item.text = spec.text;
  item.tipText = spec.tipText;
  // Sizes come from the normal image only; the other state images do not change the item's size.
  item.width = spec.width.value_or(imageList_.ImageWidth(spec.imageIndex));
  item.height = spec.height.value_or(imageList_.ImageHeight(spec.imageIndex));
  // Outside check mode a requested check is dropped, so the item never shows as checked.
  item.checked = state_.checkMode != 0 ? spec.checked : 0;
  item.userData = spec.userData;
  const std::int32_t count = ItemCount();
  // Example: with three items, -1 or 7 gives 4 (append); 2 inserts before the old second item,
  // which becomes the third.
  const std::int32_t position =
      spec.position == -1 || spec.position > count ? count + 1 : spec.position;
  items_.insert(items_.begin() + (position - 1), std::move(item));
  // Every insert lays out all items again, since each later item's start depends on the sizes
  // before it.
  LayoutItems();
  Refresh();
  return position;
}

std::int32_t ButtonBar::SetItemDisabled(std::int32_t index, std::int32_t disabled) {
  if (!Valid(index)) return 0;
  // Sizes do not change, so no new layout is needed; from now on ItemAtPoint skips the item.
  items_[index - 1].disabled = disabled;
  Refresh();
  return 1;
}

std::int32_t ButtonBar::ModifyItem(std::int32_t index, const ButtonBarItemChange& change) {
  if (!Valid(index)) return 0;
  ButtonBarItem& item = items_[index - 1];
  if (change.imageIndex) item.imageIndex = *change.imageIndex;
  if (change.hoverImageIndex) item.hoverImageIndex = *change.hoverImageIndex;
  if (change.pressedImageIndex) item.pressedImageIndex = *change.pressedImageIndex;
  if (change.disabledImageIndex) item.disabledImageIndex = *change.disabledImageIndex;
  if (change.text) item.text = *change.text;
  if (change.tipText) item.tipText = *change.tipText;
  LayoutItems();
  // The bar's single tool takes this item's tip text.
  toolTip_.SetToolText(ControlIndex(), item.tipText);
  // With redraw 0 the new images and text show only at the next repaint.
  if (change.redraw != 0) Refresh();
  return 1;
}

std::int32_t ButtonBar::DeleteItem(std::int32_t index) {
  if (!Valid(index)) return 0;
  // Items after the deleted one move down one index.
  items_.erase(items_.begin() + (index - 1));
  LayoutItems();
  Refresh();
  return 1;
}

void ButtonBar::LayoutItems() {
  const std::int32_t barWidth = Width(std::nullopt);
  const std::int32_t barHeight = Height(std::nullopt);
  state_.itemRects.clear();
  std::int32_t next = 0;  // where the next item starts along the row (or column)
  for (const ButtonBarItem& item : items_) {
    RECT rect;
    if (state_.vertical != 0) {
      // Centred across the column with integer division: a 20-pixel column and a 25-pixel item
      // give left (20-25)/2 = -2.
      rect.left = (barWidth - item.width) / 2;
      rect.top = next;
    } else {
      rect.left = next;
      // Example: a 32-pixel-high bar with 24-pixel items gives top 4; with spacing 2 the items
      // start at x 0, 26, 52.
      rect.top = (barHeight - item.height) / 2;
    }
    rect.right = rect.left + item.width;
    rect.bottom = rect.top + item.height;
    next = (state_.vertical != 0 ? rect.bottom : rect.right) + state_.itemSpacing;
    state_.itemRects.push_back(rect);
  }
}

std::int32_t ButtonBar::ItemAtPoint(std::int32_t x, std::int32_t y) {
  // Host client coordinates become the bar's own, the ones itemRects hold.
  const std::int32_t localX = ToLocalX(x);
  const std::int32_t localY = ToLocalY(y);
  // Only items that have a laid-out rectangle are tested.
  const std::int32_t count =
      std::min(ItemCount(), static_cast<std::int32_t>(state_.itemRects.size()));
  for (std::int32_t i = 1; i <= count; ++i) {
    const RECT& r = state_.itemRects[i - 1];
    // Edges count, so with spacing 0 a shared edge belongs to the earlier item, tested first; 0
    // means no enabled item is under the point.
    if (items_[i - 1].disabled == 0 && localX >= r.left && localX <= r.right &&
        localY >= r.top && localY <= r.bottom) {
      return i;
    }
  }
  return 0;
}

void ButtonBar::ClearState() {
  // Runs on WM_DESTROY; fades are finished before the images and items they draw from are cleared.
  toolTip_.Destroy();
  FinishFades();
  imageList_.Clear();
  itemSkin_.Reset();
  items_.clear();
  // The reset also drops the click handler, check mode, spacing, direction and the buffer handle.
  state_ = ButtonBarState();
}

std::int32_t ButtonBar::SetItemChecked(std::int32_t index, std::optional<std::int32_t> checked,
                                       std::int32_t exclusive) {
  if (state_.checkMode == 0 || !Valid(index)) return 0;
  ButtonBarItem& item = items_[index - 1];
  const std::int32_t before = item.checked;
  // Without a value the item is unchecked.
  item.checked = checked.value_or(0);
  bool othersChanged = false;
  if (exclusive == 1 && checked) {
    // Example: checking item 2 of 4 exclusively sets items 1, 3 and 4 to 0; unchecking it
    // exclusively sets them to 1.
    const std::int32_t opposite = *checked ^ 1;
    for (std::int32_t i = 1; i <= ItemCount(); ++i) {
      if (i == index) continue;
      othersChanged = othersChanged || items_[i - 1].checked != opposite;
      items_[i - 1].checked = opposite;
      // Without update these draws reach only the buffer; the screen is updated once below.
      DrawItem(i, {.pressed = opposite});
    }
  }
  // If the item itself kept its flag but others changed, one screen update shows the buffered
  // redraws.
  if (item.checked != before) {
    DrawItem(index, {.update = 1, .pressed = item.checked});
  } else if (othersChanged) {
    UpdateOnScreen();  // the others were drawn into the buffer only
  }
  return 1;
}

std::int32_t ButtonBar::IsItemChecked(std::int32_t index) {
  return state_.checkMode != 0 && Valid(index) ? items_[index - 1].checked : 0;
}

std::int32_t ButtonBar::UncheckItems(std::optional<std::int32_t> index) {
  if (state_.checkMode == 0) return 0;
  // A given index must be valid; without one the range is 1 to ItemCount, empty for an empty bar,
  // which still returns 1.
  if (index && !Valid(*index)) return 0;
  const std::int32_t first = index.value_or(1);
  const std::int32_t last = index.value_or(ItemCount());
  for (std::int32_t i = first; i <= last; ++i) {
    // Items already unchecked are not redrawn; each changed one reaches the screen at once.
    if (items_[i - 1].checked == 0) continue;
    items_[i - 1].checked = 0;
    DrawItem(i, {.update = 1});
  }
  return 1;
}

Text ButtonBar::ItemTip(std::int32_t index) {
  return Valid(index) ? items_[index - 1].tipText : Text();
}

std::int32_t ButtonBar::SetItemData(std::int32_t index, INT_PTR value) {
  if (!Valid(index)) return 0;
  items_[index - 1].userData = value;
  return 1;
}

INT_PTR ButtonBar::ItemData(std::int32_t index) {
  return Valid(index) ? items_[index - 1].userData : 0;
}

RECT ButtonBar::ItemRect(std::int32_t index) {
  // Also empty when the item has no rectangle yet.
  if (!Valid(index) || index > static_cast<std::int32_t>(state_.itemRects.size())) return RECT{};
  return state_.itemRects[index - 1];
}

ImageList ButtonBar::ItemImages(const std::optional<ImageList>& images) {
  if (images) {
    // Item sizes stay as inserted, even when the new images have other sizes.
    imageList_.Clear();
    imageList_ = *images;
    LayoutItems();
    Refresh();
  }
  return imageList_;
}

const ButtonBarItem* ButtonBar::Item(std::int32_t index) const {
  // The pointer lasts only until the next insert or delete moves the items.
  return Valid(index) ? &items_[index - 1] : nullptr;
}

SIZE ButtonBar::HostParentSize() const {
  RECT rect = {};
  // Window rectangles are in screen coordinates, but only the size is used; without a window or
  // parent it is 0 x 0.
  if (HWND parent = windowHandle ? GetParent(windowHandle) : nullptr) GetWindowRect(parent, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace tovik
