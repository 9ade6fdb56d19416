// What typing one character costs the text editor's document: one character inserted at the
// caret at the end of a multi-line document (in the last pair of rows, at its start), measured
// as the product measures (GDI+, cached widths). Documents of 1,000 and 200,000 characters, as
// one long paragraph and as paragraphs of 100 characters. Prints the median of repeated runs per
// keystroke and the ratio to the small document of the same shape, which should stay within 2.
// Then what a click at the end of a single-line editor costs (the hit test and the caret
// placement), for lines of 1,000 and 32,000 characters; the long line should stay within 4 times
// the short one. Last, what a single-line editor shaped like the main window's title costs for
// one action with everything it sets off (edit, scroll, paint, caret): a letter typed at the end
// and at the start, Backspace, End, a repaint and a show as when the pointer enters, for lines of
// 100 and 10,000 characters taking turns; the long line should stay within twice the short one.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/bench_timing.h"
#include "graphics/gdiplus_session.h"
#include "ui/controls/editor_document.h"
#include "ui/controls/gdiplus_char_measurer.h"
#include "ui/controls/text_editor.h"
#include "ui/core/library_startup.h"
#include "ui/window/host_window.h"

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

constexpr int kClickRuns = 9;

// Median microseconds of one click at the end of a single line of the given length: the hit
// test, then the caret placed where it found.
double ClickCost(HWND host, int characters) {
  TextEditor editor;
  if (editor.Create(host, {.left = 10, .top = 10, .width = 300, .height = 30,
                           .text = Document(characters, 0)}) == 0) {
    return -1;
  }
  const int x = editor.ColumnX(1, 1, characters, 1) - 2;
  const RECT line = editor.Document()->LineRect(1, 1);
  const int y = (line.top + line.bottom) / 2;
  TextPosition at;
  // About 2 ms of clicks per run, so a fast click is measurable and a slow one ends.
  LARGE_INTEGER first, second;
  QueryPerformanceCounter(&first);
  editor.PositionAt(x, y, at);
  editor.PlaceCaret(at.paragraph, at.line, at.column);
  QueryPerformanceCounter(&second);
  const double once = std::max(Microseconds(first, second), 0.01);
  const int clicks = std::clamp(static_cast<int>(2000 / once), 1, 10000);
  const int runs = once > 100000 ? 3 : kClickRuns;
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int k = 0; k < clicks; ++k) {
      if (editor.PositionAt(x, y, at) != 0) return -1;
      editor.PlaceCaret(at.paragraph, at.line, at.column);
    }
    QueryPerformanceCounter(&end);
    times.push_back(Microseconds(start, end) / clicks);
  }
  if (at.column != characters) std::printf("(hit column %d of %d)\n", at.column, characters);
  editor.ClearState();
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool RunClicks() {
  InitUiLibrary();
  HostWindow host;
  const HWND window = host.Create({.left = 0, .top = 0, .width = 400, .height = 100,
                                   .layered = 0});
  if (!window) {
    std::fprintf(stderr, "no host window\n");
    return false;
  }
  std::printf("\n%-22s %12s %14s %10s\n", "click at a line's end", "characters", "us/click",
              "vs small");
  double small = 0;
  bool withinBound = true;
  for (int characters : {1000, 32000}) {
    const double cost = ClickCost(window, characters);
    if (cost < 0) {
      std::fprintf(stderr, "no editor of %d characters\n", characters);
      return false;
    }
    if (characters == 1000) small = cost;
    const double ratio = small > 0 ? cost / small : 0;
    if (ratio > 4.0) withinBound = false;
    std::printf("%-22s %12d %14.3f %10.2f\n", "single line", characters, cost, ratio);
  }
  DestroyWindow(window);
  std::printf("long line within 4 times the short one: %s\n", withinBound ? "yes" : "NO");
  return withinBound;
}

// Characters of both widths, as a title holds them.
Text TitleText(int characters) {
  static const Text pattern[] = {"倒", "计", "时", "a", "标", "题", "W", "i", "文", "字", " ", "7"};
  Text text;
  for (int i = 0; i < characters; ++i) text += pattern[i % std::size(pattern)];
  return text;
}

// Median microseconds of each action, every call timed alone and followed by its undo (not
// timed). The actions take turns, so a machine busy with other work slows them alike. About
// 1.5 s of calls, at least 5 of each.
std::vector<double> ActionCosts(const std::vector<std::function<void()>>& actions,
                                const std::vector<std::function<void()>>& undos) {
  std::vector<std::vector<double>> times(actions.size());
  double spent = 0;
  while (times[0].size() < 5 || (spent < 1500000 && times[0].size() < 401)) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      actions[i]();
      QueryPerformanceCounter(&end);
      undos[i]();
      times[i].push_back(Microseconds(start, end));
      spent += times[i].back();
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& t : times) {
    std::sort(t.begin(), t.end());
    medians.push_back(t[t.size() / 2]);
  }
  return medians;
}

struct TitleAction {
  const char* name;
  std::function<void(TextEditor&)> setUp;  // once, before the timed calls
  std::function<void(TextEditor&)> action;
  std::function<void(TextEditor&)> undo;
};

bool RunTitleActions() {
  HostWindow host;
  const HWND window = host.Create({.left = 0, .top = 0, .width = 900, .height = 160,
                                   .layered = 0});
  if (!window) {
    std::fprintf(stderr, "no host window\n");
    return false;
  }
  const auto home = [](TextEditor& e) { e.OnKeyDown(VK_HOME); };
  const auto end = [](TextEditor& e) { e.OnKeyDown(VK_END); };
  const auto letter = [](TextEditor& e) { e.OnChar('x', 0x001E0001); };
  const auto backspace = [](TextEditor& e) { e.OnKeyDown(VK_BACK); };
  const auto nothing = [](TextEditor&) {};
  const TitleAction actions[] = {
      {"letter at the end", end, letter, backspace},
      {"letter at the start", home, letter, backspace},
      {"Backspace at the end", end, backspace, letter},
      {"End", home, end, home},
      {"repaint", end, [](TextEditor& e) { e.Redraw(9); }, nothing},
      {"shown (pointer enters)", end, [](TextEditor& e) { e.ControlBase::Visible(1); }, nothing},
  };
  std::printf("\n%-24s %12s %14s %10s\n", "title line", "characters", "us/action", "vs small");
  bool withinBound = true;
  const int lengths[] = {100, 10000};
  for (const TitleAction& a : actions) {
    // The main window's title: 800 x 60, centred, no frame, see-through, bold 30 px.
    TextEditor editors[2];
    std::vector<std::function<void()>> timed, undos;
    for (int k = 0; k < 2; ++k) {
      TextEditor& editor = editors[k];
      if (editor.Create(window, {.left = 50, .top = 10 + 70 * k, .width = 800, .height = 60,
                                 .text = TitleText(lengths[k]), .backAlpha = 0, .border = false,
                                 .alignment = 1, .leftPadding = 5, .topPadding = -5}) == 0) {
        std::fprintf(stderr, "no editor of %d characters\n", lengths[k]);
        return false;
      }
      editor.SetFont({.size = 30, .style = 1});
      a.setUp(editor);
      timed.push_back([&a, &editor] { a.action(editor); });
      undos.push_back([&a, &editor] { a.undo(editor); });
    }
    const std::vector<double> costs = ActionCosts(timed, undos);
    for (int k = 0; k < 2; ++k) {
      editors[k].Destroy();
      const double ratio = costs[static_cast<std::size_t>(k)] / costs[0];
      if (ratio > 2.0) withinBound = false;
      std::printf("%-24s %12d %14.1f %10.2f\n", a.name, lengths[k],
                  costs[static_cast<std::size_t>(k)], ratio);
    }
  }
  DestroyWindow(window);
  std::printf("long title within twice the short one: %s\n", withinBound ? "yes" : "NO");
  return withinBound;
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
  const bool clicksWithinBound = RunClicks();
  const bool titleWithinBound = RunTitleActions();
  return withinBound && clicksWithinBound && titleWithinBound ? 0 : 1;
}

}  // namespace
}  // namespace tovik

int main() { return tovik::Run(); }
