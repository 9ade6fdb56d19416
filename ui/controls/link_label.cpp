// Creating a link label, its messages, clicks and property operations.
#include "ui/controls/link_label.h"

#include "graphics/custom_draw_registry.h"
#include "services/open_url.h"
#include "ui/core/event_handlers.h"
#include "ui/core/control_message.h"
#include "ui/core/word_entry.h"

namespace tovik {
namespace {

// The function-local static is shared by every link label and starts as OpenUrl.
LinkOpener& CurrentOpener() {
  static LinkOpener opener = &OpenUrl;
  return opener;
}

}  // namespace

LinkOpener SetLinkOpener(LinkOpener opener) {
  const LinkOpener previous = CurrentOpener();
  // A null argument puts OpenUrl back, so the stored opener is never null when Open calls it.
  CurrentOpener() = opener ? opener : &OpenUrl;
  return previous;
}

// Slots without a case (Create, Address, TagText, SetColors) give 0.
std::uintptr_t LinkLabel::OwnMethodEntry(std::int32_t n) {
  using C = LinkLabel;
  using S = LinkLabelSlot;
  switch (static_cast<S>(n)) {
    case S::Open: return WordEntry<&C::Open>();
    case S::IsVisited: return WordEntry<&C::IsVisited>();
    case S::SetLinkClickHandler: return WordEntry<&C::SetLinkClickHandler>();
    case S::SetTextRenderingHint: return WordEntry<&C::SetTextRenderingHint>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    case S::SetClickEnabled: return WordEntry<&C::SetClickEnabled>();
    default: return 0;
  }
}

std::int32_t LinkLabel::Create(HWND host, const LinkLabelOptions& o) {
  if (controlIndex > 0) return controlIndex;
  if (RegistryIndexOf(host) <= 0) return 0;
  address = o.address;
  hoverColor = o.hoverColor;
  visitedColor = o.visitedColor;
  // A set skin takes precedence over the frame flag: it supplies the inset and corner size, and
  // frameColor is not stored. The frame flag alone gives an inset of 2 with square corners. The
  // inset and corner size also become the child clip.
  if (o.skin && o.skin->IsSet() == 1) {
    frameInset = o.skin->BorderWidth();
    cornerSize = o.skin->Radius();
  } else if (o.frame != 0) {
    frameInset = 2;
    cornerSize = 0;
    frameColor = o.frameColor;
  } else {
    frameInset = 0;
    cornerSize = 0;
  }
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.caption, .backColor = o.backColor,
             .backAlpha = o.backAlpha, .tabStop = 1, .skin = o.skin,
             .type = static_cast<std::int32_t>(ControlType::LinkLabel),
             .childClipInset = frameInset, .childClipRadius = cornerSize});
  // The cursor is set only when creation produced an index.
  if (index > 0) SetCursor({.standard = 12});
  return index;
}

LRESULT LinkLabel::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The label has no hook step.
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  switch (message) {
    case WM_DESTROY: ClearState(); break;
    case WM_MOUSEHOVER:
      hovered = 1;
      Redraw(9);
      break;
    case WM_MOUSELEAVE:
      hovered = 0;
      Redraw(9);
      break;
    case ToMessage(ControlMessage::Click): OnClick(); break;
    default: break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

void LinkLabel::OnClick() {
  if (clicksDisabled == 1) return;
  // With a handler, any answer other than 1 stops the click; without one the link opens.
  if (clickHandler && clickHandler(windowHandle, controlIndex) != 1) return;
  Open();
}

std::int32_t LinkLabel::Open() {
  // Only the first Open redraws.
  if (visited == 0) {
    visited = 1;
    Redraw(9);
  }
  // An empty address is still marked visited and still returns 1.
  if (!address.empty()) CurrentOpener()(address);
  return 1;
}

Text LinkLabel::Address(const std::optional<Text>& text) {
  if (text) address = *text;
  return address;
}

Text LinkLabel::TagText(const std::optional<Text>& text) {
  if (text) tagText = *text;
  return tagText;
}

void LinkLabel::SetColors(const LinkColorsUpdate& u) {
  // A colour that is not given keeps its current value, and the label redraws even when the update
  // is empty.
  SetFont({.color = u.fontColor.value_or(Font().color)});
  if (u.hoverColor) hoverColor = *u.hoverColor;
  if (u.visitedColor) visitedColor = *u.visitedColor;
  Redraw(9);
}

void LinkLabel::ClearState() {
  const NotifyHandler handler = clickHandler;
  const std::int32_t hint = textRenderingHint, disabled = clicksDisabled;
  // Every other field returns to its default, so the hover and visited colours become 0 and the
  // address is emptied.
  static_cast<LinkLabelFields&>(*this) = LinkLabelFields{};
  clickHandler = handler;
  textRenderingHint = hint;
  clicksDisabled = disabled;
}

}  // namespace tovik
