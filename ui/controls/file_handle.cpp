/*
 * Keeps an in-memory byte file behind a std::shared_ptr. OpenMemoryFile gives the handle a fresh,
 * empty file, and each operation first checks that the handle holds one, giving empty bytes or
 * false when it does not. Every edit leaves the position just after the bytes it wrote or, for
 * Delete, at the deletion point.
 */
#include "ui/controls/file_handle.h"

#include <algorithm>

namespace tovik {

void OpenMemoryFile(FileHandle& handle) { handle.file_ = std::make_shared<FileHandle::File>(); }

// Offsets at or below 0 go to the start, and offsets past the end go to the end: 10 on a 4-byte
// file gives 4. Callers check file_ first.
std::size_t FileHandle::Clamp(int offset) const {
  if (offset <= 0) return 0;
  return std::min(static_cast<std::size_t>(offset), file_->bytes.size());
}

int FileHandle::Length() const { return file_ ? static_cast<int>(file_->bytes.size()) : 0; }

Bytes FileHandle::Read(std::optional<int> offset, std::optional<int> length) {
  if (!file_) return {};
  // An offset given without a length reads nothing, but still moves the position to that offset.
  const bool whole = !offset && !length;
  const std::size_t from = Clamp(offset.value_or(0));
  const std::size_t available = file_->bytes.size() - from;
  const std::size_t count =
      whole ? available : std::min(static_cast<std::size_t>(std::max(length.value_or(0), 0)), available);
  file_->position = from + count;
  const auto first = file_->bytes.begin() + static_cast<std::ptrdiff_t>(from);
  return Bytes(first, first + static_cast<std::ptrdiff_t>(count));
}

bool FileHandle::Write(const Bytes& bytes) {
  if (!file_) return false;
  file_->bytes = bytes;
  file_->position = bytes.size();
  return true;
}

void FileHandle::Clear() {
  if (!file_) return;
  file_->bytes.clear();
  file_->position = 0;
}

bool FileHandle::Append(const Bytes& bytes) {
  if (!file_) return false;
  file_->bytes.insert(file_->bytes.end(), bytes.begin(), bytes.end());
  file_->position = file_->bytes.size();
  return true;
}

bool FileHandle::Insert(int offset, const Bytes& bytes) {
  if (!file_) return false;
  const std::size_t at = Clamp(offset);
  file_->bytes.insert(file_->bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(),
                      bytes.end());
  file_->position = at + bytes.size();
  return true;
}

bool FileHandle::Delete(int offset, int count) {
  if (!file_) return false;
  const std::size_t at = Clamp(offset);
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(count, 0)), file_->bytes.size() - at);
  const auto first = file_->bytes.begin() + static_cast<std::ptrdiff_t>(at);
  file_->bytes.erase(first, first + static_cast<std::ptrdiff_t>(n));
  file_->position = at;
  return true;
}

// Only this handle's share is dropped; copies of the handle keep the file.
void FileHandle::Close() { file_.reset(); }

}  // namespace tovik
