// The system clipboard's CF_TEXT entry as a system-code-page text.
#pragma once

#include "services/bytes.h"

namespace tovik {

// Empties the clipboard and puts the text there; false when the clipboard could not be opened
// or did not take the block (the block is then freed here).
bool WriteClipboardText(const Text& text);
// The CF_TEXT text up to its terminator, never past the block's end; empty when there is none.
Text ReadClipboardText();

}  // namespace tovik
