// DeviceContext: a thin, non-owning object around one HDC that clips it (by rectangle, GDI
// region or GDI+ path) and alpha-blits MemoryDcImage pictures into it at an ImagePlacement.
//
// Every blit honours the picture's own per-pixel alpha, scaled by a constant alpha. Positions
// are computed in doubles and truncated toward zero, so a centred picture larger than its
// target starts at a negative offset.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/gdiplus_api.h"
#include "ui/controls/memory_dc_image.h"

namespace tovik {

// Where a picture of size (pw, ph) goes in a target (x, y, w, h); every value outside 1..10
// acts as TopLeft. All but Stretch and Tile blit the picture at its own size.
enum class ImagePlacement : std::int32_t {
  TopLeft = 0, TopRight = 1, Center = 2, Stretch = 3, Tile = 4, BottomLeft = 5,
  BottomRight = 6, BottomCenter = 7, RightMiddle = 8, TopCenter = 9, LeftMiddle = 10,
};

// A source rectangle of a picture.
struct ImagePart {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

class DeviceContext {
 public:
  DeviceContext() = default;
  explicit DeviceContext(HDC hdc) : hdc_(hdc) {}

  // Returns the previous DC.
  HDC Attach(HDC hdc);
  HDC Handle() const { return hdc_; }

  // IntersectClipRect, or ExcludeClipRect when `exclude`; GDI's region type.
  int ClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               bool exclude = false);
  // Modes 1..5 combine (RGN_AND .. RGN_COPY); any other selects the region as it is. The region
  // stays the caller's.
  int ClipRegion(HRGN region, std::int32_t mode = 0);
  // The path's area in device coordinates, as ClipRegion with the mode.
  void ClipPath(GpPath* path, std::int32_t mode = 0);
  void ResetClip();

  // 0 when the picture is empty; 1 otherwise (the blend's result is not reported).
  std::int32_t DrawImageAligned(const MemoryDcImage& picture, std::int32_t x, std::int32_t y,
                                std::int32_t w, std::int32_t h,
                                ImagePlacement placement = ImagePlacement::TopLeft,
                                BYTE alpha = 255);
  std::int32_t DrawImageStretched(const MemoryDcImage& picture, std::int32_t x, std::int32_t y,
                                  std::int32_t w, std::int32_t h, BYTE alpha = 255);
  std::int32_t DrawImageAt(const MemoryDcImage& picture, std::int32_t x, std::int32_t y,
                           BYTE alpha = 255);
  // 1 when the blend succeeded, else 0.
  std::int32_t DrawImagePart(const MemoryDcImage& picture, std::int32_t dx, std::int32_t dy,
                             std::int32_t dw, std::int32_t dh, const ImagePart& source,
                             BYTE alpha = 255);
  // DrawImageAligned with a source rectangle; 1 when the blend (for Tile: the last tile copy)
  // succeeded, else 0.
  std::int32_t DrawImagePartAligned(const MemoryDcImage& picture, std::int32_t x, std::int32_t y,
                                    std::int32_t w, std::int32_t h, const ImagePart& source,
                                    ImagePlacement placement = ImagePlacement::TopLeft,
                                    BYTE alpha = 255);

 private:
  // The placement's blit of `source` into (x, y, w, h); the blend's or last tile's success.
  bool Place(HDC picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
             const ImagePart& source, ImagePlacement placement, BYTE alpha);

  HDC hdc_ = nullptr;
};

}  // namespace tovik
