#include "util/byte_stream.h"

#include <algorithm>
#include <iterator>

#include "util/bytes.h"

void CByteStream::Write(std::span<const uint8_t> source, Content content) {
  std::ranges::copy(source, std::back_inserter(bytes_));
  if (content == Content::kNumber && NeedSwap())
    ReverseBytes(std::span(bytes_).last(source.size()));
}

void CByteStream::WriteString(std::string_view text) {
  Write(AsBytes(text), Content::kBytes);
  bytes_.push_back(0);
}

bool CByteStream::Read(std::span<uint8_t> destination, Content content) {
  if (destination.size() > Remaining()) return false;
  for (uint8_t& byte : destination) byte = bytes_[position_++];
  if (content == Content::kNumber && NeedSwap()) ReverseBytes(destination);
  return true;
}

bool CByteStream::ReadInto(size_t count, CByteStream& target) {
  target.Clear();
  if (count > Remaining()) return false;
  target.bytes_.resize(count);
  return Read(target.bytes_, Content::kBytes);
}

std::string CByteStream::ReadString() {
  std::string text;
  while (!AtEnd()) {
    const uint8_t byte = bytes_[position_++];
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return text;
}
