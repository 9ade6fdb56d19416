// What the editor does with its messages: the mouse, keys, typed and IME characters, focus,
// the caret's movement and its blink.
#include <windows.h>

#include <imm.h>

#include "services/char_counting.h"
#include "services/encoding.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/text_editor.h"
#include "ui/core/control_message.h"
#include "ui/core/event_handlers.h"
#include "ui/core/input_helpers.h"

namespace tovik {
namespace {

// Bit flags combined by Modifiers and tested by OnChar and OnKeyDown.
constexpr int kCtrl = 1, kShift = 2, kAlt = 4;

// GetKeyState is negative while the key is down, as of the message being handled.
int Modifiers() {
  int bits = 0;
  if (GetKeyState(VK_CONTROL) < 0) bits |= kCtrl;
  if (GetKeyState(VK_SHIFT) < 0) bits |= kShift;
  if (GetKeyState(VK_MENU) < 0) bits |= kAlt;
  return bits;
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// '.' and '-' are accepted anywhere, so the numeric mode filters characters without checking the
// format of a number.
bool IsNumeric(unsigned char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Lead bytes are judged by code page 936, the multi-byte encoding every Text here is walked in.
bool IsLeadByte(unsigned char c) { return IsDBCSLeadByteEx(936, c) != 0; }

// Half-width and full-width spaces out, walking whole characters.
Text WithoutSpaces(const Text& text) {
  Text out;
  // Walking whole characters keeps a trail byte from being taken for a lone space. A lead byte in
  // the last position is treated as a single byte.
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c) && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (!(c == 0xA1 && trail == 0xA1)) out.append(text, i, 2);
      i += 2;
      continue;
    }
    if (c != 0x20) out.push_back(static_cast<char>(c));
    ++i;
  }
  return out;
}

}  // namespace

// The read-only mode yields nothing, and modes other than Numeric and Letters pass text unchanged.
// Those two keep only single-byte characters that pass their test, and skip each double-byte
// character as a whole. With no document, the Normal mode applies.
Text TextEditor::FilterTyped(const Text& text) const {
  const EditorInputMode mode = document_ ? document_->InputMode() : EditorInputMode::Normal;
  if (mode == EditorInputMode::ReadOnly) return {};
  if (mode != EditorInputMode::Numeric && mode != EditorInputMode::Letters) return text;
  Text out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c)) {
      ++i;  // double-byte characters never pass these modes
      continue;
    }
    if (mode == EditorInputMode::Numeric ? IsNumeric(c) : IsLetter(c)) out.push_back(text[i]);
  }
  return out;
}

// The message filter sees every message first. Only the character messages and GetCaption return
// early; everything else ends in FinishMessage. With no document, no case here runs at all.
LRESULT TextEditor::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  // Casting to int16 keeps negative coordinates negative, for example while the mouse is captured
  // and dragged left of the control.
  const auto localX = [&] { return ToLocalX(static_cast<std::int16_t>(LOWORD(lParam))); };
  const auto localY = [&] { return ToLocalY(static_cast<std::int16_t>(HIWORD(lParam))); };
  if (document_) {
    EditorDocument& doc = *document_;
    switch (message) {
      case WM_IME_COMPOSITION:
        OnImeComposition(window, wParam, lParam);
        break;
      case WM_DESTROY:
        ClearState();
        break;
      case WM_MOUSEMOVE:
        // Dragging selects only between a button-down inside the text area and the button-up or
        // mouse-leave that clears mouseSelecting.
        if (state_.mouseSelecting == 1) {
          MouseMoveHook(localX(), localY());
          TextPosition at;
          if (PositionAt(localX(), localY(), at) == 0) DragSelect(at);
        }
        break;
      case WM_LBUTTONDOWN:
        OnLeftButtonDown(window, lParam);
        break;
      case WM_LBUTTONUP: {
        ClearCapturedControl(window);
        TextPosition at;
        // The caret moves to the release point only when a selection exists, meaning both of its
        // paragraphs are non-zero.
        if (PositionAt(localX(), localY(), at) == 0 && doc.selection.start.paragraph > 0 &&
            doc.selection.end.paragraph > 0) {
          doc.caret = at;
        }
        state_.mouseSelecting = 0;
        break;
      }
      case WM_LBUTTONDBLCLK:
        ClearCapturedControl(window);
        state_.mouseSelecting = 0;
        StopCaretBlink();
        break;
      case WM_MOUSEHOVER:
        state_.hovered = 1;
        // Hover and leave re-render with mode 9 so that the border or skin can show the hot state
        // at once.
        Render(9);
        break;
      case WM_MOUSELEAVE:
        state_.mouseSelecting = 0;
        state_.hovered = 0;
        ClearCapturedControl(window);
        SetMouseCapture(nullptr, {.cursor = 0, .classWindow = window});
        Render(9);
        break;
      case WM_KEYDOWN:
        OnKeyDown(wParam);
        break;
      case WM_CHAR:
      case WM_IME_CHAR:
        // A character refused by the length gate falls through to FinishMessage. One that is let
        // through returns OnChar's own result.
        if (LengthGateLets()) return OnChar(wParam, lParam);
        break;
      case WM_SIZE:
        Relayout();
        break;
      case WM_SETFOCUS:
        PlaceCaret(doc.caret.paragraph, doc.caret.line, doc.caret.column);
        Redraw(9);
        // For WM_SETFOCUS, wParam is the window that lost focus. The blink starts here only when
        // that handle is null.
        if (wParam == 0) StartCaretBlink();
        break;
      case WM_KILLFOCUS:
        StopCaretBlink();
        Redraw(9);
        break;
      case WM_MOUSEWHEEL:
        OnWheel(window, wParam);
        break;
      default:
        if (message == ToMessage(ControlMessage::SetCaption)) {
          Caption(TextFromPointer(static_cast<LPARAM>(wParam)));
        } else if (message == ToMessage(ControlMessage::GetCaption)) {
          // The copy is kept in state_ so that the returned pointer stays valid after this
          // returns, until the next GetCaption.
          state_.captionCopy = Caption();
          return reinterpret_cast<LRESULT>(state_.captionCopy.c_str());
        } else if (message == ToMessage(ControlMessage::EditorCopy)) {
          Copy();
        } else if (message == ToMessage(ControlMessage::EditorCut)) {
          Cut();
        } else if (message == ToMessage(ControlMessage::EditorPaste)) {
          Paste();
        } else if (message == ToMessage(ControlMessage::EditorSelectAll)) {
          SelectAll();
        } else if (message == ToMessage(ControlMessage::EditorDeleteSelection)) {
          DeleteSelection(1);
        } else if (message == ToMessage(ControlMessage::FontApplied)) {
          Relayout();
          scrollBar_.Refresh();
        }
        break;
    }
  }
  return FinishMessage(window, message, wParam, lParam);
}

// Handles a left click. A click inside the text area clears any selection, places the caret under
// the pointer, starts the blink and captures the mouse for dragging. A click elsewhere resets the
// caret to the document start without placing it.
void TextEditor::OnLeftButtonDown(HWND window, LPARAM lParam) {
  EditorDocument& doc = *document_;
  std::int32_t x = ToLocalX(static_cast<std::int16_t>(LOWORD(lParam)));
  const std::int32_t y = ToLocalY(static_cast<std::int16_t>(HIWORD(lParam)));
  const RECT& area = doc.textRect;
  const auto inside = [&] {
    return area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
  };
  // An x left of the text area is pulled to its left edge, so a click beside a line still selects
  // from that line's start when y is inside.
  if (!inside() && x <= area.left) x = area.left;
  if (inside()) {
    state_.mouseSelecting = 1;
    if (doc.selection.start.paragraph > 0 && doc.selection.end.paragraph > 0) {
      // The old selection is cleared and redrawn before the new caret is placed, so the highlight
      // disappears on the click itself.
      doc.selection = {};
      Redraw(9);
    }
    TextPosition at;
    if (PositionAt(x, y, at) == 0) {
      doc.caret = at;
      PlaceCaret(at.paragraph, at.line, at.column);
    }
    StartCaretBlink();
    CaptureControlMouse(window, controlIndex, 0);
  } else {
    doc.caret = {1, 1, 0};
    StartCaretBlink();
  }
}

// A positive delta, meaning the wheel turned away from the user, gives down = 0. The handler is
// told the current position and maximum before the scroll bar moves.
void TextEditor::OnWheel(HWND window, WPARAM wParam) {
  const auto delta = static_cast<std::int16_t>(HIWORD(wParam));
  const std::int32_t down = delta > 0 ? 0 : 1;
  if (state_.onWheel) {
    state_.onWheel(window, controlIndex, ScrollPosition(), scrollBar_.Maximum(), down);
  }
  scrollBar_.ScrollByPart(down, ScrollAction::Wheel);
}

void TextEditor::OnImeComposition(HWND window, WPARAM wParam, LPARAM lParam) {
  HIMC context = ImmGetContext(window);
  COMPOSITIONFORM form = {};
  ImmGetCompositionWindow(context, &form);
  // Unless the IME forces its own position, the composition window goes to the caret, in host
  // coordinates: the control's rectangle in the host plus the caret offset.
  if ((form.dwStyle & CFS_FORCE_POSITION) == 0) {
    const RECT rect = RectInHost();
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos.x = rect.left + static_cast<LONG>(state_.caretX);
    form.ptCurrentPos.y = rect.top + static_cast<LONG>(state_.caretY);
    ImmSetCompositionWindow(context, &form);
  }
  // The result string is read only for the exact wParam and lParam values tested here and only
  // with a context.
  if (wParam == 0x3F && lParam == 0x1C00 && context) {
    // A negative length is an error: no text.
    const LONG length = ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
    Text text;
    if (length > 0) {
      text.resize(static_cast<std::size_t>(length));
      const LONG read = ImmGetCompositionStringA(context, GCS_RESULTSTR, text.data(),
                                                 static_cast<DWORD>(length));
      // The text is trimmed to the bytes actually read, never past the buffer.
      text.resize(read > 0 ? std::min<std::size_t>(static_cast<std::size_t>(read), text.size()) : 0);
    }
    // Spaces are dropped, then the input mode filters. Text that survives is cut to the maximum
    // length and replaces any selection.
    text = FilterTyped(WithoutSpaces(text));
    if (!text.empty()) {
      DeleteSelection(0);
      document_->InsertText(document_->FitToMaxLength(text));
      ShowCaret();
      Refresh();
    }
  }
  ImmReleaseContext(window, context);
}

// With no limit (maxLength 0), room for a character, a pending lead byte or a selection to be
// replaced, a character is let through.
bool TextEditor::LengthGateLets() {
  if (document_->maxLength == 0) return true;
  if (document_->HasRoomForCharacter()) return true;
  // A trail byte completes a character whose lead byte was let through.
  if (state_.pendingLeadByte != 0) return true;
  return !SelectedText().empty();
}

// Returns 1 when the character was taken or swallowed, and 0 to refuse it. With Ctrl, only code 10
// passes, as 13. Any Alt combination is refused. lParam 1 marks buffered input-method characters.
std::int32_t TextEditor::OnChar(WPARAM wParam, LPARAM lParam) {
  if (!document_ || IsDisabled() == 1) return 1;
  auto code = static_cast<std::uint32_t>(wParam);
  const int modifiers = Modifiers();
  if (modifiers & kCtrl) {
    if (code != 10) return 0;
    code = 13;
  }
  if (modifiers & kAlt) return 0;
  const EditorInputMode mode = document_->InputMode();
  if (mode == EditorInputMode::ReadOnly) return 1;
  const auto filterRefuses = [&] {
    return state_.onKeyFilter && state_.onKeyFilter(windowHandle, controlIndex, code) == 0;
  };

  if (lParam == 1) {
    // Buffered: an input method's characters, inserted together at a quiet tick.
    if (filterRefuses()) return 0;
    if (code == 9 || code == 27) return 0;
    Text text;
    // Codes above 127 pack a lead byte in bits 8-15 and a trail byte in bits 0-7, so 0xB0A1
    // becomes lead 0xB0 and trail 0xA1. A zero lead byte yields no text.
    if (code > 127) {
      const auto lead = static_cast<char>((code >> 8) & 0xFF);
      const auto trail = static_cast<char>(code & 0xFF);
      if (lead != 0) text = Text{lead, trail};
      if (mode == EditorInputMode::Numeric || mode == EditorInputMode::Letters) text.clear();
    } else {
      const auto c = static_cast<unsigned char>(code);
      const bool passes = mode == EditorInputMode::Letters   ? IsLetter(c)
                          : mode == EditorInputMode::Numeric ? IsNumeric(c)
                                                             : true;
      if (passes) text = Text(1, static_cast<char>(c));
    }
    if (text.empty()) return 1;
    DeleteSelection(0);
    state_.typedSinceTick = 1;
    // The timer starts only when the queue is empty and none is running. typedSinceTick marks
    // activity, so the flush waits for the first tick with no new input and a steady stream is
    // never split.
    if (state_.pendingInput.empty() && state_.inputTimer == 0) state_.inputTimer = StartTimer(20);
    state_.pendingInput += text;
    return 1;
  }

  // Direct: a key typed on the keyboard.
  if (code == 8 || code == 16 || code == 17) return 1;
  if (filterRefuses()) return 0;
  if (code == 9 || code == 27) return 0;
  const auto byte = static_cast<unsigned char>(code & 0xFF);
  Text text;
  // A stored lead byte waits for the next WM_CHAR. Letters and Numeric never store one, because a
  // lead byte fails both IsLetter and IsNumeric.
  if (state_.pendingLeadByte != 0) {
    // The trail byte of a double-byte character: the two go in as one character.
    text = Text{static_cast<char>(state_.pendingLeadByte), static_cast<char>(byte)};
    state_.pendingLeadByte = 0;
  } else {
    if (mode == EditorInputMode::Letters && !IsLetter(byte)) return 0;
    if (mode == EditorInputMode::Numeric && !IsNumeric(byte)) return 0;
    if (IsLeadByte(byte)) {
      state_.pendingLeadByte = byte;
      return 1;
    }
    text = Text(1, static_cast<char>(byte));
  }
  InsertTyped(text);
  return 1;
}

// Replaces any selection with text. When ScrollIntoView returns 0, the redraw happens here.
void TextEditor::InsertTyped(const Text& text) {
  EditorDocument& doc = *document_;
  DeleteSelection(0);
  doc.InsertText(text);
  if (ScrollIntoView(doc.caret.paragraph, doc.caret.line, doc.caret.column) == 0) Redraw(9);
  CaretShown();
}

void TextEditor::CaretShown() {
  const TextPosition& caret = document_->caret;
  // The caret is placed from the document's position before its visibility is decided.
  PlaceCaret(caret.paragraph, caret.line, caret.column);
  // The change handler may have waited with messages handled and the focus gone elsewhere
  // meanwhile: a caret drawn then would never blink or go.
  state_.caretVisible = HasFocus() == 1 ? 1 : 0;
  DrawCaret();
}

// Stopping the timer first keeps another tick from flushing again. The queue is fitted to the
// maximum length and cleared before insertion, and the change handler runs once for the whole
// batch.
void TextEditor::FlushPendingInput() {
  EditorDocument& doc = *document_;
  StopTimer(state_.inputTimer);
  state_.inputTimer = 0;
  const Text text = doc.FitToMaxLength(state_.pendingInput);
  state_.pendingInput.clear();
  doc.InsertText(text);
  if (ScrollIntoView(doc.caret.paragraph, doc.caret.line, doc.caret.column) == 0) Redraw(9);
  CaretShown();
  CallChange();
}

void TextEditor::OnControlTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (!document_) return;
  // Without focus, every tick stops the blink and hides the caret, and queued input is not
  // flushed.
  if (HasFocus() != 1) {
    StopCaretBlink();
    return;
  }
  if (id == state_.blinkTimer && id != 0) {
    // Masking with 1 before the XOR alternates between 0 and 1 whatever value was stored.
    state_.caretVisible = (state_.caretVisible & 1) ^ 1;
    DrawCaret();
  } else if (id == state_.inputTimer && id != 0) {
    if (state_.typedSinceTick == 0 && !state_.pendingInput.empty()) FlushPendingInput();
    state_.typedSinceTick = 0;
  }
}

// Backspace, Delete, Shift and the Ctrl letter shortcuts return without MovementTail. Pressing
// Shift stores the caret as the anchor that a following Shift movement extends from. The letter
// shortcuts work only when shortcutsDisabled is 0.
void TextEditor::OnKeyDown(WPARAM key) {
  if (!document_ || IsDisabled() == 1) return;
  EditorDocument& doc = *document_;
  const int modifiers = Modifiers();
  const bool shortcut = (modifiers & kCtrl) != 0 && state_.shortcutsDisabled == 0;
  switch (key) {
    case VK_BACK: OnBackspace(); return;
    case VK_DELETE: OnDelete(); return;
    case VK_SHIFT: doc.anchor = doc.caret; return;
    case VK_LEFT: CaretLeft(); break;
    case VK_RIGHT: CaretRight(); break;
    case VK_UP: CaretUp(); break;
    case VK_DOWN: CaretDown(); break;
    case VK_HOME:
      if (modifiers & kCtrl) doc.caret = {1, 1, 0};
      else doc.caret.column = 0;
      break;
    case VK_END:
      if (modifiers & kCtrl) {
        const ParagraphRecord& last = doc.Paragraphs().back();
        // Ctrl+End goes to the end of the last line of the last paragraph.
        doc.caret = {doc.CountParagraphs(), last.LineCount(), last.lines.back().charCount};
      } else {
        // End without Ctrl goes to the end of the caret's own line.
        doc.caret.column = doc.Paragraph(doc.caret.paragraph)
                               ->lines[static_cast<std::size_t>(doc.caret.line - 1)].charCount;
      }
      break;
    case 'A': if (shortcut) SelectAll(); return;
    case 'C': if (shortcut) Copy(); return;
    case 'V': if (shortcut) Paste(); return;
    case 'X': if (shortcut) Cut(); return;
    default: return;
  }
  MovementTail((modifiers & kShift) != 0);
}

// With Shift, the selection is extended from the anchor to the new caret. Without Shift, any
// selection is cleared and redrawn. In both cases the caret is scrolled into view and then shown.
void TextEditor::MovementTail(bool shift) {
  EditorDocument& doc = *document_;
  const TextPosition caret = doc.caret;
  if (shift) {
    ExtendSelection(caret);
    if (ScrollIntoView(caret.paragraph, caret.line, caret.column) == 0) Redraw(9);
  } else {
    if (ClearSelection() == 1) Redraw(9);
    ScrollIntoView(caret.paragraph, caret.line, caret.column);
  }
  CaretShown();
}

void TextEditor::AfterDeletion() {
  EditorDocument& doc = *document_;
  // When no scroll happened, the visible range is recomputed before the redraw, because the
  // deletion may have changed the lines.
  if (ScrollIntoView(doc.caret.paragraph, doc.caret.line, doc.caret.column) == 0) {
    doc.ComputeVisibleRange();
    Redraw(9);
  }
  CaretShown();
}

// Deletes character i, counted at the caret, and moves the caret to index i - 1. At the start of a
// paragraph after the first, it merges the paragraph into the previous one and puts the caret at
// that paragraph's old end n. In the password mode, the raw text loses the same character first.
void TextEditor::OnBackspace() {
  EditorDocument& doc = *document_;
  if (doc.InputMode() == EditorInputMode::ReadOnly) return;
  if (doc.selection.start.paragraph > 0 && doc.selection.end.paragraph > 0) {
    DeleteSelection(0);
  } else {
    TextPosition& caret = doc.caret;
    const int i = doc.CharIndexAt(caret.paragraph, caret.line, caret.column);
    if (doc.InputMode() == EditorInputMode::Password) doc.DeleteRawText(i, i);
    doc.DeleteChars(caret.paragraph, i, i);
    if (i == 0 && caret.paragraph > 1) {
      const int n = doc.CharCount(caret.paragraph - 1);
      doc.DeleteParagraphs(caret.paragraph, {}, true, true);
      caret.paragraph -= 1;
      doc.LineColumnOf(caret.paragraph, n, &caret.line, &caret.column);
    } else if (i - 1 < 0) {
      caret.line = 1;
      caret.column = 0;
    } else {
      // For example, a caret after the 5th character gives i = 5, so character 5 is deleted and
      // the caret goes to index 4.
      doc.LineColumnOf(caret.paragraph, i - 1, &caret.line, &caret.column);
    }
    SyncScrollBar();
  }
  CallChange();
  AfterDeletion();
}

// Deletes the character after the caret. At a paragraph's end, with another paragraph following,
// the next paragraph is merged in instead. The caret is recomputed from the unchanged index i.
void TextEditor::OnDelete() {
  EditorDocument& doc = *document_;
  if (doc.InputMode() == EditorInputMode::ReadOnly) return;
  if (doc.selection.start.paragraph > 0 && doc.selection.end.paragraph > 0) {
    DeleteSelection(0);
  } else {
    TextPosition& caret = doc.caret;
    const int i = doc.CharIndexAt(caret.paragraph, caret.line, caret.column);
    const int n = doc.CharCount(caret.paragraph);
    if (doc.InputMode() == EditorInputMode::Password) doc.DeleteRawText(i + 1, i + 1);
    if (i + 1 > n && caret.paragraph < doc.CountParagraphs()) {
      doc.DeleteParagraphs(caret.paragraph + 1, {}, true, true);
    } else {
      doc.DeleteChars(caret.paragraph, i + 1, i + 1);
    }
    doc.LineColumnOf(caret.paragraph, i, &caret.line, &caret.column);
    SyncScrollBar();
    CallChange();
  }
  AfterDeletion();
}

// Caret movement: fields only.

std::int32_t TextEditor::CaretLeft(bool strict) {
  // Returns 0 when the caret stayed on its line, 1 when it moved to the previous line's end and 2
  // when it moved to the previous paragraph's end. strict requires the column to stay at 1 or
  // more, so from column 1 it moves to the previous line.
  if (!document_) return 0;
  EditorDocument& doc = *document_;
  TextPosition& caret = doc.caret;
  caret.column -= 1;
  if (caret.column >= (strict ? 1 : 0)) return 0;
  caret.line -= 1;
  if (caret.line >= 1) {
    caret.column = doc.Paragraph(caret.paragraph)->lines[static_cast<std::size_t>(caret.line - 1)].charCount;
    return 1;
  }
  caret.paragraph -= 1;
  if (caret.paragraph <= 0) {
    // Moving left from the document start clamps to (1,1,0) and returns 0.
    caret = {1, 1, 0};
    return 0;
  }
  const ParagraphRecord* para = doc.Paragraph(caret.paragraph);
  caret.line = para->LineCount();
  caret.column = para->lines.back().charCount;
  return 2;
}

// Returns 0, 1 or 2 as CaretLeft does. Overflow past the line's end does not carry: it lands at
// column 0 of the next line whatever count was. Past the document's end, the caret is clamped to
// the end of the last line and 0 is returned.
std::int32_t TextEditor::CaretRight(std::int32_t count) {
  if (!document_) return 0;
  EditorDocument& doc = *document_;
  TextPosition& caret = doc.caret;
  const ParagraphRecord* para = doc.Paragraph(caret.paragraph);
  caret.column += count;
  if (caret.column <= para->lines[static_cast<std::size_t>(caret.line - 1)].charCount) return 0;
  caret.line += 1;
  if (caret.line <= para->LineCount()) {
    caret.column = 0;
    return 1;
  }
  caret.paragraph += 1;
  if (caret.paragraph <= doc.CountParagraphs()) {
    caret.line = 1;
    caret.column = 0;
    return 2;
  }
  const ParagraphRecord& last = doc.Paragraphs().back();
  caret = {doc.CountParagraphs(), last.LineCount(), last.lines.back().charCount};
  return 0;
}

namespace {
// Keeps the column but caps it at the target line's length, so column 12 moved onto an 8-character
// line becomes 8.
int CutDown(const EditorDocument& doc, const TextPosition& at) {
  const ParagraphRecord* para = doc.Paragraph(at.paragraph);
  return std::min(at.column, para->lines[static_cast<std::size_t>(at.line - 1)].charCount);
}
}  // namespace

std::int32_t TextEditor::CaretUp() {
  if (!document_) return 0;
  EditorDocument& doc = *document_;
  TextPosition& caret = doc.caret;
  caret.line -= 1;
  if (caret.line >= 1) {
    caret.column = CutDown(doc, caret);
    return 0;
  }
  caret.paragraph -= 1;
  if (caret.paragraph <= 0) {
    caret.paragraph = 1;
    caret.line = 1;
    caret.column = CutDown(doc, caret);
    return 0;
  }
  caret.line = doc.LineCount(caret.paragraph);
  caret.column = CutDown(doc, caret);
  return 1;
}

// Returns 1 only when the caret crossed into the next paragraph. From the last line, it stays on
// that line.
std::int32_t TextEditor::CaretDown() {
  if (!document_) return 0;
  EditorDocument& doc = *document_;
  TextPosition& caret = doc.caret;
  caret.line += 1;
  if (caret.line <= doc.LineCount(caret.paragraph)) {
    caret.column = CutDown(doc, caret);
    return 0;
  }
  caret.paragraph += 1;
  if (caret.paragraph <= doc.CountParagraphs()) {
    caret.line = 1;
    caret.column = CutDown(doc, caret);
    return 1;
  }
  caret.paragraph = doc.CountParagraphs();
  caret.line = doc.LineCount(caret.paragraph);
  caret.column = CutDown(doc, caret);
  return 0;
}

// The index is capped at the paragraph's character count. The column comes from LineColumnOf, but
// the line comes from the argument, clamped, and the column is then cut to fit that line. It
// returns 0 only when there is no document or the paragraph is out of range.
std::int32_t TextEditor::SetCaretAt(std::int32_t paragraph, std::int32_t line, std::int32_t index) {
  if (!document_) return 0;
  EditorDocument& doc = *document_;
  if (paragraph < 1 || paragraph > doc.CountParagraphs()) return 0;
  index = std::min(index, doc.CharCount(paragraph));
  int foundLine = 1, column = 0;
  doc.LineColumnOf(paragraph, index, &foundLine, &column);
  // The line must exist: a stored line past the paragraph would index past its lines.
  doc.caret = {paragraph, std::clamp(line, 1, doc.LineCount(paragraph)), column};
  doc.caret.column = CutDown(doc, doc.caret);
  if (HasFocus() == 1) {
    PlaceCaret(doc.caret.paragraph, doc.caret.line, doc.caret.column);
    StartCaretBlink();
  }
  return 1;
}

std::int32_t TextEditor::ShowCaret() {
  std::int32_t p = 0, i = 0;
  // Nothing happens when CaretIndex reports no caret.
  if (CaretIndex(&p, &i) == 0) return 0;
  const TextPosition& caret = document_->caret;
  PlaceCaret(caret.paragraph, caret.line, caret.column);
  StartCaretBlink();
  return 1;
}

// Caret drawing and blinking.

void TextEditor::DrawCaret() {
  // Needs both the buffer and the caret-free copy, so nothing happens before the first Render. The
  // copy is blitted over the whole buffer to erase the old caret, then the caret line is drawn
  // when visible. The line is one pixel longer than caretHeight, or two with a glow.
  if (!bufferDc_ || !renderCopy_) return;
  BitBlt(bufferDc_, 0, 0, ControlWidth(), ControlHeight(), renderCopy_.Get(), 0, 0, SRCCOPY);
  if (state_.caretVisible == 1) {
    Canvas canvas;
    canvas.BeginOnDc(bufferDc_);
    gdip::GdipSetTextRenderingHint(canvas.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
    GdiplusPtr<GpPen> pen;
    gdip::GdipCreatePen1(ToArgb(state_.look.caretColor, static_cast<std::uint8_t>(state_.look.caretAlpha)),
                         1.0f, Gdiplus::UnitWorld, pen.Receive());
    const float glow = Font().glow != 0 ? 2.0f : 1.0f;
    canvas.DrawLine(pen.get(), state_.caretX, state_.caretY, state_.caretX,
                    state_.caretY + static_cast<float>(state_.caretHeight) + glow);
    canvas.EndDrawing();
  }
  SelectClipRgn(bufferDc_, nullptr);
  UpdateOnScreen();
}

// The caret is shown at once, and the timer restarts so that after each move it stays visible for
// a full interval. The timer runs only for a registered window (index above 0) that has focus.
void TextEditor::StartCaretBlink() {
  state_.caretVisible = 1;
  if (state_.blinkTimer) StopTimer(state_.blinkTimer);
  state_.blinkTimer = 0;
  DrawCaret();
  if (RegistryIndexOf(windowHandle) <= 0) return;
  if (HasFocus() == 1) {
    state_.blinkTimer = StartTimer(500);
  } else {
    StopCaretBlink();
  }
}

// Hiding the caret and redrawing blits the caret-free copy back, which erases the caret from the
// screen.
void TextEditor::StopCaretBlink() {
  if (state_.blinkTimer) StopTimer(state_.blinkTimer);
  state_.caretVisible = 0;
  DrawCaret();
}

}  // namespace tovik
