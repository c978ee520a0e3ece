#include "tests/browser/virtual_clock.h"

#include <algorithm>
#include <utility>
#include <vector>

class CVirtualClock::CVirtualTicker final : public CTicker {
 public:
  CVirtualTicker(std::weak_ptr<CVirtualClock> clock, uint64_t id)
      : clock_(std::move(clock)), id_(id) {}
  ~CVirtualTicker() override {
    if (const auto clock = clock_.lock()) clock->timers_.erase(id_);
  }
  CVirtualTicker(const CVirtualTicker&) = delete;
  CVirtualTicker& operator=(const CVirtualTicker&) = delete;

  // An interval of 0 ticks as soon as the clock is let run, as the system's timers do.
  UINT_PTR Restart(UINT interval_ms) override {
    const auto clock = clock_.lock();
    if (!clock) return 0;
    CTimer& timer = clock->timers_.at(id_);
    timer.interval = Time(interval_ms);
    timer.due = clock->now_ + timer.interval;
    timer.started = ++clock->last_start_;
    timer.is_first = false;
    if (clock->wake_) clock->wake_();
    return static_cast<UINT_PTR>(id_);
  }

  void Stop() override {
    if (const auto clock = clock_.lock()) {
      CTimer& timer = clock->timers_.at(id_);
      timer.due.reset();
      timer.is_first = false;
    }
  }

 private:
  std::weak_ptr<CVirtualClock> clock_;
  uint64_t id_;
};

std::unique_ptr<CTicker> CVirtualClock::MakeTicker(std::function<void()> on_tick) {
  const uint64_t id = ++last_id_;
  timers_[id].on_tick = std::move(on_tick);
  return std::make_unique<CVirtualTicker>(weak_from_this(), id);
}

std::optional<CVirtualClock::Time> CVirtualClock::NextTick() const {
  std::optional<Time> next;
  for (const auto& [id, timer] : timers_) {
    if (timer.due && (!next || *timer.due < *next)) next = timer.due;
  }
  return next;
}

void CVirtualClock::TickNext() {
  const auto earliest = std::ranges::min_element(timers_, [](const auto& a, const auto& b) {
    const CTimer& x = a.second;
    const CTimer& y = b.second;
    if (x.due.has_value() != y.due.has_value()) return x.due.has_value();
    if (x.is_first != y.is_first) return x.is_first;
    return x.due != y.due ? x.due < y.due : x.started < y.started;
  });
  if (earliest == timers_.end() || !earliest->second.due) return;
  AdvanceTo(*earliest->second.due);
  Tick(earliest->first);
}

void CVirtualClock::DueAllNow() {
  for (auto& [id, timer] : timers_) {
    if (!timer.due) continue;
    timer.due = now_;
    timer.is_first = true;
  }
  if (wake_) wake_();
}

bool CVirtualClock::HasTickDueFirst() const {
  return std::ranges::any_of(timers_, [](const auto& timer) { return timer.second.is_first; });
}

// The callback is copied: the ticker may go inside it.
void CVirtualClock::Tick(uint64_t id) {
  CTimer& timer = timers_.at(id);
  timer.due = now_ + std::max(timer.interval, Time(1));
  timer.is_first = false;
  ++ticks_;
  const std::function<void()> on_tick = timer.on_tick;
  if (on_tick) on_tick();
}
