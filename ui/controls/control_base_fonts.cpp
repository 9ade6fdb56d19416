// A control's effective font: its own font once it has a record font, else a pending font
// stored for its window and type, else the window's font, else the library default.
#include <string>

#include "ui/controls/control_base.h"
#include "ui/core/control_message.h"
#include "ui/core/font_apply.h"
#include "ui/core/ini_document.h"
#include "ui/core/library_startup.h"

namespace tovik {
namespace {

// Size used when neither the spec nor, in CompleteFontSpec, the library default gives a positive
// size.
constexpr std::int32_t kFallbackSize = 12;

// An empty face becomes the library's face and a size below 1 becomes 12.
void FillGaps(FontSpec& spec) {
  if (spec.name.empty()) spec.name = LibraryGlobals().defaultFontName;
  if (spec.size < 1) spec.size = kFallbackSize;
}

// Signed decimal text of a handle-sized value, used to build the per-window section name.
Text Decimal(INT_PTR value) { return std::to_string(static_cast<long long>(value)); }

// The pending font for (window, type), tried as the window and type, the window and every
// type, then every window and the type; nullopt when none has a face.
std::optional<FontSpec> PendingFont(HWND host, std::int32_t type) {
  const IniDocument& table = UiFontTable();
  // A table with no sections holds no pending fonts for any window, so every lookup is skipped.
  if (!table.HasSections()) return std::nullopt;
  // The window's section name carries the handle's numeric value; the "0" section below stands for
  // every window, and the prefix "组件0" for every type.
  const Text windowSection = "待补字体" + Decimal(reinterpret_cast<INT_PTR>(host));
  const Text typePrefix = "组件" + std::to_string(type);
  // Most specific place first: the first place with a non-empty face key wins, so a
  // window-and-type entry shadows both broader ones.
  const std::pair<Text, Text> places[] = {
      {windowSection, typePrefix}, {windowSection, "组件0"}, {"待补字体0", typePrefix}};
  for (const auto& [section, prefix] : places) {
    // Only the face key decides whether a place counts; the other keys take the fallbacks given
    // below when missing.
    if (table.ReadText(section, prefix + "字体名称").empty()) continue;
    auto read = [&](const char* key, const Text& fallback) {
      return table.ReadText(section, prefix + key, fallback);
    };
    FontSpec spec;
    spec.name = read("字体名称", LibraryGlobals().defaultFontName);
    spec.size = LeadingNumber(read("字体大小", "14"));
    spec.color = static_cast<COLORREF>(LeadingNumber(read("字体颜色", "0")));
    spec.style = LeadingNumber(read("字体风格", "0"));
    spec.glow = TextIsTrue(read("字体发光", "假"));
    spec.glowColor = static_cast<COLORREF>(LeadingNumber(read("字体发光色", "")));
    spec.glowRadius = LeadingNumber(read("字体发光半径", "4"));
    // Still needed because a size key that is present can parse below 1; for example "0" becomes
    // 12.
    FillGaps(spec);
    return spec;
  }
  return std::nullopt;
}

}  // namespace

// Gives 1 only for an exact match with one of the two literals; any other text, such as "1 " or
// "true", gives 0.
int TextIsTrue(const Text& text) { return text == "真" || text == "1" ? 1 : 0; }

// Prefers the library's default spec over FillGaps' fallbacks. An empty name takes
// defaultFontSpec.name, or defaultFontName when that is empty too. A size of 0 or less takes
// defaultFontSpec.size when it is positive, else 12. Every other field is copied unchanged.
FontSpec CompleteFontSpec(const FontSpec& spec) {
  const UiLibraryGlobals& globals = LibraryGlobals();
  FontSpec result = spec;
  if (result.name.empty()) {
    result.name = !globals.defaultFontSpec.name.empty() ? globals.defaultFontSpec.name
                                                        : globals.defaultFontName;
  }
  if (result.size <= 0) {
    result.size = globals.defaultFontSpec.size > 0 ? globals.defaultFontSpec.size : kFallbackSize;
  }
  return result;
}

void ControlBase::SetFont(const FontUpdate& u) {
  // The face is always replaced: an update without a name resets it to the library default face
  // instead of keeping the current one, while the other fields change only when given.
  fontName = u.name ? *u.name : LibraryGlobals().defaultFontName;
  if (u.color) fontColor = *u.color;
  if (u.size) fontSize = *u.size;
  if (u.style) fontStyle = *u.style;
  if (u.glow) fontGlow = *u.glow;
  if (u.glowColor) fontGlowColor = *u.glowColor;
  if (u.glowRadius) fontGlowRadius = *u.glowRadius;
  // Checked after merging, so a given size of 0 and an earlier invalid size both fall back to the
  // default spec's size.
  if (fontSize < 1) fontSize = LibraryGlobals().defaultFontSpec.size;
  // Refreshed before Record() so the record lookup uses the registry entry of the current window.
  registryIndex = RegistryIndexOf(windowHandle);
  // The record's font is rebuilt from all fields, so the record and the object agree after the
  // call.
  if (ControlRecord* record = Record()) {
    record->font = MakeFontSpec({.name = fontName, .color = fontColor, .glowColor = fontGlowColor,
                                 .size = fontSize, .style = fontStyle, .glow = fontGlow,
                                 .glowRadius = fontGlowRadius});
  }
  const bool anyGiven = u.name || u.color || u.size || u.style || u.glow || u.glowColor ||
                        u.glowRadius;
  // An empty update still resets the face and writes the record, but it sends no FontApplied.
  // Index 0 never sends it.
  if (anyGiven && controlIndex >= 1) SendToSelf(ToMessage(ControlMessage::FontApplied));
}

void ControlBase::SetFontDefaultFace(const FontUpdate& u) {
  FontUpdate update = u;
  update.name = LibraryGlobals().defaultFontName;
  // The face is forced to the library default, and the glow radius becomes 2 when not given; the
  // other fields pass through.
  if (!update.glowRadius) update.glowRadius = 2;
  SetFont(update);
}

FontSpec ControlBase::Font() {
  const FontSpec own{.name = fontName, .size = fontSize, .style = fontStyle, .color = fontColor,
                     .glow = fontGlow, .glowColor = fontGlowColor, .glowRadius = fontGlowRadius};
  // A negative size still counts as set; only an empty face or a size of exactly 0 makes the own
  // font unset.
  const bool ownSet = !fontName.empty() && fontSize != 0;
  registryIndex = RegistryIndexOf(windowHandle);
  WindowRecord* window = WindowRegistry::Instance().Find(registryIndex);
  ControlRecord* record = window ? window->Control(controlIndex) : nullptr;
  // Without a record, the object's own fields are used; CompleteFontSpec then fills only what
  // FillGaps left empty.
  if (!record) {
    FontSpec spec = own;
    FillGaps(spec);
    return CompleteFontSpec(spec);
  }
  // A pending font found here is stored in the record, so later calls take the record branch and
  // stop reading the table. FontChanged makes ReloadFontFromRecord copy it into the object's
  // fields.
  if (record->font.IsEmpty()) {
    if (auto pending = PendingFont(windowHandle, record->type)) {
      record->font = *pending;
      SendToSelf(ToMessage(ControlMessage::FontChanged));
      return *pending;
    }
    // Returned as is, without FillGaps; then the window font, then the library default spec.
    if (ownSet) return own;
    if (window->font.IsEmpty()) return LibraryGlobals().defaultFontSpec;
    // Fills gaps in the window record itself, so the window's stored font is changed in place.
    FillGaps(window->font);
    return window->font;
  }
  // Even when the record has a font, set own fields win; the record font is used, and filled in
  // place, only when they are unset.
  if (ownSet) {
    FontSpec spec = own;
    FillGaps(spec);
    return spec;
  }
  FillGaps(record->font);
  return record->font;
}

void ControlBase::ReloadFontFromRecord() {
  // Without a positive registry index or a record, the fields stay as they are and nothing is
  // sent.
  if (RegistryIndex() <= 0) return;
  ControlRecord* record = Record();
  if (!record) return;
  const FontSpec& font = record->font;
  // An empty face or a non-positive size in the record keeps the object's current value; every
  // other field is copied as is.
  if (!font.name.empty()) fontName = font.name;
  if (font.size > 0) fontSize = font.size;
  fontColor = font.color;
  fontStyle = font.style;
  fontGlow = font.glow;
  fontGlowColor = font.glowColor;
  fontGlowRadius = font.glowRadius;
  // Sent after every copy, even when no value changed.
  SendToSelf(ToMessage(ControlMessage::FontApplied));
}

}  // namespace tovik
