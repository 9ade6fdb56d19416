// FileHandle: a small in-memory byte file with a current position, for joining texts piece by
// piece without repeated concatenation.
//
// OpenMemoryFile gives a handle a new, empty file. Copies of a handle name the same file (as
// copies of a file number would); Close releases the handle's hold on it. Offsets count bytes
// from the start and are clamped to the file, so no call reads or writes outside it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "services/bytes.h"

namespace tovik {

class FileHandle {
 public:
  int Length() const;
  // Neither given: the whole file. Otherwise `length` bytes (0 when omitted) from `offset`
  // (the start when 0 or less); fewer at the end of the file. The position moves past them.
  Bytes Read(std::optional<int> offset = std::nullopt, std::optional<int> length = std::nullopt);
  // The file then holds exactly these bytes.
  bool Write(const Bytes& bytes);
  void Clear();
  bool Append(const Bytes& bytes);
  bool Insert(int offset, const Bytes& bytes);
  bool Delete(int offset, int count);
  void Close();
  bool IsOpen() const { return static_cast<bool>(file_); }

 private:
  friend void OpenMemoryFile(FileHandle& handle);
  struct File {
    Bytes bytes;
    std::size_t position = 0;
  };
  std::size_t Clamp(int offset) const;
  std::shared_ptr<File> file_;
};

void OpenMemoryFile(FileHandle& handle);

}  // namespace tovik
