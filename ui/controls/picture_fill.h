// Painting helpers the shape box, the slideshow and the progress bar share: a picture, a
// background colour and a skin painted into a clip; a blurred copy of an outline; the quality
// preset; rotation about a point; the capsule outline.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/canvas.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/skin_painter.h"
#include "graphics/world_rotation.h"
#include "services/bytes.h"

namespace tovik {

// Where a picture of its own size goes in a rectangle.
enum class PicturePlacement : std::int32_t {
  TopLeft = 0,
  TopRight = 1,
  Centre = 2,
  Stretch = 3,
  Tile = 4,  // a texture brush from the rectangle's corner; needs the bytes, not a source DC
};

// The destination (x, y, width, height) of a pw x ph picture in the rectangle; false for a
// placement that draws nothing (Tile included: it has no single destination).
bool PlacePicture(std::int32_t placement, float x, float y, float w, float h, float pw, float ph,
                  Gdiplus::RectF& out);

struct PictureFill {
  std::int32_t backColor = -1;  // painted over the picture when >= 0 with alpha >= 1
  std::int32_t backAlpha = 0;
  const Bytes* picture = nullptr;  // empty or none: no picture
  std::int32_t placement = 0;
  SkinPainter* skin = nullptr;  // a set skin narrows the clip and is painted over everything
  // A prepared picture: blended per pixel into destinationDc instead of decoding the bytes
  // (Tile cannot be drawn this way). With an angle the picture is first drawn into it rotated.
  HDC sourceDc = nullptr;
  std::int32_t sourceWidth = 0, sourceHeight = 0;
  HDC destinationDc = nullptr;
  float angle = 0;
  Gdiplus::PointF centre{};
};

// Paints into the caller's clip: picture, then background colour, then the skin. The clip is
// reset afterwards.
void FillPathWithImage(Canvas& canvas, float x, float y, float w, float h,
                       const PictureFill& fill = {});

// The path's outline in the colour, blurred by scaling it down by `factor` and back up, drawn
// inside the path (inside) or outside it. Clip reset afterwards.
void DrawSoftOutline(Canvas& canvas, GpPath* path, std::int32_t factor, COLORREF colour,
                     std::int32_t width, std::int32_t height, bool inside);

// Anti-aliased (mode 1) or aliased shapes with high-quality images; single-bit text in mode 1,
// else grid-fitted (textFlag 1) or plain anti-aliased text.
void SetHighQualityRendering(GpGraphics* graphics, std::int32_t mode, std::int32_t textFlag = 0);

// Truncation toward zero, the rule for every computed position.
inline std::int32_t Truncate(double value) { return static_cast<std::int32_t>(value); }

}  // namespace tovik
