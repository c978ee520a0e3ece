#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A block of bytes. A read or write that does not lie wholly inside it does nothing. The source of
// a write or an append may lie in the block itself.
class CByteBuffer {
 public:
  CByteBuffer() = default;
  explicit CByteBuffer(size_t size) : bytes_(size) {}
  explicit CByteBuffer(std::span<const uint8_t> source) : bytes_(source.begin(), source.end()) {}

  size_t Size() const { return bytes_.size(); }
  std::span<const uint8_t> Bytes() const { return bytes_; }

  void Clear() { bytes_ = std::vector<uint8_t>(); }

  // New bytes are zero.
  void Resize(size_t size, bool keep_bytes);

  // Null outside the block.
  uint8_t* PointerAt(size_t offset) { return offset < Size() ? &bytes_[offset] : nullptr; }

  bool Read(size_t offset, std::span<uint8_t> destination) const;
  bool Write(size_t offset, std::span<const uint8_t> source);

  // Little-endian; 0 outside the block.
  int32_t ReadInt32(size_t offset) const { return ReadNumber<int32_t>(offset); }
  int16_t ReadInt16(size_t offset) const { return ReadNumber<int16_t>(offset); }
  uint8_t ReadByte(size_t offset) const { return ReadNumber<uint8_t>(offset); }

  // Stops at a NUL; empty outside the block.
  std::string Substring(size_t offset, size_t count) const;

 protected:
  std::vector<uint8_t> bytes_;

 private:
  bool Fits(size_t offset, size_t count) const {
    return offset <= Size() && count <= Size() - offset;
  }

  template <typename Number>
  Number ReadNumber(size_t offset) const {
    Number number = 0;
    Read(offset, {reinterpret_cast<uint8_t*>(&number), sizeof number});
    return number;
  }
};

// A byte buffer that is filled from the front; its Size is its capacity.
// Each operation returns false, and changes nothing, when there is no memory for it.
class CGrowableBuffer : public CByteBuffer {
 public:
  std::span<const uint8_t> UsedBytes() const { return Bytes().first(Used()); }
  size_t Used() const { return used_ < Size() ? used_ : Size(); }  // It may have been cut.

  // Makes room for exactly `count` more bytes.
  bool Reserve(size_t count);

  bool Append(std::span<const uint8_t> source);
  bool AppendByte(uint8_t value) { return Append({&value, 1}); }
  bool AppendString(std::string_view text);  // With its NUL.

 private:
  // Appends the source after making room for `room` more bytes beyond it.
  bool AppendWithRoom(std::span<const uint8_t> source, size_t room);
  std::optional<size_t> OffsetOf(std::span<const uint8_t> bytes) const;

  size_t used_ = 0;
};
