// Z-order of a control among its siblings or the top-level controls, and the topmost list.
#include "ui/controls/control_base.h"
#include "ui/controls/z_order_lists.h"

namespace tovik {
namespace {

// Moves the entry at `position` to the front (-1, -4), the end (-2, -3), one place later (-5)
// or one place earlier (-6); at the ends a step stays where it is.
void MoveInList(Array<std::int32_t>& list, int position, std::int32_t code) {
  const std::int32_t value = list[position];
  list.Remove(position);
  switch (code) {
    case -1: case -4: list.Insert(1, value); break;
    case -2: case -3: list.Append(value); break;
    case -5: list.Insert(position < list.Count() + 1 ? position + 1 : position, value); break;
    case -6: list.Insert(position > 1 ? position - 1 : position, value); break;
    default: list.Insert(position, value); break;
  }
}

}  // namespace

std::int32_t ControlBase::SetZOrder(std::int32_t code) {
  if (code == 0 || code < -6) return 0;
  zOrderCode = code;
  registryIndex = RegistryIndexOf(windowHandle);
  WindowRecord* window = WindowRegistry::Instance().Find(registryIndex);
  if (!window) return 0;
  ControlRecord* record = window->Control(controlIndex);
  if (!record) return 0;
  const std::int32_t parent = record->parentIndex;
  if (code > 0) {
    const std::int32_t target = ControlAtDrawPosition(windowHandle, code);
    if (target != 0 && target != controlIndex) {
      MoveSubtreeToTarget(windowHandle, controlIndex, target, 0);
    }
    return 1;
  }
  if (parent > 0) {
    if (code == -2) code = -3;
    if (code == -1) code = -4;
  } else {
    if (code == -3) code = -2;
    if (code == -4) code = -1;
  }
  int position = 0;
  if (parent < 1) {
    // Always rebuilt from record order: earlier moves of other controls are not kept.
    Array<std::int32_t> topLevel;
    ListTopLevelControls(windowHandle, topLevel);
    if (!FindWordInList(topLevel, controlIndex, position)) return 0;
    MoveInList(topLevel, position, code);
    window->drawOrder = topLevel;
    for (std::int32_t control : topLevel) ExpandChildrenInDrawOrder(*window, control);
    return 1;
  }
  ControlRecord* parentRecord = window->Control(parent);
  if (!parentRecord || !FindWordInList(parentRecord->children, controlIndex, position)) return 0;
  MoveInList(parentRecord->children, position, code);
  DropDescendantsFromDrawOrder(*window, parent, 0);
  for (std::int32_t child : parentRecord->children) RemoveFirstWord(window->drawOrder, child);
  // The block goes right after the parent: every control stays before its descendants.
  int parentPosition = 0;
  if (!FindWordInList(window->drawOrder, parent, parentPosition)) return 0;
  InsertWordsAt(window->drawOrder, parentRecord->children, parentPosition);
  for (std::int32_t child : parentRecord->children) ExpandChildrenInDrawOrder(*window, child);
  return 1;
}

std::int32_t ControlBase::Topmost(std::optional<std::int32_t> add) {
  WindowRecord* window = WindowRecordOf(windowHandle);
  if (RegistryIndexOf(windowHandle) <= 0 || !window) return 0;
  int position = 0;
  if (!add) return FindWordInList(window->topmostControls, controlIndex, position);
  if (*add != 0) {
    window->topmostControls.Insert(1, controlIndex);
    return 1;
  }
  RemoveFirstWord(window->topmostControls, controlIndex);
  return 0;
}

}  // namespace tovik
