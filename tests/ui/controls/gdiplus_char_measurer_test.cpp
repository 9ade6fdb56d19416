/*
 * Checks that GdiplusCharMeasurer measures each character through GDI+ once for each font, keeping
 * the widths in a cache shared by measurers of the same font. It then uses a measurer to lay out a
 * multi-line EditorDocument, where the measured widths decide the line breaks.
 */
#include "ui/controls/gdiplus_char_measurer.h"

#include <gtest/gtest.h>

#include "graphics/gdiplus_session.h"
#include "ui/controls/editor_document.h"

namespace tovik {
namespace {

TEST(GdiplusCharMeasurer, MeasuresEachCharacterOncePerFont) {
  ASSERT_TRUE(EnsureGdiplus());
  // Emptying the shared cache first makes the measurement counts below start from zero.
  ClearCharWidthCache();
  const MeasuredFont font{"", 16, 0};
  GdiplusCharMeasurer first(font);
  const float w = first.Width(L'W');
  const float i = first.Width(L'i');
  const float han = first.Width(L'\x6C49');
  EXPECT_GT(w, i);
  EXPECT_GT(i, 0.0f);
  EXPECT_GT(han, i);
  EXPECT_GT(first.Width(L' '), 0.0f);  // trailing spaces are measured
  // Four different characters were measured once each, and asking for 'W' again adds no
  // measurement.
  EXPECT_EQ(first.Measurements(), 4);
  EXPECT_FLOAT_EQ(first.Width(L'W'), w);
  EXPECT_EQ(first.Measurements(), 4);

  // Another editor in the same font uses the same widths; another size measures its own.
  GdiplusCharMeasurer second(font);
  EXPECT_FLOAT_EQ(second.Width(L'W'), w);
  // Measurements counts only this measurer's own calls; the widths come from the cache the first
  // measurer filled.
  EXPECT_EQ(second.Measurements(), 0);
  GdiplusCharMeasurer larger(MeasuredFont{"", 32, 0});
  EXPECT_GT(larger.Width(L'W'), w);
  // A font of size 32 is a separate cache entry, so its first character is measured anew.
  EXPECT_EQ(larger.Measurements(), 1);
}

TEST(GdiplusCharMeasurer, DrivesTheDocument) {
  ASSERT_TRUE(EnsureGdiplus());
  GdiplusCharMeasurer measurer(MeasuredFont{"", 16, 0});
  EditorDocumentOptions options;
  options.multiLine = true;
  options.lineHeight = 16;
  // A 60-pixel-wide text rectangle forces the caption onto several lines.
  options.textRect = RECT{0, 0, 60, 200};
  EditorDocument doc(&measurer, options);
  doc.InsertText("倒计时标题 可自定义编辑");
  EXPECT_GT(doc.Paragraph(1)->LineCount(), 1);
  for (const LineRecord& line : doc.Paragraph(1)->lines) {
    // A line is wider than the rectangle only when it holds a single character, which cannot be
    // split further.
    EXPECT_TRUE(line.width <= 60 || line.charCount == 1);
  }
}

}  // namespace
}  // namespace tovik
