#include "util/stopwatch.h"

#include "util/logger.h"

void CStopwatch::LogElapsed(int level, const std::string& label, int minimum_seconds) const {
  const auto seconds = static_cast<int>(CurrentTime() - start_);
  if (seconds < minimum_seconds) return;
  GetLogger().Printf(level, "%s total %d seconds", label.c_str(), seconds);
}
