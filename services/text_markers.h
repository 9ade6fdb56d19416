// Cutting a text at markers: what lies left of, right of or between them.
//
// Used to take header lines and cookies apart and by the countdown display to cut a duration
// at its unit signs. Nothing found gives the empty text.
#pragma once

#include "services/bytes.h"

namespace tovik {

struct MarkerSearch {
  // TextLeftOf and TextBetween: 0 or more searches forward from there (0 counts as 1); below
  // 0 TextLeftOf searches backward. TextRightOf: 0 or more searches backward from the end
  // minus the position; -n searches forward from n.
  int position = 0;
  bool ignoreCase = false;
};

// Defaults: the text before the first occurrence. With position -1: before the last
// occurrence that ends before the text's last byte.
Text TextLeftOf(const Text& text, const Text& marker, const MarkerSearch& search = {});
// Defaults: the text after the last occurrence that ends before the text's last byte. With
// position -1: after the first occurrence.
Text TextRightOf(const Text& text, const Text& marker, const MarkerSearch& search = {});
// The text between the left marker and the next right marker after it. "#引号" in a marker
// stands for a double quote, so callers can write one inside their own quoted texts.
Text TextBetween(const Text& text, const Text& left, const Text& right,
                 const MarkerSearch& search = {});

}  // namespace tovik
