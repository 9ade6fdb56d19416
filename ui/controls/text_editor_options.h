// What creating a text editor sets up before any window work: its creation options with their
// defaults, the fields those give the editor, the document options, and the measurer its font
// calls for. The control applies these; kept apart so the rules are plain to read and test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/skin_painter.h"
#include "services/bytes.h"
#include "ui/controls/char_measurer.h"
#include "ui/controls/editor_document.h"
#include "ui/core/fontspec.h"

namespace tovik {

struct TextEditorCreateOptions {
  int parent = 0;
  int left = 0;
  int top = 0;
  int width = 100;
  int height = 80;
  Text text = {};
  COLORREF backColor = 0xFFFFFF;  // also the selected-text colour
  int backAlpha = 200;
  bool border = true;              // without a skin only
  COLORREF borderColor = 0;
  int inputMode = 0;               // EditorInputMode
  COLORREF selectionColor = 0xB26600;
  int selectionAlpha = 255;
  bool multiLine = false;
  std::optional<int> lineSpacing = std::nullopt;  // low 8 bits, 0 becomes 1; also the paragraph spacing
  int alignment = 0;               // single-line editors only
  bool scrollBar = true;           // multi-line editors only
  COLORREF scrollBarColor = 0;
  bool scrollBarRounded = true;
  int scrollBarWidth = 12;
  bool scrollBarArrows = true;
  COLORREF caretColor = 0x808080;  // 0 also gives the default
  int caretAlpha = 254;            // 0 also gives the default
  Text passwordChar = "*";         // password mode only; empty gives "*"
  int maxLength = 0;
  int leftPadding = 3;             // 0 also gives the default
  int topPadding = 0;
  COLORREF disabledTextColor = 0x808080;
  int disabledTextAlpha = 254;
  int rightPadding = 0;
  int scrollBarAlwaysShown = 1;    // bit 0 clear: the bar hides itself
  const SkinPainter* skin = nullptr;  // a set one replaces the drawn border
};

// A skin of the control's own replaces the drawn border.
struct EditorSkinBorder {
  bool set = false;
  int width = 0;
  int radius = 0;
};

// The editor's fields as creation leaves them.
struct TextEditorFields {
  EditorInputMode inputMode = EditorInputMode::Normal;
  bool multiLine = false;
  int alignment = 0;
  std::uint8_t lineSpacing = 1;
  int paragraphSpacing = 0;
  bool scrollBarShown = false;
  int scrollBarWidth = 12;
  int scrollBarArrowLength = 15;
  bool scrollBarAutoHide = false;
  int borderWidth = 2;
  COLORREF borderColor = 0;      // -1 (as COLORREF): no border
  int borderRadius = 0;
  COLORREF selectionColor = 0xB26600;
  int selectionAlpha = 255;
  COLORREF selectedTextColor = 0xFFFFFF;
  int selectedTextAlpha = 255;
  COLORREF caretColor = 0x808080;
  int caretAlpha = 254;
  Text passwordChar;
  int maxLength = 0;
  int leftPadding = 3;
  int topPadding = 0;
  int rightPadding = 0;
  COLORREF disabledTextColor = 0x808080;
  int disabledTextAlpha = 254;
};

TextEditorFields ResolveCreateOptions(const TextEditorCreateOptions& options,
                                      const EditorSkinBorder& skin = {});

EditorDocumentOptions DocumentOptionsFor(const TextEditorFields& fields, float lineHeight,
                                         const RECT& textRect);

// The library's default face is measured with GDI+; any other face by the font-size rule.
std::unique_ptr<CharMeasurer> MakeEditorMeasurer(const FontSpec& font, const Text& defaultFontName);

}  // namespace tovik
