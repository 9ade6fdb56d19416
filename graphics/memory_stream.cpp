/*
 * Implements MemoryStream: CreateFromBytes allocates a zero-filled movable block, opens a stream
 * on it that does not free the block, and copies the bytes in. AttachStream adopts an existing
 * stream and its block instead. ToBytes reads the content back under a lock.
 */
#include "graphics/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace tovik {

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
  if (this != &other) {
    // The old stream is released before its block can be replaced.
    stream_.reset();
    stream_ = std::move(other.stream_);
    memory_ = std::move(other.memory_);
  }
  return *this;
}

IStream* MemoryStream::CreateFromBytes(const Bytes& bytes, std::optional<std::size_t> size) {
  // Nothing else can reach the previous block once the stream is replaced, so it goes too.
  Release(true);
  const std::size_t blockSize = size.value_or(bytes.size());
  GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize));
  if (!block.get()) return nullptr;
  ComRef<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(block.get(), FALSE, stream.Receive()))) return nullptr;
  // Example: 10 bytes with size 16 copy all 10 and leave 6 zero bytes; with size 4 only the first
  // 4 are copied.
  const std::size_t copied = std::min(blockSize, bytes.size());
  if (copied > 0) {
    GlobalLockScope lock(block.get());
    if (lock.data()) std::memcpy(lock.data(), bytes.data(), copied);
  }
  memory_ = std::move(block);
  stream_ = std::move(stream);
  return stream_.get();
}

void MemoryStream::Release(bool freeMemory) {
  if (!stream_) return;
  stream_.reset();
  if (freeMemory) memory_.reset();
}

std::size_t MemoryStream::MemorySize() const {
  return memory_.get() ? GlobalSize(memory_.get()) : 0;
}

bool MemoryStream::AttachStream(IStream* stream) {
  Release(true);
  stream_.reset(stream);
  HGLOBAL block = nullptr;
  // The stream reference is kept even when no block is found, so Release still drops it.
  if (!stream || FAILED(GetHGlobalFromStream(stream, &block)) || !block) return false;
  memory_.reset(block);
  return true;
}

Bytes MemoryStream::ToBytes() const {
  if (!stream_ || !memory_.get()) return {};
  STATSTG stat = {};
  if (FAILED(stream_.get()->Stat(&stat, STATFLAG_NONAME))) return {};
  // The stream length sets the count, and the block size caps it so the read stays inside the
  // block.
  const std::size_t length =
      std::min<std::size_t>(static_cast<std::size_t>(stat.cbSize.QuadPart),
                            GlobalSize(memory_.get()));
  if (length == 0) return {};
  GlobalLockScope lock(memory_.get());
  if (!lock.data()) return {};
  const auto* data = static_cast<const std::uint8_t*>(lock.data());
  return Bytes(data, data + length);
}

}  // namespace tovik
