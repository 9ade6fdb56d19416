// The shadow of a host window that is not layered: a layered, click-through "FCckyy" tool window
// owned by the host, kept around it grown by the shadow width s on every side. It shows the
// host's skin painter (normal state) over the grown rectangle with the host's client area cut
// out, so the skin's outer margin is what shows around the window.
//
// The shadow has no object: its state is in window properties ("Yyck_yyWxck" on the owner;
// "Yyck_yyfck", "Yyck_yykd", "Yyck_yyysd" and "Yyck_txbkzz" on the shadow). "Yyck_txbkzz" holds
// the address of the owner element's painter, which lives as long as the owner window: a host
// destroys its window (and with it the owned shadow) before its object goes.
#pragma once

#include <windows.h>

#include <optional>

#include "graphics/gdi_helpers.h"
#include "graphics/skin_painter.h"

namespace tovik {

// The window procedure of the "FCckyy" class: DefWindowProcA's result for every message.
LRESULT CALLBACK ShadowWindowProc(HWND shadow, UINT message, WPARAM wParam, LPARAM lParam);

// The owner's shadow window, made when it has none; nothing is made for a painter that is not
// set (the existing shadow, or nullptr, is returned). A second call refreshes the properties.
HWND CreateShadowWindow(HWND owner, SkinPainter* skin, int visible);
// Takes the painter's width and radius again; repaints when asked. No shadow: nothing.
void UpdateShadowWindow(HWND owner, SkinPainter* skin, int repaint);
// Moves the shadow to its owner (bottom of the z-order), keeping its size.
void PlaceShadowWindow(HWND shadow);
void PaintShadowWindow(HWND shadow);
// The image PaintShadowWindow presents: the painter over the shadow's client area with the
// owner's client area cut out; empty when the owner's painter is not set.
MemoryDc ComposeShadowImage(HWND shadow);
// Show mode 1: shown with the owner, hidden without; 0: shown only when hidden before;
// not given: moved and sized to the owner (the resize repaints it).
void SyncShadowWindow(HWND owner, std::optional<int> showMode = std::nullopt);

}  // namespace tovik
