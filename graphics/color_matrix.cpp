/*
 * Builds GDI+ colour matrices and applies them. ColorMatrixEffect keeps one matrix: Reset makes it
 * the identity, and each preset then overwrites part of it. SetColorMatrix installs a finished
 * effect on image attributes, and TintImagePng uses the two together to recolour an image.
 * TintImagePng decodes the source through the shared decoded-image cache, draws it stretched onto
 * a new 32-bit ARGB bitmap through the tint, and encodes the result with EncodeArgbPng.
 */
#include "graphics/color_matrix.h"

#include <cmath>

#include "graphics/decoded_image_cache.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"

namespace tovik {

namespace {
constexpr REAL kGrey[3] = {0.229f, 0.587f, 0.114f};
constexpr double kNegative = -0.0000001;
}  // namespace

void ColorMatrixEffect::Reset() {
  matrix_ = Gdiplus::ColorMatrix{};
  for (int i = 0; i < 5; ++i) matrix_.m[i][i] = 1;
}

std::array<REAL, 25> ColorMatrixEffect::Matrix() const {
  std::array<REAL, 25> values{};
  // Row-major: index 7 reads m[1][2].
  for (int i = 0; i < 25; ++i) values[i] = matrix_.m[i / 5][i % 5];
  return values;
}

bool ColorMatrixEffect::SetMatrix(const std::vector<REAL>& values) {
  // A wrong count leaves the matrix as it was.
  if (values.size() != 25) return false;
  for (int i = 0; i < 25; ++i) matrix_.m[i / 5][i % 5] = values[i];
  return true;
}

void ColorMatrixEffect::SetBrightness(REAL v) {
  // The constant row adds v to red, green and blue of every pixel whatever its alpha, unlike the
  // tint setters, which write the alpha row.
  matrix_.m[4][0] = matrix_.m[4][1] = matrix_.m[4][2] = v;
}

void ColorMatrixEffect::SetGrayscale() {
  for (int row = 0; row < 3; ++row) {
    // Each input channel feeds the same weight to all three outputs, so the outputs are one
    // weighted sum and the pixel turns grey. The alpha and constant rows are left as they were.
    for (int column = 0; column < 3; ++column) matrix_.m[row][column] = kGrey[row];
  }
}

void ColorMatrixEffect::SetInvert() {
  for (int i = 0; i < 3; ++i) {
    // Output red becomes 0.999 x alpha minus red: an opaque pixel with red 0.2 comes out 0.799.
    matrix_.m[i][i] = -1;
    matrix_.m[3][i] = 0.999f;
  }
}

void ColorMatrixEffect::SetContrast(REAL v) {
  for (int i = 0; i < 3; ++i) {
    // An opaque red of 0.4 with v = 1.5 becomes 0.6 + 0.001 = 0.601.
    matrix_.m[i][i] = v;
    matrix_.m[3][i] = 0.001f;
  }
}

void ColorMatrixEffect::SetSaturation(REAL s) {
  for (int row = 0; row < 3; ++row) {
    // s = 1 leaves the 3 x 3 block as the identity, and s = 0 gives the grayscale weights.
    for (int column = 0; column < 3; ++column) matrix_.m[row][column] = (1 - s) * kGrey[row];
    matrix_.m[row][row] += s;
  }
}

void ColorMatrixEffect::SetHueRotation(int degrees) {
  const REAL r = static_cast<REAL>(degrees / 180.0 * 3.1415926535);
  const REAL c = static_cast<REAL>(std::cos(r));
  // At 90 degrees the cosine is near 0, giving diagonal 0, next 1 and previous 0: red moves to
  // green, green to blue and blue to red. At 180 degrees c = -1, so previous is 1 and red moves to
  // blue. A cosine of -1e-10 is not below kNegative and counts as non-negative.
  const bool negativeCos = c < kNegative;
  const REAL diagonal = negativeCos ? 0 : c;
  const REAL p = negativeCos ? c + 1 : 1 - c;
  const REAL q = negativeCos ? -c : 0;
  // Only the cosine and the direction of the turn count, so 270 degrees matches 90.
  const bool forward = !(r < kNegative);
  const REAL next = forward ? p : q;
  const REAL previous = forward ? q : p;
  for (int i = 0; i < 3; ++i) {
    matrix_.m[i][i] = diagonal;
    matrix_.m[i][(i + 1) % 3] = next;
    matrix_.m[i][(i + 2) % 3] = previous;
  }
}

bool SetColorMatrix(GpImageAttributes* attributes, const ColorMatrixEffect& effect,
                    const ColorMatrixOptions& options) {
  // TRUE enables the adjustment for options.adjustType; the grey matrix is passed only when
  // options.grey is set.
  lastGdiplusStatus = gdip::GdipSetImageAttributesColorMatrix(
      attributes, options.adjustType, TRUE, &effect.matrix(),
      options.grey ? &options.grey->matrix() : nullptr, options.flags);
  return lastGdiplusStatus == Gdiplus::Ok;
}

Bytes TintImagePng(int width, int height, const Bytes& image, COLORREF colour, REAL alphaScale) {
  GdiplusPtr<GpImage> bitmap;
  GpBitmap* made = nullptr;
  lastGdiplusStatus =
      gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &made);
  bitmap.reset(made);
  // A zero width or height makes creation fail, so bitmap stays empty and no bytes are returned.
  if (!bitmap) return {};
  GdiplusPtr<GpGraphics> graphics;
  gdip::GdipGetImageGraphicsContext(bitmap.get(), graphics.Receive());
  gdip::GdipSetSmoothingMode(graphics.get(), Gdiplus::SmoothingModeAntiAlias);

  ImageHolder source;
  LoadCachedImage(image, source);
  REAL sourceWidth = 0;
  REAL sourceHeight = 0;
  // The source's full size becomes the source rectangle below, so the whole image is scaled to
  // width x height.
  gdip::GdipGetImageDimension(source.Image(), &sourceWidth, &sourceHeight);

  GdiplusPtr<GpImageAttributes> attributes;
  gdip::GdipCreateImageAttributes(attributes.Receive());
  ColorMatrixEffect effect;
  // Each channel maps 0..255 onto 0..1: 255 gives 1.0 and 128 gives about 0.502.
  effect.SetRedTint(static_cast<REAL>(GetRValue(colour) / 255.0f));
  effect.SetGreenTint(static_cast<REAL>(GetGValue(colour) / 255.0f));
  effect.SetBlueTint(static_cast<REAL>(GetBValue(colour) / 255.0f));
  effect.SetAlphaScale(alphaScale);
  SetColorMatrix(attributes.get(), effect);

  gdip::GdipDrawImageRectRect(graphics.get(), source.Image(), 0, 0, static_cast<REAL>(width),
                              static_cast<REAL>(height), 0, 0, sourceWidth, sourceHeight,
                              Gdiplus::UnitPixel, attributes.get(), nullptr, nullptr);
  graphics.reset();  // flushes the drawing into the bitmap before it is encoded
  return EncodeArgbPng(bitmap.get());
}

}  // namespace tovik
