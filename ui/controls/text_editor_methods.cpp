// The editor's operations that a stub can call: those taking and giving plain words. The
// document's own operations reach the editor's document (nothing before Create).
#include "ui/controls/text_editor.h"

#include <type_traits>

#include "ui/core/word_entry.h"

namespace tovik {
namespace {

TextEditor* EditorOf(void** handle) {
  return static_cast<TextEditor*>(static_cast<UiElement*>(*handle));
}

// Handler form: (window, index, value).
INT_PTR OnScrollEntry(void** handle, INT_PTR, INT_PTR, INT_PTR position) {
  EditorOf(handle)->OnScroll(static_cast<std::int32_t>(position));
  return 0;
}
INT_PTR OnSpinEntry(void** handle, INT_PTR, INT_PTR, INT_PTR step) {
  EditorOf(handle)->OnSpin(static_cast<std::int32_t>(step));
  return 0;
}

// An operation of the editor's document, called with plain words; 0 without a document.
template <auto Operation, typename Signature>
struct DocumentCall;

template <auto Operation, typename R, typename... A>
struct DocumentCall<Operation, R (EditorDocument::*)(A...)> {
  static INT_PTR Call(void** handle, word_entry_detail::Word<A>... words) {
    EditorDocument* document = EditorOf(handle)->Document();
    if (!document) return 0;
    if constexpr (std::is_void_v<R>) {
      (document->*Operation)(word_entry_detail::FromWord<A>(words)...);
      return 0;
    } else {
      return word_entry_detail::ToWord(
          (document->*Operation)(word_entry_detail::FromWord<A>(words)...));
    }
  }
};

template <auto Operation, typename R, typename... A>
struct DocumentCall<Operation, R (EditorDocument::*)(A...) const>
    : DocumentCall<Operation, R (EditorDocument::*)(A...)> {};

template <auto Operation>
std::uintptr_t DocumentEntry() {
  return reinterpret_cast<std::uintptr_t>(&DocumentCall<Operation, decltype(Operation)>::Call);
}

TextPosition PositionOf(INT_PTR p, INT_PTR l, INT_PTR c) {
  return {static_cast<int>(p), static_cast<int>(l), static_cast<int>(c)};
}

INT_PTR DragSelectEntry(void** handle, INT_PTR p, INT_PTR l, INT_PTR c) {
  EditorOf(handle)->DragSelect(PositionOf(p, l, c));
  return 0;
}
INT_PTR ExtendSelectionEntry(void** handle, INT_PTR p, INT_PTR l, INT_PTR c) {
  EditorOf(handle)->ExtendSelection(PositionOf(p, l, c));
  return 0;
}
INT_PTR SetSelectionEntry(void** handle, INT_PTR p1, INT_PTR l1, INT_PTR c1, INT_PTR p2,
                          INT_PTR l2, INT_PTR c2) {
  EditorOf(handle)->SetSelection({PositionOf(p1, l1, c1), PositionOf(p2, l2, c2)});
  return 0;
}
// The three outputs are written only when a position is found (result 0).
INT_PTR PositionAtEntry(void** handle, INT_PTR x, INT_PTR y, std::int32_t* p, std::int32_t* l,
                        std::int32_t* c) {
  TextPosition at;
  const std::int32_t found =
      EditorOf(handle)->PositionAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), at);
  if (found == 0) {
    if (p) *p = at.paragraph;
    if (l) *l = at.line;
    if (c) *c = at.column;
  }
  return found;
}
INT_PTR NoOpHookEntry(void**) { return 0; }

}  // namespace

std::uintptr_t TextEditor::OwnMethodEntry(std::int32_t n) {
  using C = TextEditor;
  using D = EditorDocument;
  using S = TextEditorSlot;
  switch (static_cast<S>(n)) {
    case S::OnScroll: return EntryAddress(&OnScrollEntry);
    case S::OnSpin: return EntryAddress(&OnSpinEntry);
    case S::SetHorizontalOffset: return WordEntry<&C::SetHorizontalOffset>();
    case S::MeasureChars: return DocumentEntry<&D::MeasureChars>();
    case S::ComputeVisibleRange: return DocumentEntry<&D::ComputeVisibleRange>();
    case S::WrapParagraph: return DocumentEntry<&D::WrapParagraph>();
    case S::PlaceLines: return DocumentEntry<&D::PlaceLines>();
    case S::DeleteRawText: return DocumentEntry<&D::DeleteRawText>();
    case S::CharIndexAt: return DocumentEntry<&D::CharIndexAt>();
    case S::LineColumnOf: return DocumentEntry<&D::LineColumnOf>();
    case S::LineCount: return DocumentEntry<&D::LineCount>();
    case S::ScrollIntoView: return WordEntry<&C::ScrollIntoView>();
    case S::MouseMoveHook: return WordEntry<&C::MouseMoveHook>();
    case S::DragSelect: return EntryAddress(&DragSelectEntry);
    case S::ExtendSelection: return EntryAddress(&ExtendSelectionEntry);
    case S::OnChar: return WordEntry<&C::OnChar>();
    case S::OnKeyDown: return WordEntry<&C::OnKeyDown>();
    case S::DeleteSelection: return WordEntry<&C::DeleteSelection>();
    case S::ClearSelection: return WordEntry<&C::ClearSelection>();
    case S::CaretLeft: return WordEntry<&C::CaretLeft>();
    case S::CaretRight: return WordEntry<&C::CaretRight>();
    case S::CaretUp: return WordEntry<&C::CaretUp>();
    case S::CaretDown: return WordEntry<&C::CaretDown>();
    case S::DrawCaret: return WordEntry<&C::DrawCaret>();
    case S::StartCaretBlink: return WordEntry<&C::StartCaretBlink>();
    case S::StopCaretBlink: return WordEntry<&C::StopCaretBlink>();
    case S::Render: return WordEntry<&C::Render>();
    case S::ColumnX: return WordEntry<&C::ColumnX>();
    case S::SyncScrollBar: return WordEntry<&C::SyncScrollBar>();
    case S::NoOpHook: return EntryAddress(&NoOpHookEntry);
    case S::DeleteChars: return DocumentEntry<&D::DeleteChars>();
    case S::DeleteParagraphs: return DocumentEntry<&D::DeleteParagraphs>();
    case S::DeleteRange: return DocumentEntry<&D::DeleteRange>();
    case S::PositionAt: return EntryAddress(&PositionAtEntry);
    case S::PlaceCaret: return WordEntry<&C::PlaceCaret>();
    case S::Relayout: return WordEntry<&C::Relayout>();
    case S::CountParagraphs: return DocumentEntry<&D::CountParagraphs>();
    case S::SelectAll: return WordEntry<&C::SelectAll>();
    case S::InputMode: return WordEntry<&C::InputMode>();
    case S::ClearText: return DocumentEntry<&D::ClearText>();
    case S::CaretIndex: return WordEntry<&C::CaretIndex>();
    case S::SetCaretIndex: return WordEntry<&C::SetCaretIndex>();
    case S::CharCount: return DocumentEntry<&D::CharCount>();
    case S::Copy: return WordEntry<&C::Copy>();
    case S::Paste: return WordEntry<&C::Paste>();
    case S::Cut: return WordEntry<&C::Cut>();
    case S::IsSelected: return WordEntry<&C::IsSelected>();
    case S::SetChangeHandler: return WordEntry<&C::SetChangeHandler>();
    case S::SetSelectionHandler: return WordEntry<&C::SetSelectionHandler>();
    case S::SetKeyFilterHandler: return WordEntry<&C::SetKeyFilterHandler>();
    case S::SetSpinHandler: return WordEntry<&C::SetSpinHandler>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    case S::PressKey: return WordEntry<&C::PressKey>();
    case S::SetSelectionColors: return WordEntry<&C::SetSelectionColors>();
    case S::IsMultiLine: return WordEntry<&C::IsMultiLine>();
    case S::SpinMode: return WordEntry<&C::SpinMode>();
    case S::AttachControl: return WordEntry<&C::AttachControl>();
    case S::PlaceAttachedControl: return WordEntry<&C::PlaceAttachedControl>();
    case S::SetCaretAt: return WordEntry<&C::SetCaretAt>();
    case S::CaretColor: return WordEntry<&C::CaretColor>();
    case S::CaretAlpha: return WordEntry<&C::CaretAlpha>();
    case S::ScrollDown: return WordEntry<&C::ScrollDown>();
    case S::ScrollUp: return WordEntry<&C::ScrollUp>();
    case S::ParagraphLineCount: return WordEntry<&C::ParagraphLineCount>();
    case S::LineCharCount: return WordEntry<&C::LineCharCount>();
    case S::ParagraphCount: return WordEntry<&C::ParagraphCount>();
    case S::SetSelection: return EntryAddress(&SetSelectionEntry);
    case S::HasText: return WordEntry<&C::HasText>();
    case S::ScrollPosition: return WordEntry<&C::ScrollPosition>();
    case S::SetWheelHandler: return WordEntry<&C::SetWheelHandler>();
    case S::SetScrollHandler: return WordEntry<&C::SetScrollHandler>();
    case S::MaxLength: return WordEntry<&C::MaxLength>();
    case S::LeftPadding: return WordEntry<&C::LeftPadding>();
    case S::TopPadding: return WordEntry<&C::TopPadding>();
    case S::SetShortcutsDisabled: return WordEntry<&C::SetShortcutsDisabled>();
    case S::SetDisabledTextColor: return WordEntry<&C::SetDisabledTextColor>();
    case S::Spacing: return WordEntry<&C::Spacing>();
    case S::SetAlignment: return WordEntry<&C::SetAlignment>();
    case S::ShowCaret: return WordEntry<&C::ShowCaret>();
    case S::SetAccentColor: return WordEntry<&C::SetAccentColor>();
    default: return 0;
  }
}

}  // namespace tovik
