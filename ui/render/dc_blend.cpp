/*
 * Implements the two GdiAlphaBlend wrappers, which differ only in whether the source's per-pixel
 * alpha is used, and the DIB helpers that make or copy the 32-bit images those blends work on.
 * Both blends take constant alpha 255 when none is given, so a per-pixel blend without an alpha
 * draws the premultiplied source as it stands.
 */
#include "ui/render/dc_blend.h"

#include "graphics/decoded_image_cache.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/image_holder.h"
#include "graphics/win_holders.h"

namespace tovik {
namespace {

BOOL Blend(HDC destination, const BlendArea& to, HDC source, const BlendArea& from, BYTE alpha,
           BYTE format) {
  // AC_SRC_ALPHA as the format makes GDI weigh each pixel by the source's alpha channel; 0 applies
  // only the constant alpha.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, format};
  return GdiAlphaBlend(destination, to.x, to.y, to.width, to.height, source, from.x, from.y,
                       from.width, from.height, blend);
}

}  // namespace

BOOL BlendDcPerPixel(HDC destination, const BlendArea& to, HDC source, const BlendArea& from,
                     std::optional<BYTE> alpha) {
  return Blend(destination, to, source, from, alpha.value_or(255), AC_SRC_ALPHA);
}

BOOL BlendDcConstant(HDC destination, const BlendArea& to, HDC source, const BlendArea& from,
                     std::optional<BYTE> alpha) {
  return Blend(destination, to, source, from, alpha.value_or(255), 0);
}

MemoryDc CreateDibDc(int width, int height, const std::optional<Bytes>& image) {
  if (!image) return AdoptIntoMemoryDc(CreateDib32(width, height));
  ImageHolder holder;
  HBITMAP bitmap = nullptr;
  if (LoadCachedImage(*image, holder) == Gdiplus::Ok) {
    // The conversion's status is not checked; bitmap stays nullptr if it fails, as it does when
    // decoding fails.
    gdip::GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(holder.Image()), &bitmap, 0);
  }
  return AdoptIntoMemoryDc(BitmapHandle(bitmap));
}

BitmapHandle CopyDcToBitmap(HDC source, int width, int height) {
  BitmapHandle bitmap = CreateDib32(width, height);
  CompatibleDc work(CreateCompatibleDC(nullptr));
  if (bitmap && work.get()) {
    // The DIB must be selected into a DC to receive the BitBlt; the work DC is compatible with the
    // screen.
    SelectedObject selected(work.get(), bitmap.get());
    BitBlt(work.get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
  }
  return bitmap;
}

BitmapHandle CopyDcToBitmap(MemoryDc&& source, int width, int height) {
  // Moving into a local makes the source DC and its bitmap go when this function returns, after
  // the copy.
  MemoryDc consumed = std::move(source);
  return CopyDcToBitmap(consumed.Get(), width, height);
}

}  // namespace tovik
