/*
 * Checks the RCDATA resources linked into the test executable through ResourceBytes. Every listed
 * name must be present and non-empty, and no two may be identical. Unknown, empty and null names
 * must give empty bytes, and the copy must equal the raw resource. Icon group 129 must hold 32-bit
 * icons at 16, 32 and 48 pixels that LoadImageA can also load.
 */
#include "services/resource_bytes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace tovik {
namespace {

// Every RCDATA resource the program reads, by the name it reads it with.
constexpr const char* kResourceNames[] = {
    "DROP_ARROW", "CHECK_GLYPH", "POINTER_ARROW", "RADIO_MARK", "CHECK_MARK", "SCROLL_ARROW",
    "PROGRESS_GLOW_SMALL", "PROGRESS_GLOW_WIDE", "PROGRESS_GLOW_CYAN", "CAPTION_STRIP_STYLE0",
    "CAPTION_STRIP_STYLE1", "TV_LIGHT_BAR", "SHADOW5", "SHADOW10", "CHECK_MARK_STRIP",
    "CAPTION_PANEL", "CAPTION_BUTTON_STRIP", "DIGIT_BOX", "SETTINGS_CHECK_MARK_STRIP",
    "CLOSE_ICON", "CLOSE_ICON_HOT", "LOGO", "PAUSE_ICON", "PLAY_ICON", "NOTICE_BACKGROUND",
    "WARNING_ICON", "SERVICE_BADGE", "SERVICE_BADGE_HOT", "UPDATER_BACKGROUND",
    "BELL", "VOICE", "PIANO1", "PIANO2",
};

TEST(Resources, EveryAssetIsEmbeddedAndNotEmpty) {
  for (const char* name : kResourceNames) {
    EXPECT_FALSE(ResourceBytes(name).empty()) << name;
  }
}

// Compares every pair of the 33 names, which is 528 comparisons.
TEST(Resources, AssetsAreDistinct) {
  // A resource script pointing two names at one file would pass the presence check.
  std::vector<Bytes> all;
  for (const char* name : kResourceNames) all.push_back(ResourceBytes(name));
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i], all[j]) << kResourceNames[i] << " " << kResourceNames[j];
    }
  }
}

TEST(Resources, UnknownOrMissingNameGivesNothing) {
  EXPECT_TRUE(ResourceBytes("NO_SUCH_ASSET").empty());
  EXPECT_TRUE(ResourceBytes("").empty());
  // A null name must also give empty bytes, so ResourceBytes has to accept nullptr.
  EXPECT_TRUE(ResourceBytes(nullptr).empty());
}

TEST(Resources, ResourceBytesCopiesTheWholeResource) {
  const HMODULE module = GetModuleHandleA(nullptr);
  // Type 10 is RT_RCDATA. The size is compared first, so the byte comparison below reads no
  // further than the resource.
  const HRSRC info = FindResourceA(module, "LOGO", MAKEINTRESOURCEA(10));
  ASSERT_NE(info, nullptr);
  const Bytes logo = ResourceBytes("LOGO");
  ASSERT_EQ(logo.size(), SizeofResource(module, info));
  const auto* raw = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, info)));
  EXPECT_EQ(logo, Bytes(raw, raw + logo.size()));
}

using IconHolder = std::unique_ptr<std::remove_pointer_t<HICON>, decltype(&DestroyIcon)>;

// Type 14 is RT_GROUP_ICON and type 3 is RT_ICON. LookupIconIdFromDirectoryEx picks the group's
// best-fitting entry id for each requested size, and that entry's bitmap header is then checked.
TEST(Resources, ProgramIconGroup129HasItsThreeSizes) {
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(129), MAKEINTRESOURCEA(14));
  ASSERT_NE(group, nullptr) << "no icon group 129";
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  for (int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    const HRSRC entry = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));
    ASSERT_NE(entry, nullptr);
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, entry)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, size);
    EXPECT_EQ(header->biHeight, 2 * size);  // colour and mask
    EXPECT_EQ(header->biBitCount, 32);
    // IconHolder calls DestroyIcon on each loaded icon at the end of its loop pass.
    IconHolder icon(static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(129), IMAGE_ICON,
                                                  size, size, LR_DEFAULTCOLOR)),
                    &DestroyIcon);
    EXPECT_NE(icon.get(), nullptr);
  }
}

}  // namespace
}  // namespace tovik
