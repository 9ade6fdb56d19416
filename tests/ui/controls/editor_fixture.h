// Documents of the text editor for tests: fixed character widths, no window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ui/controls/editor_document.h"

namespace tovik::test {

// Every character `width` wide, or `wide` from U+0100 on; counts what it was asked.
class FixedMeasurer : public CharMeasurer {
 public:
  explicit FixedMeasurer(float width = 10, float wide = 20) : width_(width), wide_(wide) {}
  float Width(wchar_t c) override {
    ++calls;
    return c >= 0x100 ? wide_ : width_;
  }
  int calls = 0;

 private:
  float width_;
  float wide_;
};

// Text area (0, 0) to (width, height).
inline EditorDocumentOptions DocOptions(bool multiLine, int width, int height = 100,
                                        float lineHeight = 12) {
  EditorDocumentOptions options;
  options.multiLine = multiLine;
  options.lineHeight = lineHeight;
  options.textRect = RECT{0, 0, width, height};
  return options;
}

struct LineShape {
  int firstChar;
  int lastChar;
  bool operator==(const LineShape&) const = default;
};
inline void PrintTo(const LineShape& shape, std::ostream* out) {
  *out << "[" << shape.firstChar << ".." << shape.lastChar << "]";
}

inline std::vector<LineShape> Lines(const EditorDocument& doc, int p) {
  std::vector<LineShape> shapes;
  for (const LineRecord& line : doc.Paragraph(p)->lines) shapes.push_back({line.firstChar, line.lastChar});
  return shapes;
}

// The paragraphs' texts as system texts.
inline std::vector<Text> ParagraphTexts(const EditorDocument& doc) {
  std::vector<Text> texts;
  for (const ParagraphRecord& para : doc.Paragraphs()) texts.push_back(doc.Utf16ToText(para.text));
  return texts;
}

}  // namespace tovik::test
