#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "util/win32/timer_window.h"

// A time of a window's own, which passes only when the window lets it: tickers made here tick at
// the moments that it gives, in the order of those moments, and no real clock is read. Ticks due
// at one moment come in the order in which their tickers were started.
class CVirtualClock final : public CTickerClock,
                            public std::enable_shared_from_this<CVirtualClock> {
 public:
  using Time = std::chrono::milliseconds;

  // `wake` is called whenever a ticker starts, so that the owner looks again at what is due.
  explicit CVirtualClock(std::function<void()> wake) : wake_(std::move(wake)) {}

  std::unique_ptr<CTicker> MakeTicker(std::function<void()> on_tick) override;

  Time Now() const { return now_; }

  // How many ticks have come, of any ticker.
  int Ticks() const { return ticks_; }

  // Never back.
  void AdvanceTo(Time time) { now_ = std::max(now_, time); }

  // When the earliest tick is due, if any ticker runs.
  std::optional<Time> NextTick() const;

  // Calls the ticker whose tick is the earliest, once its next tick has been set: it may come again
  // inside its own call.
  void TickNext();

  // Makes every ticker that runs due now, before anything else that is due.
  void DueAllNow();
  bool HasTickDueFirst() const;

 private:
  class CVirtualTicker;
  struct CTimer {
    std::function<void()> on_tick;
    std::optional<Time> due;
    Time interval{0};
    uint64_t started = 0;   // The order in which ticks of one moment come.
    bool is_first = false;  // Made due now, before all else.
  };

  void Tick(uint64_t id);

  std::function<void()> wake_;
  Time now_{0};
  uint64_t last_id_ = 0;
  uint64_t last_start_ = 0;
  int ticks_ = 0;
  std::map<uint64_t, CTimer> timers_;  // By id.
};
