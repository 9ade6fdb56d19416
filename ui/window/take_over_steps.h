// Steps both take-overs share (a top-level and a child window made elsewhere).
#pragma once

#include <windows.h>

#include "services/bytes.h"
#include "ui/window/host_window_fields.h"

namespace tovik {

class HostWindow;

// 1 when the library already knows the window ("Hw_lbID" or "Fc_lbID" above 0).
bool IsKnownWindow(HWND window);

// Keeps a copy of the picture, whether it is nine-grid, and the placement (0 without one).
void StoreBackgroundPicture(HostBackground& back, const Bytes& image, std::int32_t placement);
// A picture drawn at one edge (placement 0 or 1, not nine-grid) fades into its own main colour,
// which becomes the opaque background colour; `rightEdge` 0 fades the left edge.
void FadeBackgroundPictureEdges(HostBackground& back, int rightEdge);

// Takes a window record for the host's window, as creation does, and writes the properties
// every host carries. Returns the record's index.
int TakeRecordForWindow(HostWindow& host, HWND window);
// Puts the record's procedure stub in place; the window's previous procedure is kept as the
// host's base procedure and in "Fc_hProc", and gets every message the host does not consume.
void SubclassTakenWindow(HostWindow& host, HWND window, int index);
// DragAcceptFiles and the message filter that lets dropped files through.
void AcceptDroppedFiles(HWND window);

}  // namespace tovik
