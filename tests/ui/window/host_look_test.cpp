// Storing a look: every field reaches the host's frame, caption or background, with the rules
// for zeros and for a placement without a picture.
#include <gtest/gtest.h>

#include "ui/window/host_look.h"
#include "ui/window/host_window_fields.h"

namespace tovik {
namespace {

// Every field gets a distinct nonzero value, so a value stored into the wrong member shows up as a
// mismatch. Outline colors are compared as unsigned and the background color as signed.
TEST(HostLookTest, EveryFieldLandsInTheHostFields) {
  HostWindowFields fields;
  StoreHostLook({.backgroundColor = 0x112233,
                 .backgroundAlpha = 120,
                 .resizable = 1,
                 .outlined = 1,
                 .outlineColor = 0x445566,
                 .roundCorners = 1,
                 .captionButtons = 6,
                 .captionButtonStyle = 2,
                 .singleOutline = 1,
                 .captionHeight = 28,
                 .outlineAlpha = 90,
                 .innerOutlineColor = 0x778899,
                 .innerOutlineAlpha = 40,
                 .cornerSize = 7,
                 .sizingBorder = 5},
                fields);
  EXPECT_EQ(fields.background.backgroundColor, 0x112233);
  EXPECT_EQ(fields.background.backgroundAlpha, 120);
  EXPECT_EQ(fields.frame.resizable, 1);
  EXPECT_EQ(fields.frame.outlined, 1);
  EXPECT_EQ(fields.frame.outlineColor, 0x445566u);
  EXPECT_EQ(fields.frame.roundCorners, 1);
  EXPECT_EQ(fields.caption.captionButtons, 6);
  EXPECT_EQ(fields.caption.captionButtonStyle, 2);
  EXPECT_EQ(fields.frame.singleOutline, 1);
  EXPECT_EQ(fields.caption.captionHeight, 28);
  EXPECT_EQ(fields.frame.outlineAlpha, 90);
  EXPECT_EQ(fields.frame.innerOutlineColor, 0x778899u);
  EXPECT_EQ(fields.frame.innerOutlineAlpha, 40);
  EXPECT_EQ(fields.frame.cornerSize, 7);
  EXPECT_EQ(fields.frame.sizingBorder, 5);
}

TEST(HostLookTest, ZerosAndAPlacementWithoutAPicture) {
  struct Case {
    const char* name;
    HostLook look;
    std::int32_t captionHeight, outlineAlpha, placement;
  };
  // Rules from the table: a caption height of 0, like the default, is stored as -1. An outline
  // alpha of 0 becomes 255. Nonzero values are kept. Placement is kept only when backgroundImage
  // is non-empty, and the bytes need not form a valid picture.
  const Case cases[] = {
      {"defaults", {}, -1, 255, 0},
      {"zero caption height means none", {.captionHeight = 0}, -1, 255, 0},
      {"zero outline alpha is opaque", {.outlineAlpha = 0}, -1, 255, 0},
      {"other values kept", {.captionHeight = 30, .outlineAlpha = 60}, 30, 60, 0},
      {"placement dropped without a picture", {.backgroundPlacement = 3}, -1, 255, 0},
      {"placement kept with a picture",
       {.backgroundImage = ToBytes("not a picture"), .backgroundPlacement = 3}, -1, 255, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostWindowFields fields;
    // Starting from 9 shows that StoreHostLook always overwrites placement, writing 0 when there
    // is no picture, rather than keeping the earlier value.
    fields.background.backgroundPlacement = 9;  // left from an earlier window
    StoreHostLook(c.look, fields);
    EXPECT_EQ(fields.caption.captionHeight, c.captionHeight);
    EXPECT_EQ(fields.frame.outlineAlpha, c.outlineAlpha);
    EXPECT_EQ(fields.background.backgroundPlacement, c.placement);
    // The image bytes are stored exactly as given, including when empty.
    EXPECT_EQ(fields.background.backgroundImage, c.look.backgroundImage);
    // The nine-grid flag is expected to be 0 after every case, whatever the look holds.
    EXPECT_EQ(fields.background.backgroundIsNineGrid, 0);
  }
}

}  // namespace
}  // namespace tovik
