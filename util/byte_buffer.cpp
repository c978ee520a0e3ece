#include "util/byte_buffer.h"

#include <algorithm>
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
  std::ranges::copy(source, bytes_.data() + offset);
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

bool CGrowableBuffer::Append(std::span<const uint8_t> source) {
  if (!Reserve(source.size())) return false;
  Write(used_, source);
  used_ += source.size();
  return true;
}

bool CGrowableBuffer::AppendString(std::string_view text) {
  return Reserve(text.size() + 1) && Append(AsBytes(text)) && AppendByte(0);
}
