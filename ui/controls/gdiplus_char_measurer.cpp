#include "ui/controls/gdiplus_char_measurer.h"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "ui/render/halo_text.h"

namespace tovik {

struct GdiplusCharMeasurer::WidthTable {
  std::unordered_map<wchar_t, float> widths;
};

namespace {

using FontKey = std::tuple<Text, float, int>;

// The tables live until the process ends; a measurer only points into one.
std::map<FontKey, std::unique_ptr<GdiplusCharMeasurer::WidthTable>>& Tables() {
  static std::map<FontKey, std::unique_ptr<GdiplusCharMeasurer::WidthTable>> tables;
  return tables;
}

}  // namespace

struct GdiplusCharMeasurer::Tools {
  MemoryDc dc;
  Canvas canvas;
  GdiplusPtr<GpStringFormat> format;
  GdiplusPtr<GpFont> font;
};

GdiplusCharMeasurer::GdiplusCharMeasurer(const MeasuredFont& font) : font_(font) {
  auto& slot = Tables()[FontKey{font.face, font.size, font.style}];
  if (!slot) slot = std::make_unique<WidthTable>();
  widths_ = slot.get();
}

GdiplusCharMeasurer::~GdiplusCharMeasurer() {
  if (tools_) tools_->canvas.EndDrawing();
}

float GdiplusCharMeasurer::Width(wchar_t c) {
  auto& widths = widths_->widths;
  const auto found = widths.find(c);
  if (found != widths.end()) return found->second;
  const float width = Measure(c);
  widths.emplace(c, width);
  return width;
}

float GdiplusCharMeasurer::Measure(wchar_t c) {
  ++measurements_;
  if (!tools_) {
    tools_ = std::make_unique<Tools>();
    EnsureGdiplus();
    tools_->dc = CreateMemoryDc(RECT{0, 0, 1, 1});
    tools_->canvas.BeginOnDc(tools_->dc.Get());
    // The generic format belongs to GDI+: a copy carries our flag.
    GpStringFormat* generic = nullptr;
    gdip::GdipStringFormatGetGenericTypographic(&generic);
    if (generic) gdip::GdipCloneStringFormat(generic, tools_->format.Receive());
    if (tools_->format) {
      INT flags = 0;
      gdip::GdipGetStringFormatFlags(tools_->format.get(), &flags);
      gdip::GdipSetStringFormatFlags(tools_->format.get(),
                                     flags | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    }
    tools_->font = CreateGdipFont(font_.face, font_.size, font_.style, Gdiplus::UnitWorld);
  }
  RectF box{};
  if (!tools_->font ||
      !tools_->canvas.MeasureStringW(std::wstring(1, c), tools_->font.get(), RectF(0, 0, 0, 0),
                                     tools_->format.get(), &box)) {
    // No GDI+ answer: the size rule keeps the layout sound.
    return c >= 0x100 ? font_.size : font_.size / 2;
  }
  return box.Width;
}

void ClearCharWidthCache() {
  // Live measurers keep pointing at their tables: empty them rather than free them.
  for (auto& entry : Tables()) entry.second->widths.clear();
}

}  // namespace tovik
