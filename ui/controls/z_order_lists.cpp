/*
 * Keeps a host's draw order, a 1-based list of control indices, in step with the control tree, so
 * that a control's descendants follow it as one run. Search, remove and insert helpers do the list
 * work. The tree walkers read children from the window's control records and recurse depth first.
 * The host-level calls find the record by window handle and do nothing without one.
 */
#include "ui/controls/z_order_lists.h"

#include "ui/core/window_registry.h"

namespace tovik {

// A linear scan from position 1, so among duplicates the earliest wins; on a miss, position is
// left untouched.
int FindWordInList(const Array<std::int32_t>& list, std::int32_t value, int& position) {
  for (int i = 1; i <= list.Count(); ++i) {
    if (list[i] == value) {
      position = i;
      return 1;
    }
  }
  return 0;
}

bool RemoveFirstWord(Array<std::int32_t>& list, std::int32_t value) {
  int position = 0;
  if (!FindWordInList(list, value, position)) return false;
  list.Remove(position);
  return true;
}

void InsertWordsAt(Array<std::int32_t>& target, const Array<std::int32_t>& source, int position,
                   const std::int32_t* extra) {
  // Position 0 inserts at the front and Count() appends: target [7,8], position 2, source [9]
  // gives [7,8,9].
  if (position < 0 || position > target.Count()) return;
  int at = position + 1;
  if (extra) target.Insert(at++, *extra);
  for (std::int32_t word : source) target.Insert(at++, word);
}

int CollectDescendants(WindowRecord& window, std::int32_t control, Array<std::int32_t>& out) {
  if (ControlRecord* record = window.Control(control)) {
    const Array<std::int32_t> children = record->children;
    for (std::int32_t child : children) {
      out.Append(child);
      CollectDescendants(window, child, out);
    }
  }
  // The count includes whatever out held on entry, so only an empty list yields the subtree's
  // size.
  return out.Count();
}

void DropDescendantsFromDrawOrder(WindowRecord& window, std::int32_t control, int dropChildren) {
  ControlRecord* record = window.Control(control);
  if (!record) return;
  const Array<std::int32_t> children = record->children;
  for (std::int32_t child : children) {
    int position = 0;
    // A child missing from the draw order is skipped together with its whole subtree.
    if (!FindWordInList(window.drawOrder, child, position)) continue;
    DropDescendantsFromDrawOrder(window, child, 1);
    if (dropChildren) RemoveFirstWord(window.drawOrder, child);
  }
}

void ExpandChildrenInDrawOrder(WindowRecord& window, std::int32_t control) {
  ControlRecord* record = window.Control(control);
  int position = 0;
  if (!record || !FindWordInList(window.drawOrder, control, position)) return;
  const Array<std::int32_t> children = record->children;
  InsertWordsAt(window.drawOrder, children, position);
  // Each child expands after all its siblings are placed, so its subtree lands between it and the
  // next sibling.
  for (std::int32_t child : children) ExpandChildrenInDrawOrder(window, child);
}

int ListTopLevelControls(HWND host, Array<std::int32_t>& out) {
  WindowRecord* window = WindowRecordOf(host);
  if (!window) return 0;
  out.Clear();
  for (int i = 1; i <= window->ControlCount(); ++i) {
    const ControlRecord& record = *window->controls[i];
    if (record.released == 0 && record.parentIndex == 0) out.Append(i);
  }
  return 1;
}

std::int32_t ControlAtDrawPosition(HWND host, int n) {
  WindowRecord* window = WindowRecordOf(host);
  if (!window || n < 1 || n > window->drawOrder.Count()) return 0;
  return window->drawOrder[n];
}

void MoveSubtreeToTarget(HWND host, std::int32_t control, std::int32_t target, int after) {
  WindowRecord* window = WindowRecordOf(host);
  int position = 0;
  if (!window || target == control || !FindWordInList(window->drawOrder, target, position)) {
    return;
  }
  Array<std::int32_t> descendants;
  CollectDescendants(*window, control, descendants);
  Array<std::int32_t>& order = window->drawOrder;
  RemoveFirstWord(order, control);
  // The control's removal may shift the target, so its position is found again.
  FindWordInList(order, target, position);
  int insertAt = position;
  if (after) {
    Array<std::int32_t> targetDescendants;
    // Target at 3 with two descendants gives 6, clamped below to one past the end.
    insertAt = position + CollectDescendants(*window, target, targetDescendants) + 1;
    if (insertAt > order.Count() + 1) insertAt = order.Count() + 1;
  }
  order.Insert(insertAt, control);
  // Descendants are pulled out and reinserted as a block after the control: [1,2,3,4], control 2
  // with child 3, target 4, before, goes [1,3,2,4], then [1,2,4], then [1,2,3,4].
  for (std::int32_t descendant : descendants) RemoveFirstWord(order, descendant);
  FindWordInList(order, control, position);
  InsertWordsAt(order, descendants, position);
}

}  // namespace tovik
