/*
 * Tests library startup and font application. StartGdiPlus and InitUiLibrary fill the process-wide
 * LibraryGlobals with the default font name and spec, built-in resource images, cursors, the
 * shadow window class and the custom draw registry. The font fixtures build a host window with
 * controls. They apply a font to the window, to one control type or to the library default. They
 * then read back what was stored in UiFontTable, in a section per window, keyed by control type
 * and field name.
 */
#include "ui/core/library_startup.h"

#include <gtest/gtest.h>

#include "services/encoding.h"
#include "ui/core/font_apply.h"
#include "ui/core/ini_document.h"
#include "ui/core/send_to_control.h"
#include "graphics/custom_draw_registry.h"
#include "ui/core/window_registry.h"
#include "tests/ui/core/element_fixture.h"

namespace tovik {
namespace {

TEST(LibraryStartup, StartsGdiPlusOnceAndPicksTheFirstInstalledFace) {
  EXPECT_EQ(StartGdiPlus(), 1);
  // A second call still returns 1, so starting twice is accepted.
  EXPECT_EQ(StartGdiPlus(), 1);
  EXPECT_EQ(InitUiLibrary(), 0);
  const UiLibraryGlobals& globals = LibraryGlobals();
  EXPECT_EQ(globals.gdiPlusStarted, 1);
  EXPECT_EQ(globals.defaultFontName, "微软雅黑");  // mapped to an installed face in tests
  EXPECT_EQ(globals.defaultFontSpec,
            (FontSpec{.name = "微软雅黑", .size = 12, .style = 0, .color = 0, .glow = 0,
                      .glowColor = 0xFFFFFF, .glowRadius = 4}));
  EXPECT_EQ(globals.paintDoneText, "绘画完毕");
  EXPECT_NE(globals.sizeWeCursor, nullptr);
  WNDCLASSEXA shadowClass = {};
  shadowClass.cbSize = sizeof(shadowClass);
  EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "FCckyy", &shadowClass));
  // The built-in images come from the program's resources; the caption strips are PNGs.
  const BuiltInImages& images = globals.images;
  for (const Bytes* image : {&images.captionStripStyle0, &images.captionStripStyle1,
                             &images.tvLightImage, &images.dropArrowImage}) {
    ASSERT_GT(image->size(), 8u);
    // Each image must begin with the first four bytes of the PNG signature.
    EXPECT_EQ(Bytes(image->begin(), image->begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
  }
  EXPECT_EQ(CurrentCustomDrawRegistry() != nullptr, true);  // canvases can find custom draw
}

TEST(LibraryStartup, FontsAreFoundByNameOrUtf16Bytes) {
  EXPECT_EQ(IsFontInstalled("黑体"), 1);
  EXPECT_EQ(IsFontInstalled("No Such Face 12345"), 0);
  // With an empty name the face is looked up from its UTF-16 bytes; with neither a name nor bytes
  // nothing is found.
  EXPECT_EQ(IsFontInstalled("", ToUtf16Bytes("宋体")), 1);
  EXPECT_EQ(IsFontInstalled(""), 0);
}

TEST(FontSpecs, MakeFontSpecTakesItsOwnArgumentOrder) {
  // MakeFontSpec takes its fields in its own order and leaves unnamed ones at 0, including glow
  // color and radius, unlike the library default spec.
  const FontSpec spec = MakeFontSpec({.name = "x", .color = 0xFF0000, .size = 14});
  EXPECT_EQ(spec, (FontSpec{.name = "x", .size = 14, .style = 0, .color = 0xFF0000, .glow = 0,
                            .glowColor = 0, .glowRadius = 0}));
}

class ApplyFontTest : public test::ElementTest {
 protected:
  // Every test starts from an initialized library and an empty font table, so stored values come
  // only from that test's own ApplyFontSpec calls.
  void SetUp() override {
    ElementTest::SetUp();
    InitUiLibrary();
    UiFontTable().Clear();
  }
  // Builds the section name by ending a fixed prefix with the window handle as a decimal number.
  // The key joins a prefix, the type and the field name, and "-" comes back when nothing was
  // stored.
  Text Stored(HWND window, int type, const Text& field) {
    Text section = "待补字体";
    section += std::to_string(static_cast<long long>(reinterpret_cast<INT_PTR>(window)));
    return UiFontTable().ReadText(section, "组件" + std::to_string(type) + field, "-");
  }
};

TEST_F(ApplyFontTest, AWindowFontGoesToTheWindowAndEveryLiveControl) {
  AddControl();
  AddControl();
  // Control 2 gets type 11, so the typed test can tell it apart from control 1.
  RecordOf(2).type = 11;
  FontSpec spec = MakeFontSpec({.name = "宋体", .color = 0x112233, .size = 0});
  // Type 0 applies the spec to the window record and to both controls. Each control is sent the
  // font-changed message, in order.
  EXPECT_EQ(ApplyFontSpec(Host(), 0, spec), 1);
  EXPECT_EQ(spec.name, "微软雅黑");  // the caller's record keeps the default face
  // The zero size comes back filled in as 14.
  EXPECT_EQ(spec.size, 14);
  EXPECT_EQ(Record().font, spec);
  EXPECT_EQ(RecordOf(1).font, spec);
  EXPECT_EQ(RecordOf(2).font, spec);
  EXPECT_EQ(Stored(Host(), 0, "字体大小"), "14");
  EXPECT_EQ(Stored(Host(), 0, "字体颜色"), std::to_string(0x112233));
  // Booleans are stored as text rather than as 0 or 1.
  EXPECT_EQ(Stored(Host(), 0, "字体发光"), "假");
  const std::string fontChanged = std::to_string(ToMessage(ControlMessage::FontChanged));
  EXPECT_EQ(test::Log(), (std::vector<std::string>{"control 1 " + fontChanged,
                                                   "control 2 " + fontChanged}));
}

TEST_F(ApplyFontTest, ATypedFontChangesOnlyThatTypeAndNotTheWindow) {
  AddControl();
  AddControl();
  RecordOf(2).type = 11;
  FontSpec spec = MakeFontSpec({.size = 15, .glow = 1});
  // Type 11 changes only records of that type, so the window and control 1 keep an empty font, and
  // the empty name is stored as the default face.
  EXPECT_EQ(ApplyFontSpec(Host(), 11, spec), 1);
  EXPECT_TRUE(Record().font.IsEmpty());
  EXPECT_TRUE(RecordOf(1).font.IsEmpty());
  EXPECT_EQ(RecordOf(2).font.size, 15);
  EXPECT_EQ(Stored(Host(), 11, "字体发光"), "真");
  EXPECT_EQ(Stored(Host(), 11, "字体名称"), "微软雅黑");
}

TEST_F(ApplyFontTest, TypeOnlyDefaultOnlyAndForeignWindows) {
  AddControl();
  FontSpec typed = MakeFontSpec({.size = 12});
  // With no window, a typed spec is only stored, under the section made from the null handle, and
  // no control changes.
  EXPECT_EQ(ApplyFontSpec(nullptr, 16, typed), 1);
  EXPECT_EQ(Stored(nullptr, 16, "字体大小"), "12");
  EXPECT_TRUE(RecordOf(1).font.IsEmpty());

  FontSpec whole = MakeFontSpec({.size = 20});
  // With no window and type 0, the spec becomes the library default instead of being stored.
  EXPECT_EQ(ApplyFontSpec(nullptr, 0, whole), 1);
  EXPECT_EQ(LibraryGlobals().defaultFontSpec.size, 20);
  EXPECT_TRUE(RecordOf(1).font.IsEmpty());

  test::TestWindow foreign(DefWindowProcA);
  FontSpec refused = MakeFontSpec({.size = 12});
  // A window the library did not register is refused with 0, and nothing is stored for it.
  EXPECT_EQ(ApplyFontSpec(foreign.handle(), 0, refused), 0);
  EXPECT_EQ(Stored(foreign.handle(), 0, "字体大小"), "-");
  InitUiLibrary();  // puts the default font back for other tests
}

}  // namespace
}  // namespace tovik

namespace tovik {
namespace {

TEST(LibraryStartup, ModuleGlobalsStartWithAnEmptyCheckMarkStripKeyedBlack) {
  // After InitModuleGlobals the check mark strip is empty with color key 0, and FreeModuleGlobals
  // leaves it empty again.
  InitModuleGlobals();
  ImageList& strip = LibraryGlobals().checkMarkStrip;
  EXPECT_EQ(strip.Count(), 0);
  EXPECT_EQ(strip.ColorKey(), 0u);
  FreeModuleGlobals();
  EXPECT_EQ(LibraryGlobals().checkMarkStrip.Count(), 0);
}

}  // namespace
}  // namespace tovik
