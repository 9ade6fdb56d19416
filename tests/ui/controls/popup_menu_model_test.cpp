/*
 * Tests PopupMenu: creating its window and registry record, adding, deleting and laying out rows,
 * hit testing, radio groups, per-row properties and menu-wide appearance. A menu must be created
 * before it can take rows, and the fixture's Make creates one with the given rows and returns its
 * window. Rows are numbered from 1. Layout is checked through ItemRect and the outer window
 * height. The registry is read through WindowRegistry::Instance() to see what Create and Destroy
 * leave behind.
 */
#include <string>

#include "tests/ui/controls/popup_menu_fixture.h"
#include "ui/core/window_property.h"

namespace tovik::test {
namespace {

// Reads the outer window rectangle, so the height includes the menu's padding; layout tests
// compare it with 2 plus the rows plus 4.
int WindowHeight(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// Collects captions by 1-based index, in stored order, so one comparison checks every insertion
// and deletion.
std::vector<Text> Captions(const PopupMenu& menu) {
  std::vector<Text> captions;
  for (int i = 1; i <= menu.ItemCount(); ++i) captions.push_back(menu.ItemText(i));
  return captions;
}

// --- Window --------------------------------------------------------------------------------

TEST_F(PopupMenuTest, WindowIsAHiddenLayeredToolWindowOfItsRegistryClass) {
  // A default Create gives a class name built from the record index and stores that index as a
  // window property. The window starts hidden, with closed set and the default sizes below.
  PopupMenu menu;
  const HWND window = menu.Create();
  ASSERT_NE(window, nullptr);
  const int index = menu.RegistryIndex();
  ASSERT_GE(index, 1);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  EXPECT_EQ(std::string(name), "MeCDck_" + std::to_string(index));
  EXPECT_EQ(Property(window, "Fc_lbID"), index);
  EXPECT_EQ(WindowRegistry::Instance()[index].released, 0);
  EXPECT_EQ(WindowRegistry::Instance()[index].hwnd, window);
  // The test compares the masked extended style with the whole mask, so every bit in it must be
  // set.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)) & 0x08080088u,
            0x08080088u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)) & WS_POPUP,
            static_cast<DWORD>(WS_POPUP));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(menu.closed, 1);
  EXPECT_EQ(menu.width, 180);
  EXPECT_EQ(menu.itemHeight, 28);
  EXPECT_EQ(menu.imageColumnWidth, 30);
  EXPECT_EQ(menu.borderAlpha, 0);
  EXPECT_EQ(menu.fontName, LibraryGlobals().defaultFontName);
}

TEST_F(PopupMenuTest, SecondCreateReturnsTheSameWindowAndChangesNothing) {
  PopupMenu menu;
  const HWND window = menu.Create({.width = 200});
  menu.AddItem({.caption = "A"});
  // Once a window exists, Create returns it as is. The width and item height of the second call
  // are not applied, and the row added earlier remains.
  EXPECT_EQ(menu.Create({.width = 90, .itemHeight = 40}), window);
  EXPECT_EQ(menu.width, 200);
  EXPECT_EQ(menu.itemHeight, 28);
  EXPECT_EQ(menu.ItemCount(), 1);
}

TEST_F(PopupMenuTest, OwnerIsKeptAndImageColumnCanBeOff) {
  TestWindow owner(DefWindowProcA);
  PopupMenu menu;
  const HWND window = menu.Create({.owner = owner.handle(), .imageColumn = 0});
  EXPECT_EQ(GetWindow(window, GW_OWNER), owner.handle());
  EXPECT_EQ(menu.imageColumnWidth, 0);
}

TEST_F(PopupMenuTest, SubmenuWindowPointsToItsParent) {
  PopupMenu parent, sub;
  sub.Create();
  const HWND window = Make(parent, {{.caption = "More", .submenu = sub.WindowHandle()}});
  // The parent link is a window property on the submenu that holds the parent's handle as an
  // integer. It is set when a row is added with a submenu.
  EXPECT_EQ(Property(sub.WindowHandle(), kMenuParentProperty), reinterpret_cast<INT_PTR>(window));
  // Item() replaces a row without linking.
  PopupMenu other;
  other.Create();
  // Writing a whole row through Item(index, row) stores the new submenu handle but sets no parent
  // property, so the other menu reads 0.
  PopupMenuItem row = parent.Item(1);
  row.submenuWindow = other.WindowHandle();
  parent.Item(1, row);
  EXPECT_EQ(parent.Item(1).submenuWindow, other.WindowHandle());
  EXPECT_EQ(Property(other.WindowHandle(), kMenuParentProperty), 0);
}

TEST_F(PopupMenuTest, DestroyReleasesTheRecordAndItsStubForTheNextWindow) {
  PopupMenu menu;
  const HWND window = Make(menu, {{.caption = "A"}});
  const int index = menu.RegistryIndex();
  menu.Destroy();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(menu.WindowHandle(), nullptr);
  EXPECT_EQ(menu.ItemCount(), 0);
  EXPECT_EQ(menu.RegistryIndex(), 0);
  // The record stays in the registry, marked released with no window and no thunk, so the next
  // Create on this object finds it and reuses the same index.
  WindowRecord& record = WindowRegistry::Instance()[index];
  EXPECT_EQ(record.released, 1);
  EXPECT_EQ(record.hwnd, nullptr);
  EXPECT_FALSE(record.windowProcThunk);
  // Create again on the same object takes the released record.
  ASSERT_NE(menu.Create(), nullptr);
  EXPECT_EQ(menu.RegistryIndex(), index);
  // The rows were cleared, so this add to the recreated menu appends and returns -1, the usual
  // value for an append.
  EXPECT_EQ(menu.AddItem({.caption = "B"}), -1);
}

TEST_F(PopupMenuTest, ClearStateOnALiveMenuDestroysItsWindow) {
  PopupMenu menu;
  const HWND window = Make(menu, {{.caption = "A"}});
  // ClearState both destroys the window and forgets it, so a later AddItem returns 0, as it does
  // before any Create.
  menu.ClearState();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(menu.WindowHandle(), nullptr);
  EXPECT_EQ(menu.AddItem({.caption = "B"}), 0);
}

TEST_F(PopupMenuTest, ObjectGoingAwayTakesItsWindowAlong) {
  HWND window = nullptr;
  int index = 0;
  {
    PopupMenu menu;
    window = Make(menu, {{.caption = "A"}});
    index = menu.RegistryIndex();
  }
  // Leaving the scope ran the menu's destructor, which destroyed the window and released the
  // record as Destroy does.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(WindowRegistry::Instance()[index].released, 1);
}

// --- Rows ----------------------------------------------------------------------------------

struct AccessKeyCase {
  const char* caption;
  const char* key;
};

// Parameterised over a caption and its expected access key; each case builds its own menu.
class PopupMenuAccessKey : public PopupMenuTest,
                           public ::testing::WithParamInterface<AccessKeyCase> {};

TEST_P(PopupMenuAccessKey, ByteAfterTheFirstAmpersand) {
  PopupMenu menu;
  Make(menu, {{.caption = GetParam().caption}});
  EXPECT_EQ(menu.Item(1).accessKey, GetParam().key);
  EXPECT_EQ(menu.ItemText(1), GetParam().caption);
}

// The key is the single byte after the first ampersand, and it is empty when nothing follows the
// ampersand or there is none. The caption is kept with its ampersands.
INSTANTIATE_TEST_SUITE_P(Table, PopupMenuAccessKey,
                         ::testing::Values(AccessKeyCase{"&File", "F"},
                                           AccessKeyCase{"Save &as", "a"},
                                           AccessKeyCase{"End&", ""},
                                           AccessKeyCase{"a&b&c", "b"},
                                           AccessKeyCase{"plain", ""},
                                           AccessKeyCase{"设置(&S)", "S"}));

TEST_F(PopupMenuTest, AddItemBeforeAWindowAddsNothing) {
  PopupMenu menu;
  // Without a window, AddItem stores nothing and returns 0.
  EXPECT_EQ(menu.AddItem({.caption = "A"}), 0);
  EXPECT_EQ(menu.ItemCount(), 0);
}

TEST_F(PopupMenuTest, PositionsInsideTheListInsertOthersAppend) {
  PopupMenu menu;
  Make(menu, {{.caption = "A"}, {.caption = "B"}});
  // Position 0, a negative position or one past the count appends and returns -1. A position from
  // 1 to the count inserts before the row there and returns that position. Trace: C, D and E
  // append to A,B; F at 1 gives F,A,B,C,D,E; G at 3 gives F,A,G,B,C,D,E.
  EXPECT_EQ(menu.AddItem({.position = 0, .caption = "C"}), -1);
  EXPECT_EQ(menu.AddItem({.position = -2, .caption = "D"}), -1);
  EXPECT_EQ(menu.AddItem({.position = 9, .caption = "E"}), -1);
  EXPECT_EQ(menu.AddItem({.position = 1, .caption = "F"}), 1);
  EXPECT_EQ(menu.AddItem({.position = 3, .caption = "G"}), 3);
  EXPECT_EQ(Captions(menu), (std::vector<Text>{"F", "A", "G", "B", "C", "D", "E"}));
  // DeleteItem returns 1 on success. After A is removed six rows remain, so 0 and 7 are both out
  // of range and return 0.
  EXPECT_EQ(menu.DeleteItem(2), 1);
  EXPECT_EQ(menu.DeleteItem(0), 0);
  EXPECT_EQ(menu.DeleteItem(7), 0);
  EXPECT_EQ(Captions(menu), (std::vector<Text>{"F", "G", "B", "C", "D", "E"}));
}

TEST_F(PopupMenuTest, LayoutStacksRowsAndSizesTheWindow) {
  PopupMenu menu;
  const HWND window =
      Make(menu, {{.caption = "A"}, {.separator = 1}, {.caption = "B"}, {.caption = "C"}});
  // Rows stack from y 2. Three rows of 28 plus a 10-pixel separator make 94, and the window adds 2
  // above and 4 below, giving 100. Row 1 spans 2..30, and its right edge of 176 lies inside the
  // 180 width.
  EXPECT_EQ(WindowHeight(window), 2 + 94 + 4);
  const RECT first = menu.ItemRect(1), separator = menu.ItemRect(2), last = menu.ItemRect(4);
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.top, 2);
  EXPECT_EQ(first.right, 176);
  EXPECT_EQ(first.bottom, 30);
  EXPECT_EQ(separator.bottom - separator.top, 10);
  EXPECT_EQ(last.bottom, 96);

  // A hidden row inserted at 2 takes no height: its rect collapses to 30..30 and the window stays
  // at 100. ItemHidden(2, 0) then shows the row, returns the new value 0 and grows the window by
  // one row, to 128.
  EXPECT_EQ(menu.AddItem({.position = 2, .caption = "H", .hidden = 1}), 2);
  EXPECT_EQ(WindowHeight(window), 100);
  EXPECT_EQ(menu.ItemRect(2).top, 30);
  EXPECT_EQ(menu.ItemRect(2).bottom, 30);
  EXPECT_EQ(menu.ItemHidden(2, 0), 0);
  EXPECT_EQ(WindowHeight(window), 128);
}

TEST_F(PopupMenuTest, ClearItemsKeepsTheHeightUntilTheNextLayout) {
  PopupMenu menu;
  const HWND window = Make(menu, {{.caption = "A"}, {.caption = "B"}});
  // Two rows give 2 + 56 + 4 = 62. ClearItems does no relayout, so only the following AddItem
  // recomputes the height, to 2 + 28 + 4 = 34.
  EXPECT_EQ(WindowHeight(window), 62);
  menu.ClearItems();
  EXPECT_EQ(menu.ItemCount(), 0);
  EXPECT_EQ(WindowHeight(window), 62);
  menu.AddItem({.caption = "C"});
  EXPECT_EQ(WindowHeight(window), 34);
}

TEST_F(PopupMenuTest, ItemAtFindsTheUpperRowOnASharedEdgeAndSkipsWhatCannotBeChosen) {
  PopupMenu menu;
  Make(menu, {{.caption = "A"},
              {.caption = "B"},
              {.separator = 1},
              {.caption = "D", .disabled = 1},
              {.caption = "E"}});
  // Rows lie at A 2..30, B 30..58, separator 58..68, D 68..96 and E 96..124. Separators and
  // disabled rows give 0, and so do points left of x 2 or right of x 176.
  EXPECT_EQ(menu.ItemAt(50, 2), 1);
  EXPECT_EQ(menu.ItemAt(50, 30), 1);  // the edge of rows 1 and 2
  EXPECT_EQ(menu.ItemAt(50, 31), 2);
  EXPECT_EQ(menu.ItemAt(50, 62), 0);  // separator
  EXPECT_EQ(menu.ItemAt(50, 80), 0);  // disabled
  EXPECT_EQ(menu.ItemAt(50, 100), 5);
  EXPECT_EQ(menu.ItemAt(177, 40), 0);  // right of the rows
  EXPECT_EQ(menu.ItemAt(1, 40), 0);
  EXPECT_EQ(menu.ItemAtY(500, 40), 2);  // x is not looked at
}

TEST_F(PopupMenuTest, HiddenFirstRowIsNeverFound) {
  PopupMenu menu;
  Make(menu, {{.caption = "H", .hidden = 1}, {.caption = "A"}});
  // The hidden first row has zero height at y 2, the same top as row 2. It is skipped, so the
  // lookup gives row 2.
  EXPECT_EQ(menu.ItemAt(50, 2), 2);
}

TEST_F(PopupMenuTest, RadioRowsUncheckOnlyTheirGroup) {
  PopupMenu menu;
  Make(menu, {{.caption = "1", .radio = 1, .checked = 1},
              {.caption = "2", .radio = 1},
              {.separator = 1},
              {.caption = "4", .radio = 1, .checked = 1},
              {.caption = "5", .radio = 1},
              {.caption = "6", .checked = 1},
              {.caption = "7", .radio = 1, .checked = 1}});
  // The group of row 5 runs from the separator to the end of the list, past the non-radio row 6.
  // So radio rows 4 and 7 are unchecked, while rows 1 and 6 keep their marks.
  menu.SetRadioChecked(5);
  std::vector<int> checked;
  for (int i = 1; i <= menu.ItemCount(); ++i) checked.push_back(menu.ItemChecked(i));
  EXPECT_EQ(checked, (std::vector<int>{1, 0, 0, 0, 1, 1, 0}));
  // Unchecking a radio row still checks it; other rows take the value.
  EXPECT_EQ(menu.ItemChecked(4, 0), 1);
  // Writing to row 4 unchecked row 5, the other checked radio row of the same group.
  EXPECT_EQ(menu.ItemChecked(5), 0);
  EXPECT_EQ(menu.ItemChecked(6, 0), 0);
}

TEST_F(PopupMenuTest, RowPropertiesOutOfRangeGiveNeutralValues) {
  PopupMenu menu;
  Make(menu, {{.caption = "A", .imageIndex = 2, .tag = 7, .tagText = "t"}});
  // Out of range, ItemChecked returns the value it was given and stores nothing. The other
  // accessors return 0, empty text or an empty rect.
  EXPECT_EQ(menu.ItemChecked(2, 1), 1);
  EXPECT_EQ(menu.ItemChecked(2), 0);
  EXPECT_EQ(menu.ItemDisabled(0, 1), 0);
  EXPECT_EQ(menu.ItemHidden(3, 1), 0);
  EXPECT_EQ(menu.SetItemText(2, Text("x")), 0);
  EXPECT_EQ(menu.ItemText(2), "");
  EXPECT_EQ(menu.ItemImage(2), 0);
  EXPECT_EQ(menu.ItemRect(2).bottom, 0);
  EXPECT_EQ(menu.SetItemTag(2, 1), 0);
  EXPECT_EQ(menu.ItemTag(2), 0);
  EXPECT_EQ(menu.ItemTagText(2, Text("x")), "");
  PopupMenuItem given;
  given.caption = "given";
  // Item(index, row) out of range returns the given row unchanged, and a read at that index gives
  // a default row.
  EXPECT_EQ(menu.Item(5, given).caption, "given");
  EXPECT_EQ(menu.Item(5).caption, "");
  // In range the same calls read and write.
  EXPECT_EQ(menu.ItemImage(1), 2);
  EXPECT_EQ(menu.ItemTag(1), 7);
  EXPECT_EQ(menu.ItemTagText(1), "t");
  // An absent text leaves the caption as it is; only the image index is written.
  EXPECT_EQ(menu.SetItemText(1, std::nullopt, 4), 1);
  EXPECT_EQ(menu.ItemText(1), "A");
  EXPECT_EQ(menu.ItemImage(1), 4);
  EXPECT_EQ(menu.SetItemText(1, Text("&Bb")), 1);
  EXPECT_EQ(menu.Item(1).accessKey, "");  // not recomputed
  EXPECT_EQ(menu.ItemDisabled(1, 1), 1);
  EXPECT_EQ(menu.ItemDisabled(1), 1);
}

TEST_F(PopupMenuTest, ItemFontsTakeTheMenuFontAndChangeByRowOrAll) {
  PopupMenu menu;
  menu.Create();
  menu.fontSize = 15;
  menu.AddItem({.caption = "A"});
  menu.AddItem({.caption = "B"});
  // Rows copy the menu's font size when they are added. SetItemFont without an index changes every
  // row; with an index it changes only that row.
  EXPECT_EQ(menu.Item(1).fontSize, 15);
  menu.SetItemFont({.size = 20, .glowColor = 0x0000FF});
  // A glow colour of -1 turns row 2's glow off after the all-rows call turned it on. Row 1's font
  // colour stays 0 because only row 2's colour was set.
  menu.SetItemFont({.index = 2, .color = 0x00FF00, .glowColor = -1});
  EXPECT_EQ(menu.Item(1).fontSize, 20);
  EXPECT_EQ(menu.Item(1).glow, 1);
  EXPECT_EQ(menu.Item(1).glowColor, 0x0000FFu);
  EXPECT_EQ(menu.Item(2).glow, 0);
  EXPECT_EQ(menu.Item(2).fontColor, 0x00FF00u);
  EXPECT_EQ(menu.Item(1).fontColor, 0u);
}

// --- Settings ------------------------------------------------------------------------------

TEST_F(PopupMenuTest, AppearanceWithoutValuesResetsIndentAndSeparatorStroke) {
  PopupMenu menu;
  menu.Create();
  menu.SetAppearance({.textIndent = 4, .separatorColor = 0xFF, .separatorAlpha = 9});
  EXPECT_EQ(menu.textIndent, 4);
  // Called with no values, SetAppearance restores a text indent of 10 and clears the separator
  // colour and alpha.
  menu.SetAppearance();
  EXPECT_EQ(menu.textIndent, 10);
  EXPECT_EQ(menu.separatorColor, 0u);
  EXPECT_EQ(menu.separatorAlpha, 0);
  EXPECT_EQ(menu.hotAlpha, 120);  // kept
}

TEST_F(PopupMenuTest, AppearanceValuesReplaceTheirFieldsAndRelayout) {
  PopupMenu menu;
  const HWND window = Make(menu, {{.caption = "A"}, {.caption = "B"}});
  // Each given value replaces its field. Two rows at height 40 relayout to 2 + 80 + 4 = 86, and
  // imageColumn 0 also zeroes imageColumnWidth.
  menu.SetAppearance({.itemHeight = 40, .cornerRadius = 8, .hotColor = 0x123456,
                      .imageColumn = 0, .borderAlpha = 200});
  EXPECT_EQ(menu.itemHeight, 40);
  EXPECT_EQ(menu.cornerRadius, 8);
  EXPECT_EQ(menu.hotColor, 0x123456u);
  EXPECT_EQ(menu.imageColumn, 0);
  EXPECT_EQ(menu.imageColumnWidth, 0);
  EXPECT_EQ(menu.borderAlpha, 200);
  EXPECT_EQ(WindowHeight(window), 2 + 80 + 4);
  // Switching the column back on does not bring its width back.
  menu.SetAppearance({.imageColumn = 1});
  EXPECT_EQ(menu.imageColumnWidth, 0);
}

TEST_F(PopupMenuTest, SkinSetsCornerAndBorder) {
  PopupMenu menu;
  Make(menu, {{.caption = "A"}});
  SkinPainter skin;
  ASSERT_EQ(skin.SetColorMode(0xFF336699, {}), 1);
  ASSERT_EQ(skin.IsSet(), 1);
  // A skin supplies cornerRadius and borderWidth, and rows then start one pixel inside the border.
  menu.SetAppearance({.skin = &skin});
  EXPECT_EQ(menu.cornerRadius, skin.Radius());
  EXPECT_EQ(menu.borderWidth, skin.BorderWidth());
  EXPECT_EQ(menu.ItemRect(1).left, skin.BorderWidth() + 1);
}

TEST_F(PopupMenuTest, CloseOnLeaveAndCursorSettings) {
  PopupMenu menu;
  const HWND window = menu.Create();
  EXPECT_EQ(menu.CloseOnLeave(), 0);
  EXPECT_EQ(menu.CloseOnLeave(1), 1);
  // The message path gives a different result from the direct call: sending 5 leaves CloseOnLeave
  // at 0, while the direct call with 1 set it to 1.
  Send(window, ToMessage(ControlMessage::MenuSetCloseOnLeave), 5);
  EXPECT_EQ(menu.CloseOnLeave(), 0);
  // Standard cursor 12 is stored as the class cursor of the menu's window, and the test expects
  // the hand cursor. SetCursor with 3 in its byte argument returns the I-beam handle.
  Send(window, ToMessage(ControlMessage::SetStandardCursor), 12);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)),
            LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(menu.SetCursor(0, {}, Bytes{3}), LoadCursor(nullptr, IDC_IBEAM));
}

TEST_F(PopupMenuTest, CheckMarkImageIsReplacedForEveryMenu) {
  const Bytes before = LibraryGlobals().images.checkMarkImage;
  const Bytes mark = {1, 2, 3};
  // SetCheckMarkImage is static. It writes the library-wide image and returns what it stored.
  EXPECT_EQ(PopupMenu::SetCheckMarkImage(mark), mark);
  EXPECT_EQ(LibraryGlobals().images.checkMarkImage, mark);
  // The global is put back so that later tests in the process see the original image.
  LibraryGlobals().images.checkMarkImage = before;
}

}  // namespace
}  // namespace tovik::test
