/*
 * Implements DeviceContext on an HDC that it does not own. Clipping goes straight to GDI; ClipPath
 * converts a GDI+ path into a temporary HRGN through a canvas on the same DC. Every picture draw
 * ends in BlendDcPerPixel. Place turns a placement into a stretch, a tiled intermediate DIB, or a
 * corner for an unscaled blit. The public draw methods differ only in their source rectangle and
 * in whether the blend's result is reported.
 */
#include "ui/controls/device_context.h"

#include "graphics/canvas.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/win_holders.h"
#include "ui/render/dc_blend.h"

namespace tovik {
namespace {

// Truncation is toward zero, so -2.5 becomes -2.
std::int32_t Truncate(double value) { return static_cast<std::int32_t>(value); }

ImagePlacement Normalized(ImagePlacement placement) {
  const auto value = static_cast<std::int32_t>(placement);
  // Any value outside 1..10, including negatives, becomes TopLeft.
  return value >= 1 && value <= 10 ? placement : ImagePlacement::TopLeft;
}

// The picture's top-left corner for a placement that blits it at its own size (pw, ph).
POINT Corner(ImagePlacement placement, std::int32_t x, std::int32_t y, std::int32_t w,
             std::int32_t h, std::int32_t pw, std::int32_t ph) {
  // Doubles let w - pw go negative. A picture 100 wide centred in 60 at x 10 starts at 10 + (60 -
  // 100) / 2 = -10.
  const double left = x, top = y, right = x + static_cast<double>(w) - pw,
               bottom = y + static_cast<double>(h) - ph;
  const double midX = x + (static_cast<double>(w) - pw) / 2.0;
  const double midY = y + (static_cast<double>(h) - ph) / 2.0;
  double cx = left, cy = top;
  switch (placement) {
    case ImagePlacement::TopRight: cx = right; break;
    case ImagePlacement::Center: cx = midX; cy = midY; break;
    case ImagePlacement::BottomLeft: cy = bottom; break;
    case ImagePlacement::BottomRight: cx = right; cy = bottom; break;
    case ImagePlacement::BottomCenter: cx = midX; cy = bottom; break;
    case ImagePlacement::RightMiddle: cx = right; cy = midY; break;
    case ImagePlacement::TopCenter: cx = midX; break;
    case ImagePlacement::LeftMiddle: cy = midY; break;
    // TopLeft, and any placement not listed, keeps the left-top corner.
    default: break;
  }
  return POINT{Truncate(cx), Truncate(cy)};
}

BlendArea Area(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return BlendArea{x, y, w, h};
}

}  // namespace

HDC DeviceContext::Attach(HDC hdc) {
  HDC previous = hdc_;
  hdc_ = hdc;
  return previous;
}

int DeviceContext::ClipRect(std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, bool exclude) {
  // GDI clip calls take right and bottom edges, so 10,10,5,5 clips to 10,10,15,15.
  const std::int32_t right = Truncate(static_cast<double>(x) + width);
  const std::int32_t bottom = Truncate(static_cast<double>(y) + height);
  return exclude ? ExcludeClipRect(hdc_, x, y, right, bottom)
                 : IntersectClipRect(hdc_, x, y, right, bottom);
}

int DeviceContext::ClipRegion(HRGN region, std::int32_t mode) {
  // RGN_AND..RGN_COPY (1..5) combine the region with the current clip. Any other mode replaces the
  // clip with the region, or removes the clip when the region is null.
  if (mode >= RGN_AND && mode <= RGN_COPY) return ExtSelectClipRgn(hdc_, region, mode);
  return SelectClipRgn(hdc_, region);
}

void DeviceContext::ClipPath(GpPath* path, std::int32_t mode) {
  Canvas canvas;
  // The canvas on this same DC supplies the graphics object that GdipGetRegionHRgn uses, so the
  // region comes out in this DC's device coordinates.
  canvas.BeginOnDc(hdc_);
  GdiplusPtr<GpRegion> region;
  gdip::GdipCreateRegionPath(path, region.Receive());
  HRGN handle = nullptr;
  if (region) gdip::GdipGetRegionHRgn(region.get(), canvas.Graphics(), &handle);
  if (handle) {
    // The HRGN is owned here and deleted after it is selected; GDI keeps its own copy as the clip.
    GdiObject<HRGN> owned(handle);
    ClipRegion(owned.get(), mode);
  }
  canvas.EndDrawing();
}

void DeviceContext::ResetClip() { SelectClipRgn(hdc_, nullptr); }

bool DeviceContext::Place(HDC picture, std::int32_t x, std::int32_t y, std::int32_t w,
                          std::int32_t h, const ImagePart& s, ImagePlacement placement,
                          BYTE alpha) {
  const BlendArea from = Area(s.x, s.y, s.width, s.height);
  switch (Normalized(placement)) {
    case ImagePlacement::Stretch:
      return BlendDcPerPixel(hdc_, Area(x, y, w, h), picture, from, alpha) != 0;
    case ImagePlacement::Tile: {
      // A step of 0 or less would never end the loops: such a source tiles nothing.
      if (s.width <= 0 || s.height <= 0 || w <= 0 || h <= 0) return false;
      // Tiles are first assembled in a w x h DIB and then blended once, so the alpha applies
      // evenly and edge tiles are cut at the DIB's bounds. A 30x20 tile in a 70x50 area copies at
      // x 0, 30, 60 and y 0, 20, 40, which is nine copies.
      MemoryDc tiles = CreateDibDc(w, h);
      if (!tiles) return false;
      bool copied = false;
      for (std::int32_t tx = 0; tx < w; tx += s.width) {
        for (std::int32_t ty = 0; ty < h; ty += s.height) {
          copied = StretchBlt(tiles.Get(), tx, ty, s.width, s.height, picture, s.x, s.y, s.width,
                              s.height, SRCCOPY) != 0;
          // A failed copy ends only the current column, and the outer loop goes on; copied holds
          // the last attempt's result.
          if (!copied) break;
        }
      }
      BlendDcPerPixel(hdc_, Area(x, y, w, h), tiles.Get(), Area(0, 0, w, h), alpha);
      // What is reported is the tile copies' success, not the result of the blend.
      return copied;
    }
    default: {
      // Unscaled placements blit the source at its own size from the computed corner, which may
      // lie outside the target.
      const POINT at = Corner(Normalized(placement), x, y, w, h, s.width, s.height);
      return BlendDcPerPixel(hdc_, Area(at.x, at.y, s.width, s.height), picture, from, alpha) != 0;
    }
  }
}

std::int32_t DeviceContext::DrawImageAligned(const MemoryDcImage& picture, std::int32_t x,
                                             std::int32_t y, std::int32_t w, std::int32_t h,
                                             ImagePlacement placement, BYTE alpha) {
  // Only an empty picture gives 0; otherwise the result is 1 whatever Place returns.
  if (!picture.Dc()) return 0;
  Place(picture.Dc(), x, y, w, h, {0, 0, picture.Width(), picture.Height()}, placement, alpha);
  return 1;
}

std::int32_t DeviceContext::DrawImagePartAligned(const MemoryDcImage& picture, std::int32_t x,
                                                 std::int32_t y, std::int32_t w, std::int32_t h,
                                                 const ImagePart& source,
                                                 ImagePlacement placement, BYTE alpha) {
  if (!picture.Dc()) return 0;
  return Place(picture.Dc(), x, y, w, h, source, placement, alpha) ? 1 : 0;
}

std::int32_t DeviceContext::DrawImageStretched(const MemoryDcImage& picture, std::int32_t x,
                                               std::int32_t y, std::int32_t w, std::int32_t h,
                                               BYTE alpha) {
  if (!picture.Dc()) return 0;
  BlendDcPerPixel(hdc_, Area(x, y, w, h), picture.Dc(),
                  Area(0, 0, picture.Width(), picture.Height()), alpha);
  return 1;
}

std::int32_t DeviceContext::DrawImageAt(const MemoryDcImage& picture, std::int32_t x,
                                        std::int32_t y, BYTE alpha) {
  if (!picture.Dc()) return 0;
  const BlendArea size = Area(0, 0, picture.Width(), picture.Height());
  // The whole picture is drawn at its own size, with its corner at x, y.
  BlendDcPerPixel(hdc_, Area(x, y, size.width, size.height), picture.Dc(), size, alpha);
  return 1;
}

std::int32_t DeviceContext::DrawImagePart(const MemoryDcImage& picture, std::int32_t dx,
                                          std::int32_t dy, std::int32_t dw, std::int32_t dh,
                                          const ImagePart& s, BYTE alpha) {
  if (!picture.Dc()) return 0;
  // Only here is the blend's own result turned into 1 or 0.
  return BlendDcPerPixel(hdc_, Area(dx, dy, dw, dh), picture.Dc(),
                         Area(s.x, s.y, s.width, s.height), alpha) != 0
             ? 1
             : 0;
}

}  // namespace tovik
