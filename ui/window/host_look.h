// How a host window looks and frames itself: the part every way of making a host (creating a
// window, taking over a top-level or a child window) takes alike, with the same defaults.
// Options whose default differs between those ways stay in their own option structs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/skin_painter.h"
#include "services/bytes.h"

namespace tovik {

struct HostWindowFields;

struct HostLook {
  Bytes backgroundImage = {};
  std::int32_t backgroundPlacement = 0;  // kept only with a background image
  std::int32_t backgroundColor = -1;     // -1 = none
  std::int32_t backgroundAlpha = 255;
  std::int32_t resizable = 0;
  std::int32_t outlined = 0;
  COLORREF outlineColor = 0;
  std::int32_t roundCorners = 0;
  std::int32_t captionButtons = 0;       // CaptionButtonMask bits
  std::int32_t captionButtonStyle = 0;
  std::int32_t singleOutline = 0;
  std::int32_t captionHeight = -1;       // 0 also means none (-1)
  std::int32_t acceptFiles = 0;
  std::int32_t outlineAlpha = 255;       // 0 also gives 255
  COLORREF innerOutlineColor = 0;
  std::int32_t innerOutlineAlpha = 0;
  std::int32_t cornerSize = 0;           // also the corner radius of an outlined round window
  std::int32_t sizingBorder = 3;
  SkinPainter skin = {};                 // set: decides the border (layout mode 1)
};

// Stores a look into the host's frame, caption and background fields: no caption strip for a
// height of 0, an opaque outline for an alpha of 0, the placement only with a picture. The
// picture is kept as given: fading its edges and loading it, the skin and accepting dropped
// files are the caller's, as they differ between creating and taking over.
void StoreHostLook(const HostLook& look, HostWindowFields& fields);

}  // namespace tovik
