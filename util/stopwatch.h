#pragma once

#include <string>

#include "platform/local_time.h"

// Counts whole seconds from its construction or its last Start.
class CStopwatch {
 public:
  void Start(TimeValue now = CurrentTime()) { start_ = now; }

  // Logs "<label> total <n> seconds" when at least `minimum_seconds` have passed.
  void LogElapsed(int level, const std::string& label, int minimum_seconds) const;

 private:
  TimeValue start_ = CurrentTime();
};
