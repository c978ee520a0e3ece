#include "util/logger.h"

#include <utility>

#include "platform/ignore_exceptions.h"
#include "util/date_text.h"
#include "util/text_file.h"

void CLogger::Write(int level, std::string_view text) noexcept {
  if (!Wants(level)) return;
  IgnoreExceptions([&] {
    const CStringList lines = SplitTokens(text, "\n\r");
    const std::lock_guard hold(lock_);
    IgnoreExceptions([&] { WriteToCallback(lines); });
    WriteToFile(text, lines);
  });
}

void CLogger::Printf(int level, const char* format, ...) noexcept {
  if (!Wants(level)) return;
  va_list arguments;
  va_start(arguments, format);
  IgnoreExceptions([&] { Write(level, FormatTextV(format, arguments)); });
  va_end(arguments);
}

void CLogger::SetOutputs(Outputs outputs) {
  callback_on_ = outputs.callback;
  file_on_ = outputs.file;
}

std::string CLogger::FileName() const {
  const std::lock_guard hold(lock_);
  return file_name_;
}

void CLogger::SetFileName(std::string path) {
  const std::lock_guard hold(lock_);
  file_name_ = std::move(path);
}

void CLogger::SetCallback(Callback callback) {
  const std::lock_guard hold(lock_);
  callback_ = std::move(callback);
}

bool CLogger::IsHeard() const {
  const std::lock_guard hold(lock_);
  return (callback_on_ && callback_) || (file_on_ && !file_name_.empty());
}

void CLogger::WriteToCallback(const CStringList& lines) const {
  if (!callback_on_ || !callback_) return;
  for (const std::string& line : lines) callback_(line);
}

void CLogger::WriteToFile(std::string_view text, const CStringList& lines) const {
  if (!file_on_ || file_name_.empty()) return;
  std::string stamped;
  if (timestamps_) {
    const std::string timestamp = LogTimestamp(CurrentTime());
    for (const std::string& line : lines) stamped.append(timestamp).append(line).append("\n");
  }
  AppendTextFile(file_name_, timestamps_ ? stamped : text);
}

CLogger& GetLogger() {
  static CLogger logger(/*timestamps=*/true);
  return logger;
}
