/*
 * Encodes numbers as their bytes in memory and strings as a length before their bytes, and decodes
 * them again. All reads go through Take, which alone checks what remains and advances the
 * position. Open and Save turn only CFileOpenError into an empty or false result and let other
 * errors pass.
 */
#include "classifier/archive.h"

#include <cstring>

#include "platform/whole_file.h"

namespace {

// A length of all ones says that a wider one follows.
constexpr uint8_t kWiderThan8 = 0xFF;
constexpr uint16_t kWiderThan16 = 0xFFFF;

// Would announce a text of 16-bit characters, which no writer of these files produces.
constexpr uint16_t kWideText = 0xFFFE;

}  // namespace

void CArchiveWriter::WriteString(std::string_view text) {
  // Lengths up to 254 take one byte, up to 65,533 three and longer ones seven. The bounds keep a
  // length from looking like a marker: 255 is written as 0xFF and then 255 in 16 bits.
  if (text.size() < kWiderThan8) {
    WriteNumber(static_cast<uint8_t>(text.size()));
  } else if (text.size() < kWideText) {
    WriteNumber(kWiderThan8);
    WriteNumber(static_cast<uint16_t>(text.size()));
  } else {
    WriteNumber(kWiderThan8);
    WriteNumber(kWiderThan16);
    WriteNumber(static_cast<uint32_t>(text.size()));
  }
  bytes_ += text;
}

bool CArchiveWriter::Save(const std::string& path) const try {
  ReplaceFileBytes(path, bytes_);
  return true;
} catch (const CFileOpenError&) {
  return false;
}

std::optional<CArchiveReader> CArchiveReader::Open(const std::string& path) try {
  return CArchiveReader(ReadFileBytes(path));
} catch (const CFileOpenError&) {
  return std::nullopt;
}

template <typename Number>
Number CArchiveReader::ReadNumber() {
  Number number{};
  // Copied because the bytes need not be aligned for a Number.
  std::memcpy(&number, Take(sizeof number).data(), sizeof number);
  return number;
}

int32_t CArchiveReader::ReadInt() { return ReadNumber<int32_t>(); }

double CArchiveReader::ReadDouble() { return ReadNumber<double>(); }

std::string_view CArchiveReader::ReadString() { return Take(ReadLength()); }

size_t CArchiveReader::ReadCount(size_t least_element_size) {
  const int32_t count = ReadInt();
  // Multiplied in 64 bits, so a large count cannot wrap around. With a least size of 0 only the
  // sign is checked.
  if (count < 0 || static_cast<uint64_t>(count) * least_element_size > Remaining()) {
    throw CArchiveError("The file claims more than it holds");
  }
  return count;
}

void CArchiveReader::ExpectEnd() const {
  if (Remaining() > 0) throw CArchiveError("The file holds more than it claims");
}

size_t CArchiveReader::ReadLength() {
  if (const auto length = ReadNumber<uint8_t>(); length != kWiderThan8) return length;
  const auto length = ReadNumber<uint16_t>();
  if (length == kWideText) throw CArchiveError("The file holds a text of 16-bit characters");
  return length != kWiderThan16 ? length : ReadNumber<uint32_t>();
}

std::string_view CArchiveReader::Take(size_t count) {
  // Comparing with the remainder avoids a sum of position and count that could overflow.
  if (count > Remaining()) throw CArchiveError("The file ends early");
  position_ += count;
  return {bytes_.data() + position_ - count, count};
}
