// What typing one character costs the text editor's document: one character inserted at the
// caret at the end of a multi-line document (in the last pair of rows, at its start), measured
// as the product measures (GDI+, cached widths). Documents of 1,000 and 200,000 characters, as
// one long paragraph and as paragraphs of 100 characters. Prints the median of repeated runs per
// keystroke and the ratio to the small document of the same shape, which should stay within 2.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_timing.h"
#include "graphics/gdiplus_session.h"
#include "ui/controls/editor_document.h"
#include "ui/controls/gdiplus_char_measurer.h"

namespace tovik {
namespace {

constexpr int kRuns = 41;
constexpr int kKeystrokes = 200;

double Microseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  return 1e6 * ElapsedSeconds(from, to);
}

Text Document(int characters, int paragraphLength) {
  Text text;
  text.reserve(static_cast<std::size_t>(characters) * 12 / 10);
  for (int i = 0; i < characters; ++i) {
    if (paragraphLength > 0 && i > 0 && i % paragraphLength == 0) text += "\r\n";
    text += static_cast<char>('a' + i % 26);
  }
  return text;
}

// Median microseconds per typed character, typed at the end or at the start.
double TypingCost(CharMeasurer& measurer, const Text& text, bool atStart) {
  EditorDocumentOptions options;
  options.multiLine = true;
  options.lineHeight = 16;
  options.textRect = RECT{4, 4, 300, 200};
  EditorDocument doc(&measurer, options);
  doc.SetText(text);
  if (atStart) doc.SetCaretIndex(1, 0);
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int k = 0; k < kKeystrokes; ++k) doc.InsertText("x");
    QueryPerformanceCounter(&end);
    times.push_back(Microseconds(start, end) / kKeystrokes);
    // Back to the same text before the next run (not timed).
    if (atStart) {
      doc.DeleteChars(1, 1, kKeystrokes);
      doc.SetCaretIndex(1, 0);
    } else {
      const int last = doc.CountParagraphs();
      const int count = doc.CharCount(last);
      doc.DeleteChars(last, count - kKeystrokes + 1, count);
      doc.SetCaretIndex(last, count - kKeystrokes);
    }
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int Run() {
  if (!EnsureGdiplus()) {
    std::fprintf(stderr, "GDI+ did not start\n");
    return 1;
  }
  GdiplusCharMeasurer measurer(MeasuredFont{"", 16, 0});
  struct Shape {
    const char* name;
    int paragraphLength;  // 0: one paragraph
    bool atStart;
  } shapes[] = {{"one paragraph", 0, false},
                {"paragraphs of 100", 100, false},
                {"paragraphs, at start", 100, true}};
  std::printf("%-22s %12s %12s %14s %10s\n", "document", "characters", "paragraphs",
              "us/keystroke", "vs small");
  bool withinBound = true;
  for (const Shape& shape : shapes) {
    double small = 0;
    for (int characters : {1000, 200000}) {
      const Text text = Document(characters, shape.paragraphLength);
      const int paragraphs =
          shape.paragraphLength > 0 ? (characters + shape.paragraphLength - 1) / shape.paragraphLength : 1;
      const double cost = TypingCost(measurer, text, shape.atStart);
      if (characters == 1000) small = cost;
      const double ratio = small > 0 ? cost / small : 0;
      if (ratio > 2.0) withinBound = false;
      std::printf("%-22s %12d %12d %14.3f %10.2f\n", shape.name, characters, paragraphs, cost, ratio);
    }
  }
  std::printf("large documents within twice the small one: %s\n", withinBound ? "yes" : "NO");
  return withinBound ? 0 : 1;
}

}  // namespace
}  // namespace tovik

int main() { return tovik::Run(); }
