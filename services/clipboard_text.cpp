/*
 * Writes and reads the system clipboard's CF_TEXT entry. OpenClipboardScope opens the clipboard
 * for one call and closes it on every return path. Writing copies the text into a zeroed movable
 * block and hands it to the clipboard. Reading copies the text out of the clipboard's block
 * without taking ownership of it.
 */
#include "services/clipboard_text.h"

#include <windows.h>

#include <cstring>

namespace tovik {
namespace {

// Open for the holder's life; every path leaves the clipboard closed.
class OpenClipboardScope {
 public:
  OpenClipboardScope() : open_(OpenClipboard(nullptr) != 0) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool WriteClipboardText(const Text& text) {
  OpenClipboardScope clipboard;
  if (!clipboard.IsOpen()) return false;
  // Emptying the clipboard drops its previous contents before the new block is set.
  EmptyClipboard();
  // The extra byte stays zero from GMEM_ZEROINIT and terminates the text.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  if (!block) return false;
  if (void* bytes = GlobalLock(block)) {
    std::memcpy(bytes, text.data(), text.size());
    GlobalUnlock(block);
  }
  // The clipboard owns the block only when it took it.
  if (!SetClipboardData(CF_TEXT, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

Text ReadClipboardText() {
  OpenClipboardScope clipboard;
  if (!clipboard.IsOpen()) return {};
  HANDLE block = GetClipboardData(CF_TEXT);
  if (!block) return {};
  const SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return {};
  // The block can be larger than its text, so the text ends at the first zero byte; the search is
  // bounded by the block size.
  const void* end = std::memchr(bytes, 0, size);
  const SIZE_T length = end ? static_cast<SIZE_T>(static_cast<const char*>(end) - bytes) : size;
  Text text(bytes, length);
  GlobalUnlock(block);
  return text;
}

}  // namespace tovik
