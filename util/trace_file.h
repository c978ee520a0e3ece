#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/local_time.h"

// Appends to a file that is opened for each output. It never reports a failure.
class CTraceFile {
 public:
  // With timestamps, carriage returns are dropped and the current time follows each line feed.
  CTraceFile(std::string path, bool timestamps) : path_(std::move(path)), timestamps_(timestamps) {}

  void SetEnabled(bool enabled) { enabled_ = enabled; }

  CTraceFile& operator<<(std::string_view text);
  CTraceFile& operator<<(char c) { return *this << std::string_view(&c, 1); }
  CTraceFile& operator<<(int number) { return *this << std::to_string(number); }
  CTraceFile& operator<<(TimeValue time);

 private:
  std::string path_;
  bool timestamps_;
  bool enabled_ = true;
};
