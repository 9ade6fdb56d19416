/*
 * Turns font arguments into a record and hands it out at one of three scopes: the library default,
 * a pending entry in the shared font table for controls made later, or a live window and its
 * controls. ApplyFontSpec first normalizes the record, then writes it to the table through
 * StoreFontSpec. For a window it then sets the font of each matching control, sends that control
 * FontChanged, and looks the window record up again after every send.
 */
#include "ui/core/font_apply.h"

#include <string>

#include "ui/core/control_message.h"
#include "ui/core/ini_document.h"
#include "ui/core/library_startup.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_registry.h"

namespace tovik {

FontSpec MakeFontSpec(const FontSpecArgs& args) {
  return FontSpec{.name = args.name,
                  .size = args.size,
                  .style = args.style,
                  .color = args.color,
                  .glow = args.glow,
                  .glowColor = args.glowColor,
                  .glowRadius = args.glowRadius};
}

void StoreFontSpec(HWND window, const FontSpec& spec, std::int32_t controlType) {
  // A null window gives the handle number 0, so fonts given for a type only all share one section.
  const Text section =
      "待补字体" + std::to_string(static_cast<long long>(reinterpret_cast<INT_PTR>(window)));
  const Text key = "组件" + std::to_string(controlType);
  auto number = [](std::int64_t value) { return std::to_string(value); };
  IniDocument& table = UiFontTable();
  table.Write(section, key + "字体名称", spec.name);
  table.Write(section, key + "字体大小", number(spec.size));
  // Colours are written as signed 32-bit numbers. Glow is written as "真" or "假";
  // IniDocument::ReadBool reads these back as 1 and 0.
  table.Write(section, key + "字体颜色", number(static_cast<std::int32_t>(spec.color)));
  table.Write(section, key + "字体风格", number(spec.style));
  table.Write(section, key + "字体发光", spec.glow ? "真" : "假");
  table.Write(section, key + "字体发光色", number(static_cast<std::int32_t>(spec.glowColor)));
  table.Write(section, key + "字体发光半径", number(spec.glowRadius));
}

int ApplyFontSpec(HWND window, std::int32_t controlType, FontSpec& spec) {
  UiLibraryGlobals& globals = LibraryGlobals();
  spec.name = globals.defaultFontName;
  if (spec.size <= 0) spec.size = 14;
  if (!window && controlType == 0) {
    if (spec.name.empty() || spec.size <= 0) return 0;
    globals.defaultFontSpec = spec;
    return 1;
  }
  if (!window) {
    StoreFontSpec(nullptr, spec, controlType);
    return 1;
  }
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return 0;
  StoreFontSpec(window, spec, controlType);
  if (controlType == 0) record->font = spec;
  // A control's FontChanged handler may add or release controls: look the record up each time.
  for (int i = 1; i <= record->ControlCount(); ++i) {
    ControlRecord* control = record->Control(i);
    // Indices are 1-based and the count is read again on each pass, so controls that a handler
    // adds are reached too.
    if (!control || control->released == 1) continue;
    if (controlType != 0 && control->type != controlType) continue;
    control->font = spec;
    SendToControl(control->index, window, ToMessage(ControlMessage::FontChanged), 0, 0);
    record = WindowRecordOf(window);
    if (!record) break;
  }
  return 1;
}

}  // namespace tovik
