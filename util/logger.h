#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "platform/lock.h"
#include "util/text.h"

// Hands messages to a callback and appends them to a file. Any thread may call it, the lines of
// two messages never mix, and logging never fails or throws.
//
// Levels: 0 errors and warnings, 1 learning failures and test counts, 2 progress and per-page
// details, 3 to 5 traces and table dumps.
class CLogger {
 public:
  using Callback = std::function<void(std::string_view line)>;

  struct Outputs {
    bool callback = true;
    bool file = true;
  };

  // Without timestamps, a message goes into the file exactly as given.
  explicit CLogger(bool timestamps) : timestamps_(timestamps) {}

  void Write(int level, std::string_view text) noexcept;
  PRINTF_FORMAT(3, 4) void Printf(int level, const char* format, ...) noexcept;

  // Whether a message of this level would reach anything. Ask before building a costly text.
  bool Wants(int level) const { return level <= level_ && IsHeard(); }

  int Level() const { return level_; }
  void SetLevel(int level) { level_ = level; }

  Outputs GetOutputs() const { return {callback_on_, file_on_}; }
  void SetOutputs(Outputs outputs);

  std::string FileName() const;
  void SetFileName(std::string path);
  void SetCallback(Callback callback);

 private:
  bool IsHeard() const;
  void WriteToCallback(const CStringList& lines) const;
  void WriteToFile(std::string_view text, const CStringList& lines) const;

  const bool timestamps_;
  std::atomic<int> level_ = 2;
  std::atomic<bool> callback_on_ = true;
  std::atomic<bool> file_on_ = true;

  mutable CLock lock_;  // Guards these two, and the outputs while a message is written.
  Callback callback_;
  std::string file_name_;
};

// The process-wide logger, with timestamps.
CLogger& GetLogger();

// Sets the process-wide logger's outputs for the length of a scope.
class CLogOutputOverride {
 public:
  explicit CLogOutputOverride(CLogger::Outputs outputs) : saved_(GetLogger().GetOutputs()) {
    GetLogger().SetOutputs(outputs);
  }
  CLogOutputOverride(const CLogOutputOverride&) = delete;
  CLogOutputOverride& operator=(const CLogOutputOverride&) = delete;
  ~CLogOutputOverride() { GetLogger().SetOutputs(saved_); }

 private:
  CLogger::Outputs saved_;
};

inline constexpr CLogger::Outputs kLogToFileOnly{.callback = false, .file = true};
