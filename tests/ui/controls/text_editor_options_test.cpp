/*
 * Tests ResolveCreateOptions, which turns creation options into the editor's resolved fields. It
 * also tests the layout a document gets from those fields, and which character measurer is chosen
 * for a font. The cases show the defaults, the fallback of zero or empty values, and that
 * multi-line turns off password mode and alignment. They also show a skin's border overriding the
 * border option.
 */
#include "ui/controls/text_editor_options.h"

#include <gtest/gtest.h>

#include "ui/controls/gdiplus_char_measurer.h"

namespace tovik {
namespace {

TEST(TextEditorOptions, DefaultsOfASingleLineEditor) {
  const TextEditorFields fields = ResolveCreateOptions({});
  EXPECT_EQ(fields.inputMode, EditorInputMode::Normal);
  EXPECT_EQ(fields.lineSpacing, 1);
  EXPECT_EQ(fields.paragraphSpacing, 0);
  EXPECT_FALSE(fields.scrollBarShown);  // single-line editors have none
  EXPECT_EQ(fields.borderWidth, 2);
  EXPECT_EQ(fields.borderColor, 0u);
  EXPECT_EQ(fields.selectedTextColor, 0xFFFFFFu);
  EXPECT_EQ(fields.caretColor, 0x808080u);
  EXPECT_EQ(fields.caretAlpha, 254);
  EXPECT_EQ(fields.leftPadding, 3);
  EXPECT_TRUE(fields.passwordChar.empty());
}

TEST(TextEditorOptions, CreationRulesForModesSpacingAndBorders) {
  TextEditorCreateOptions password;
  password.inputMode = 2;
  password.passwordChar = "";
  EXPECT_EQ(ResolveCreateOptions(password).inputMode, EditorInputMode::Password);
  // Password mode with an empty mask character falls back to "*".
  EXPECT_EQ(ResolveCreateOptions(password).passwordChar, "*");
  password.multiLine = true;
  // Multi-line editors drop password mode and go back to Normal.
  EXPECT_EQ(ResolveCreateOptions(password).inputMode, EditorInputMode::Normal);

  struct Case {
    std::optional<int> given;
    int lineSpacing, paragraphSpacing;
  } spacings[] = {{{}, 1, 0}, {0, 1, 0}, {5, 5, 5}, {256, 1, 256}, {258, 2, 258}};
  for (const Case& c : spacings) {
    TextEditorCreateOptions options;
    options.lineSpacing = c.given;
    const TextEditorFields fields = ResolveCreateOptions(options);
    EXPECT_EQ(fields.lineSpacing, c.lineSpacing);
    EXPECT_EQ(fields.paragraphSpacing, c.paragraphSpacing);
  }

  TextEditorCreateOptions plain;
  plain.border = false;
  plain.caretColor = 0;
  plain.caretAlpha = 0;
  plain.leftPadding = 0;
  plain.alignment = 1;
  TextEditorFields fields = ResolveCreateOptions(plain);
  EXPECT_EQ(fields.borderWidth, 0);
  // Without a border the width is 0 and the colour is -1.
  EXPECT_EQ(fields.borderColor, static_cast<COLORREF>(-1));
  // Zero caret colour, caret alpha and padding are not taken literally but fall back to the
  // defaults.
  EXPECT_EQ(fields.caretColor, 0x808080u);
  EXPECT_EQ(fields.caretAlpha, 254);
  EXPECT_EQ(fields.leftPadding, 3);
  EXPECT_EQ(fields.alignment, 1);
  fields = ResolveCreateOptions(plain, EditorSkinBorder{true, 3, 6});
  EXPECT_EQ(fields.borderWidth, 3);  // the skin's border wins over "no border"
  EXPECT_EQ(fields.borderRadius, 6);

  TextEditorCreateOptions multi;
  multi.multiLine = true;
  multi.alignment = 2;
  multi.scrollBarAlwaysShown = 0;
  multi.scrollBarArrows = false;
  fields = ResolveCreateOptions(multi);
  // Multi-line resets the alignment to 0. A scrollBarAlwaysShown of 0 gives a shown bar that hides
  // itself, and no arrows give an arrow length of 0.
  EXPECT_EQ(fields.alignment, 0);
  EXPECT_TRUE(fields.scrollBarShown);
  EXPECT_TRUE(fields.scrollBarAutoHide);
  EXPECT_EQ(fields.scrollBarArrowLength, 0);
}

TEST(TextEditorOptions, TheTimeBoxesOfTheCountdown) {
  TextEditorCreateOptions box;
  box.inputMode = 3;
  box.maxLength = 2;
  box.border = false;
  box.alignment = 1;
  const TextEditorFields fields = ResolveCreateOptions(box);
  // The document lays out in a 60 by 40 rectangle with a font size of 24.
  EditorDocument doc(nullptr, DocumentOptionsFor(fields, 24, RECT{0, 0, 60, 40}));
  doc.maxLength = fields.maxLength;
  doc.SetText("07");
  EXPECT_EQ(doc.GetText(), "07");
  EXPECT_FALSE(doc.HasRoomForCharacter());
  EXPECT_EQ(doc.Paragraph(1)->top, 8);  // (40 - 24) / 2
  const RECT line = doc.LineRect(1, 1);
  EXPECT_EQ(line.right - line.left, 24);  // two digits of 12 (size rule)
  EXPECT_EQ(line.left, 18);               // centred
}

TEST(TextEditorOptions, OnlyTheDefaultFaceIsMeasured) {
  FontSpec font;
  font.name = "Some Other Face";
  font.size = 12;
  auto rule = MakeEditorMeasurer(font, "Default Face");
  // A face other than the default gets a fixed rule, not a measured one: half the font size for
  // 'a', and the full size for the wide character.
  EXPECT_FLOAT_EQ(rule->Width(L'a'), 6.0f);
  EXPECT_FLOAT_EQ(rule->Width(L'\x6C49'), 12.0f);
  font.name = "Default Face";
  auto measured = MakeEditorMeasurer(font, "Default Face");
  // Only the default face gets the GDI+ measurer.
  EXPECT_NE(dynamic_cast<GdiplusCharMeasurer*>(measured.get()), nullptr);
}

}  // namespace
}  // namespace tovik
