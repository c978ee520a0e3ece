#include "util/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "util/bytes.h"

void CByteBuffer::Resize(size_t size, bool keep_bytes) {
  if (!keep_bytes) bytes_.clear();
  bytes_.resize(size);
}

bool CByteBuffer::Read(size_t offset, std::span<uint8_t> destination) const {
  if (!Fits(offset, destination.size())) return false;
  std::ranges::copy(Bytes().subspan(offset, destination.size()), destination.begin());
  return true;
}

bool CByteBuffer::Write(size_t offset, std::span<const uint8_t> source) {
  if (!Fits(offset, source.size())) return false;
  if (!source.empty()) std::memmove(bytes_.data() + offset, source.data(), source.size());
  return true;
}

std::string CByteBuffer::Substring(size_t offset, size_t count) const {
  if (!Fits(offset, count)) return {};
  const std::string_view text = AsText(Bytes().subspan(offset, count));
  return std::string(text.substr(0, text.find('\0')));
}

bool CGrowableBuffer::Reserve(size_t count) try {
  used_ = Used();
  if (count > bytes_.max_size() - used_) return false;
  if (used_ + count > Size()) bytes_.resize(used_ + count);
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

bool CGrowableBuffer::Append(std::span<const uint8_t> source) { return AppendWithRoom(source, 0); }

bool CGrowableBuffer::AppendString(std::string_view text) {
  return AppendWithRoom(AsBytes(text), 1) && AppendByte(0);
}

bool CGrowableBuffer::AppendWithRoom(std::span<const uint8_t> source, size_t room) {
  // Growing moves the block, so a source inside it is found again by its offset.
  const std::optional<size_t> offset = OffsetOf(source);
  if (room > bytes_.max_size() - source.size() || !Reserve(source.size() + room)) return false;
  if (offset) source = Bytes().subspan(*offset, source.size());
  Write(used_, source);
  used_ += source.size();
  return true;
}

std::optional<size_t> CGrowableBuffer::OffsetOf(std::span<const uint8_t> bytes) const {
  const uint8_t* const block = bytes_.data();
  const bool inside = !bytes.empty() && std::less_equal<>()(block, bytes.data()) &&
                      std::less<>()(bytes.data(), block + bytes_.size());
  return inside ? std::optional<size_t>(bytes.data() - block) : std::nullopt;
}
