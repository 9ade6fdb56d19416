// MemoryStream: bytes in a movable global block behind an IStream, and back out as bytes.
//
// GDI+ decodes and encodes images through IStream; this keeps the block and one stream
// reference together and frees both. A GDI+ image made from the stream needs them for as long
// as it lives, so owners dispose of the image before the stream goes. Move-only.
#pragma once

#include <cstddef>
#include <optional>

#include "graphics/win_holders.h"
#include "services/bytes.h"

namespace tovik {

class MemoryStream {
 public:
  MemoryStream() = default;
  ~MemoryStream() = default;  // the stream reference first, then the block
  MemoryStream(MemoryStream&&) noexcept = default;
  MemoryStream& operator=(MemoryStream&& other) noexcept;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  // A stream over a new block of `size` bytes (default: the byte count) holding the bytes; a
  // larger size leaves the tail zero. Replaces (and frees) what the object held before.
  IStream* CreateFromBytes(const Bytes& bytes, std::optional<std::size_t> size = {});
  // Drops the stream reference; with freeMemory also frees the block now (otherwise the
  // object keeps it until it is replaced or destroyed).
  void Release(bool freeMemory = false);
  std::size_t MemorySize() const;
  IStream* Stream() const { return stream_.get(); }
  HGLOBAL MemoryHandle() const { return memory_.get(); }
  // Takes over the caller's reference to a stream made on global memory; true when its block
  // was found (the object then frees that block too).
  bool AttachStream(IStream* stream);
  // The stream's content: as many bytes as the stream is long (the block can be larger).
  Bytes ToBytes() const;

 private:
  GlobalBlock memory_;
  ComRef<IStream> stream_;  // declared last: released before the block is freed
};

}  // namespace tovik
