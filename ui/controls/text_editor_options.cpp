/*
 * Turns a text editor's creation options into the fields it starts with, the options its document
 * is built from, and the character measurer for its font. ResolveCreateOptions applies the
 * defaults and the rules that tie options to each other, such as multi-line editors dropping
 * password mode and alignment. DocumentOptionsFor takes that result and copies the part the
 * document needs, adding a line height and text rectangle from the caller. MakeEditorMeasurer
 * depends only on the font.
 */
#include "ui/controls/text_editor_options.h"

#include "ui/controls/gdiplus_char_measurer.h"

namespace tovik {

TextEditorFields ResolveCreateOptions(const TextEditorCreateOptions& options,
                                      const EditorSkinBorder& skin) {
  TextEditorFields fields;
  fields.multiLine = options.multiLine;
  // Only 0 to 4 name a mode; any other value, such as 7 or -1, falls back to Normal.
  fields.inputMode = options.inputMode >= 0 && options.inputMode <= 4
                         ? static_cast<EditorInputMode>(options.inputMode)
                         : EditorInputMode::Normal;
  // A multi-line editor cannot mask its text, so password mode becomes Normal.
  if (fields.multiLine && fields.inputMode == EditorInputMode::Password) {
    fields.inputMode = EditorInputMode::Normal;
  }
  fields.alignment = fields.multiLine ? 0 : options.alignment;
  const int spacing = options.lineSpacing.value_or(1);
  // Only the low byte is kept: 258 gives 2, and 256 gives 0, which the next line raises to 1.
  fields.lineSpacing = static_cast<std::uint8_t>(spacing & 0xFF);
  if (fields.lineSpacing == 0) fields.lineSpacing = 1;
  fields.paragraphSpacing = options.lineSpacing.value_or(0);
  fields.scrollBarShown = fields.multiLine && options.scrollBar;
  fields.scrollBarWidth = options.scrollBarWidth;
  fields.scrollBarArrowLength = options.scrollBarArrows ? 15 : 0;
  // Bit 0 set (the default 1) keeps the bar showing; 2 or 0 lets it hide itself.
  fields.scrollBarAutoHide = (options.scrollBarAlwaysShown & 1) == 0;
  // A skin supplies width and radius but keeps the option's border colour; the border flag only
  // matters without a skin.
  if (skin.set) {
    fields.borderWidth = skin.width;
    fields.borderRadius = skin.radius;
    fields.borderColor = options.borderColor;
  } else if (options.border) {
    fields.borderWidth = 2;
    fields.borderColor = options.borderColor;
  } else {
    fields.borderWidth = 0;
    // -1 as a COLORREF marks the border as absent.
    fields.borderColor = static_cast<COLORREF>(-1);
  }
  fields.selectionColor = options.selectionColor;
  fields.selectionAlpha = options.selectionAlpha;
  // Selected text is drawn in the background colour.
  fields.selectedTextColor = options.backColor;
  fields.caretColor = options.caretColor != 0 ? options.caretColor : 0x808080;
  fields.caretAlpha = options.caretAlpha != 0 ? options.caretAlpha : 254;
  // The masking character is chosen from the requested mode, and an empty one becomes a single
  // "*".
  if (options.inputMode == static_cast<int>(EditorInputMode::Password)) {
    fields.passwordChar = options.passwordChar.empty() ? Text(1, '*') : options.passwordChar;
  }
  fields.maxLength = options.maxLength;
  // 0 gives the default padding of 3, so a left padding of 0 cannot be requested.
  fields.leftPadding = options.leftPadding != 0 ? options.leftPadding : 3;
  fields.topPadding = options.topPadding;
  fields.rightPadding = options.rightPadding;
  fields.disabledTextColor = options.disabledTextColor;
  fields.disabledTextAlpha = options.disabledTextAlpha;
  return fields;
}

EditorDocumentOptions DocumentOptionsFor(const TextEditorFields& fields, float lineHeight,
                                         const RECT& textRect) {
  EditorDocumentOptions options;
  options.multiLine = fields.multiLine;
  options.alignment = fields.alignment;
  options.lineHeight = lineHeight;
  options.lineSpacing = fields.lineSpacing;
  options.paragraphSpacing = fields.paragraphSpacing;
  options.inputMode = fields.inputMode;
  options.passwordChar = fields.passwordChar;
  options.textRect = textRect;
  return options;
}

// Only a font whose name equals the default face gets the GDI+ measurer with name, size and style;
// any other font is measured from its size alone.
std::unique_ptr<CharMeasurer> MakeEditorMeasurer(const FontSpec& font, const Text& defaultFontName) {
  const auto size = static_cast<float>(font.size);
  if (font.name == defaultFontName) {
    return std::make_unique<GdiplusCharMeasurer>(MeasuredFont{font.name, size, font.style});
  }
  return std::make_unique<SizeRuleMeasurer>(size);
}

}  // namespace tovik
