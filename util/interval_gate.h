#pragma once

#include "platform/local_time.h"

// Opens at most once per interval; the first time at once.
class CIntervalGate {
 public:
  explicit CIntervalGate(int64_t interval_seconds) : interval_seconds_(interval_seconds) {}

  void SetEnabled(bool enabled) { enabled_ = enabled; }

  bool Open(TimeValue now = CurrentTime()) {
    if (!enabled_ || now - last_opening_ < interval_seconds_) return false;
    last_opening_ = now;
    return true;
  }

 private:
  TimeValue last_opening_ = 0;
  int64_t interval_seconds_;
  bool enabled_ = true;
};
