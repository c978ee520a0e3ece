#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/byte_buffer.h"

// Bytes that are written at the end and read from a position. Numbers are stored high byte first.
class CByteStream {
 public:
  enum class Content {
    kBytes,
    kNumber,  // Reversed when the stream's byte order is not the host's.
  };

  virtual ~CByteStream() = default;

  virtual bool NeedSwap() const { return true; }

  void Write(std::span<const uint8_t> source, Content content);
  void Write16(uint16_t value) { WriteNumber(value); }
  void Write32(uint32_t value) { WriteNumber(value); }
  void WriteString(std::string_view text);  // With its NUL.

  // Both read nothing, and return false, when fewer bytes remain. The target is emptied first.
  bool Read(std::span<uint8_t> destination, Content content);
  bool ReadInto(size_t count, CByteStream& target);

  // These two stop at the last byte, not after it: it is taken to be the final NUL.
  std::string ReadString();
  bool AtEnd() const { return Remaining() <= 1; }

  void SetReadPosition(size_t position) { position_ = position; }
  CByteBuffer ToBuffer() const { return CByteBuffer(bytes_); }

  // The read position stays.
  void Clear() { bytes_ = std::vector<uint8_t>(); }

 private:
  size_t Remaining() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }

  template <typename Number>
  void WriteNumber(Number number) {
    Write({reinterpret_cast<const uint8_t*>(&number), sizeof number}, Content::kNumber);
  }

  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

class CHostOrderByteStream : public CByteStream {
 public:
  bool NeedSwap() const override { return false; }
};
