// ColorMatrixEffect: a GDI+ 5x5 colour matrix with presets, and tinting icons through one.
//
// Rows are input channels (red, green, blue, alpha, constant 1), columns output channels. Each
// preset writes only its own cells so presets layer; start from the identity (a new effect or
// Reset). The grey weights are the library's (red 0.229), kept so recoloured images match.
#pragma once

#include <array>
#include <vector>

#include "graphics/gdiplus_api.h"
#include "services/bytes.h"

namespace tovik {

class ColorMatrixEffect {
 public:
  ColorMatrixEffect() { Reset(); }

  void Reset();
  // The 25 numbers in row-major order.
  std::array<REAL, 25> Matrix() const;
  // Replaces the matrix when given exactly 25 numbers.
  bool SetMatrix(const std::vector<REAL>& values);
  void SetRedTint(REAL v) { matrix_.m[3][0] = v; }
  void SetGreenTint(REAL v) { matrix_.m[3][1] = v; }
  void SetBlueTint(REAL v) { matrix_.m[3][2] = v; }
  void SetAlphaScale(REAL v) { matrix_.m[3][3] = v; }
  void SetBrightness(REAL v);
  void SetGrayscale();
  void SetInvert();
  void SetContrast(REAL v);
  void SetSaturation(REAL s);
  void SetHueRotation(int degrees);

  const Gdiplus::ColorMatrix& matrix() const { return matrix_; }

 private:
  Gdiplus::ColorMatrix matrix_{};
};

struct ColorMatrixOptions {
  const ColorMatrixEffect* grey = nullptr;
  Gdiplus::ColorMatrixFlags flags = Gdiplus::ColorMatrixFlagsDefault;
  Gdiplus::ColorAdjustType adjustType = Gdiplus::ColorAdjustTypeDefault;
};

// Sets the effect's matrix on the attributes; status to lastGdiplusStatus, true when Ok.
bool SetColorMatrix(GpImageAttributes* attributes, const ColorMatrixEffect& effect,
                    const ColorMatrixOptions& options = {});

// PNG of a width x height image: the source stretched over it with `colour` (COLORREF) added
// in proportion to each pixel's alpha, and alpha scaled by alphaScale. An opaque black icon
// comes out exactly in the colour. Empty bytes for a zero size.
Bytes TintImagePng(int width, int height, const Bytes& image, COLORREF colour, REAL alphaScale);

}  // namespace tovik
