// How wide one character of the text editor is, in pixels.
//
// The editor's document asks for the width of each character it takes in and keeps the answer,
// so a measurer is asked once per new character, never while wrapping or drawing. The product
// measures with GDI+ (GdiplusCharMeasurer); tests give fixed widths.
#pragma once

namespace tovik {

class CharMeasurer {
 public:
  virtual ~CharMeasurer() = default;
  // The width of the UTF-16 code unit drawn alone.
  virtual float Width(wchar_t c) = 0;
};

// Widths from the font size alone, for fonts other than the library's default face: a character
// from U+0100 on is as wide as the size, any other half of it.
class SizeRuleMeasurer : public CharMeasurer {
 public:
  explicit SizeRuleMeasurer(float size) : size_(size) {}
  float Width(wchar_t c) override { return c >= 0x100 ? size_ : size_ / 2; }

 private:
  float size_;
};

}  // namespace tovik
