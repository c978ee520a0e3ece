#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file.h"

// The encoding of the content file, the model files and the page cache: see docs/file-formats.md.

// The file ends early, claims more than it holds, or holds more than it claims.
class CArchiveError : public CFileError {
 public:
  using CFileError::CFileError;
};

class CArchiveWriter {
 public:
  void WriteInt(int32_t value) { WriteNumber(value); }
  void WriteCount(size_t count) { WriteInt(static_cast<int32_t>(count)); }
  void WriteDouble(double value) { WriteNumber(value); }
  void WriteString(std::string_view text);

  const std::string& Bytes() const { return bytes_; }

  // False when the file cannot be created; later errors throw CFileError.
  // Either way the old file stays as it was.
  bool Save(const std::string& path) const;

 private:
  template <typename Number>
  void WriteNumber(Number number) {
    bytes_.append(reinterpret_cast<const char*>(&number), sizeof number);
  }

  std::string bytes_;
};

// Every read throws CArchiveError when the bytes that remain are too few for it.
class CArchiveReader {
 public:
  explicit CArchiveReader(std::string bytes) : bytes_(std::move(bytes)) {}

  // Nothing when the file cannot be opened; later errors throw CFileError.
  static std::optional<CArchiveReader> Open(const std::string& path);

  int32_t ReadInt();
  double ReadDouble();

  // Valid while the reader lives.
  std::string_view ReadString();

  // The number of elements that follow. Given their least size, it is safe to allocate for.
  size_t ReadCount(size_t least_element_size = 0);

  // Throws CArchiveError when bytes are left, which no count has accounted for.
  void ExpectEnd() const;

 private:
  template <typename Number>
  Number ReadNumber();
  size_t ReadLength();
  std::string_view Take(size_t count);
  size_t Remaining() const { return bytes_.size() - position_; }

  std::string bytes_;
  size_t position_ = 0;
};
