// GdiplusCharMeasurer: the text editor's character widths in the library's default face,
// each character measured alone with GDI+ (generic typographic format, trailing spaces counted,
// the size in world units, i.e. pixels).
//
// Widths are cached per font (face, size, style) and character for the whole process: every
// editor in the same font shares them, so a character costs one GDI+ call the first time it is
// seen anywhere and a table look-up after that. The GDI+ objects are made on the first miss and
// kept with the measurer. UI thread only.
#pragma once

#include <memory>

#include "services/bytes.h"
#include "ui/controls/char_measurer.h"

namespace tovik {

struct MeasuredFont {
  Text face;
  float size = 12;
  int style = 0;  // GDI+ FontStyle bits
};

class GdiplusCharMeasurer : public CharMeasurer {
 public:
  explicit GdiplusCharMeasurer(const MeasuredFont& font);
  ~GdiplusCharMeasurer() override;
  GdiplusCharMeasurer(const GdiplusCharMeasurer&) = delete;
  GdiplusCharMeasurer& operator=(const GdiplusCharMeasurer&) = delete;

  float Width(wchar_t c) override;
  // How many GDI+ measurements this measurer has made (cache misses).
  int Measurements() const { return measurements_; }

  struct WidthTable;  // one font's widths, shared by all its measurers

 private:
  struct Tools;
  float Measure(wchar_t c);

  MeasuredFont font_;
  WidthTable* widths_;  // the shared table of this font
  std::unique_ptr<Tools> tools_;
  int measurements_ = 0;
};

// Forgets every cached width (for tests that need a cold cache).
void ClearCharWidthCache();

}  // namespace tovik
