// The list helpers of the draw order (bottom first) and the topmost list of a host.
//
// Positions are 1-based; a control's descendants follow it in the draw order. Helpers that
// change a list ignore positions outside it, so a refused step changes nothing.
#pragma once

#include <windows.h>

#include <cstdint>

#include "services/array.h"
#include "ui/core/window_records.h"

namespace tovik {

// 1 and the 1-based position of the first element equal to the value, else 0.
int FindWordInList(const Array<std::int32_t>& list, std::int32_t value, int& position);
// Removes the first occurrence; true when there was one.
bool RemoveFirstWord(Array<std::int32_t>& list, std::int32_t value);
// Inserts the source (preceded by `extra` when given) so that it takes positions position + 1
// onward; positions outside 0..Count() insert nothing.
void InsertWordsAt(Array<std::int32_t>& target, const Array<std::int32_t>& source, int position,
                   const std::int32_t* extra = nullptr);
// Appends the control's descendants depth first; returns the list's length.
int CollectDescendants(WindowRecord& window, std::int32_t control, Array<std::int32_t>& out);
// Removes every descendant of the control's children from the draw order; with dropChildren
// the children too. The control itself stays.
void DropDescendantsFromDrawOrder(WindowRecord& window, std::int32_t control, int dropChildren);
// Puts the control's subtree right after it in the draw order.
void ExpandChildrenInDrawOrder(WindowRecord& window, std::int32_t control);
// The host's live top-level controls in record order; 0 for a window that is no library host.
int ListTopLevelControls(HWND host, Array<std::int32_t>& out);
// The control at draw position n; 0 outside the draw order or for an unknown host.
std::int32_t ControlAtDrawPosition(HWND host, int n);
// Moves the control and its subtree before the target, or after the target's subtree.
void MoveSubtreeToTarget(HWND host, std::int32_t control, std::int32_t target, int after);

}  // namespace tovik
