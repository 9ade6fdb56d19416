// Canvas text: GBK methods convert to UTF-16 for every call; GDI+ gets the units before the
// first zero unit.
#include <cwchar>

#include "graphics/canvas.h"
#include "services/encoding.h"

namespace tovik {

namespace {

// wcslen stops at the first zero unit. A string holding "ab", a zero and "cd" gives 2 even though
// size() is 5.
INT UnitsBeforeZero(const std::wstring& text) {
  return static_cast<INT>(std::wcslen(text.c_str()));
}

}  // namespace

// textWord is supplied by the caller, so the narrow entry point records its original text while
// GDI+ draws the wide copy. Both pointers must stay valid until Run returns.
bool Canvas::DrawStringImpl(const wchar_t* text, DrawWord textWord, GpFont* font, GpBrush* brush,
                            const RectF& layout, GpStringFormat* format, DrawOp op) {
  return Run(
      op,
      [&] {
        return std::array<DrawWord, 5>{Word(&layout), textWord, Word(brush), Word(font),
                                       Word(format)};
      },
      [&] {
        // The length is counted from the pointer itself, so the text must be zero-terminated; GDI+
        // gets the address of the caller's layout rectangle.
        return gdip::GdipDrawString(drawingGraphics_, text, static_cast<INT>(std::wcslen(text)),
                                    font, &layout, format, brush);
      });
}

bool Canvas::DrawString(const Text& text, GpFont* font, GpBrush* brush, const RectF& layout,
                        GpStringFormat* format) {
  // wide is a local that outlives the DrawStringImpl call, which keeps the pointer handed down
  // valid.
  const std::wstring wide = ToWide(text);
  return DrawStringImpl(wide.c_str(), Word(text.c_str()), font, brush, layout, format,
                        DrawOp::DrawString);
}

bool Canvas::DrawStringW(const std::wstring& text, GpFont* font, GpBrush* brush,
                         const RectF& layout, GpStringFormat* format) {
  return DrawStringImpl(text.c_str(), Word(text.c_str()), font, brush, layout, format,
                        DrawOp::DrawStringW);
}

bool Canvas::MeasureString(const Text& text, GpFont* font, const RectF& layout,
                           GpStringFormat* format, RectF* bounds) {
  return MeasureStringW(ToWide(text), font, layout, format, bounds);
}

bool Canvas::MeasureStringW(const std::wstring& text, GpFont* font, const RectF& layout,
                            GpStringFormat* format, RectF* bounds) {
  // Measuring bypasses Run and offers nothing to a routine. The counts of fitted characters and
  // lines are not requested; the result lands in bounds.
  lastGdiplusStatus = gdip::GdipMeasureString(drawingGraphics_, text.c_str(), UnitsBeforeZero(text),
                                              font, &layout, format, bounds, nullptr, nullptr);
  return lastGdiplusStatus == Gdiplus::Ok;
}

bool Canvas::MeasureCharacterRangesImpl(const std::wstring& text, GpFont* font,
                                        const RectF& layout, GpStringFormat* format, int count,
                                        std::vector<GdiplusPtr<GpRegion>>& regions) {
  // A count below 1 fails before regions is touched, so the caller's earlier regions remain.
  if (count < 1) {
    lastGdiplusStatus = Gdiplus::InvalidParameter;
    return false;
  }
  // A failed GdipCreateRegion partway through leaves regions holding only the regions made before
  // it.
  regions.clear();
  // raw lists the same handles in the same order as regions, because GDI+ takes a plain array to
  // fill.
  std::vector<GpRegion*> raw;
  for (int i = 0; i < count; ++i) {
    GdiplusPtr<GpRegion> region;
    lastGdiplusStatus = gdip::GdipCreateRegion(region.Receive());
    if (lastGdiplusStatus != Gdiplus::Ok) return false;
    raw.push_back(region.get());
    regions.push_back(std::move(region));
  }
  lastGdiplusStatus = gdip::GdipMeasureCharacterRanges(drawingGraphics_, text.c_str(),
                                                       UnitsBeforeZero(text), font, layout, format,
                                                       count, raw.data());
  return lastGdiplusStatus == Gdiplus::Ok;
}

bool Canvas::MeasureCharacterRanges(const Text& text, GpFont* font, const RectF& layout,
                                    GpStringFormat* format, int count,
                                    std::vector<GdiplusPtr<GpRegion>>& regions) {
  // The temporary from ToWide lives until the whole call returns, so the reference the Impl
  // receives stays valid.
  return MeasureCharacterRangesImpl(ToWide(text), font, layout, format, count, regions);
}

bool Canvas::MeasureCharacterRangesW(const std::wstring& text, GpFont* font, const RectF& layout,
                                     GpStringFormat* format, int count,
                                     std::vector<GdiplusPtr<GpRegion>>& regions) {
  return MeasureCharacterRangesImpl(text, font, layout, format, count, regions);
}

bool Canvas::DrawDriverStringImpl(const std::wstring& text, DrawWord textWord, GpFont* font,
                                  GpBrush* brush, const std::vector<PointF>& positions, INT flags,
                                  GpMatrix* matrix, DrawOp op) {
  return Run(
      op,
      [&] {
        return std::array<DrawWord, 5>{Word(&positions), textWord, Word(brush), Word(font),
                                       Word(matrix)};
      },
      [&] {
        // GDI+ reads one position per glyph (or one in all with realized advance): a shorter
        // list would be read past its end.
        const std::size_t needed = (flags & Gdiplus::DriverStringOptionsRealizedAdvance)
                                       ? 1
                                       : static_cast<std::size_t>(UnitsBeforeZero(text));
        // Example: "abc" without realized advance needs 3 positions. A list of 2 makes the call
        // lambda return InvalidParameter without calling GDI+.
        if (positions.size() < needed) return Gdiplus::InvalidParameter;
        // The wide units are reinterpreted as UINT16, which relies on wchar_t being 16 bits, as on
        // Windows.
        return gdip::GdipDrawDriverString(
            drawingGraphics_, reinterpret_cast<const UINT16*>(text.c_str()),
            UnitsBeforeZero(text), font, brush, positions.data(), flags, matrix);
      });
}

bool Canvas::DrawDriverString(const Text& text, GpFont* font, GpBrush* brush,
                              const std::vector<PointF>& positions, std::optional<INT> flags,
                              GpMatrix* matrix) {
  // With no flags given, CmapLookup is used, so GDI+ maps the units to glyphs through the font. A
  // value without that flag has them read as glyph indices.
  return DrawDriverStringImpl(ToWide(text), Word(text.c_str()), font, brush, positions,
                              flags.value_or(Gdiplus::DriverStringOptionsCmapLookup), matrix,
                              DrawOp::DrawDriverString);
}

bool Canvas::DrawDriverStringW(const std::wstring& text, GpFont* font, GpBrush* brush,
                               const std::vector<PointF>& positions, std::optional<INT> flags,
                               GpMatrix* matrix) {
  return DrawDriverStringImpl(text, Word(text.c_str()), font, brush, positions,
                              flags.value_or(Gdiplus::DriverStringOptionsCmapLookup), matrix,
                              DrawOp::DrawDriverStringW);
}

}  // namespace tovik
