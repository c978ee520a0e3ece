#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/win32/window.h"

// Something that ticks at an interval until it is stopped or goes.
class CTicker {
 public:
  virtual ~CTicker() = default;

  // From now on, at this interval. Returns the timer's id, or 0 when it cannot be set.
  virtual UINT_PTR Restart(UINT interval_ms) = 0;

  // Until the next Restart. A tick already queued may still come.
  virtual void Stop() = 0;
};

// Where tickers come from, when they are not the system's timers: a clock that a test owns, which
// decides when each tick comes. `on_tick` is called on the clock's thread, and may stop or restart
// its own ticker, or make the clock run on meanwhile. The ticker may outlive the clock; it then
// never ticks again.
class CTickerClock {
 public:
  virtual ~CTickerClock() = default;

  // Stopped until its first Restart.
  virtual std::unique_ptr<CTicker> MakeTicker(std::function<void()> on_tick) = 0;
};

// A hidden window that ticks for as long as it lives, whenever its thread handles messages.
class CTimerWnd : public CWindow, public CTicker {
 public:
  explicit CTimerWnd(UINT interval_ms);
  ~CTimerWnd() override { Stop(); }

  UINT_PTR Restart(UINT interval_ms) override;
  void Stop() override;

 protected:
  virtual void OnTick() = 0;

 private:
  std::optional<LRESULT> OnMessage(const CMessage& message) override;

  UINT_PTR timer_id_ = 0;
};

// Calls back on every tick, unless the callback or its data is null.
class CCallbackTimerWnd : public CTimerWnd {
 public:
  using Callback = void (*)(void* user_data, CCallbackTimerWnd& window);

  CCallbackTimerWnd(UINT interval_ms, void* user_data, Callback callback)
      : CTimerWnd(interval_ms), user_data_(user_data), callback_(callback) {}

 private:
  void OnTick() override;

  void* user_data_;
  Callback callback_;
};

// A hidden window for letting time pass while messages are handled: its own and those of the other
// window, or all of the thread's when there is no other window.
class CWaitWnd : public CWindow {
 public:
  explicit CWaitWnd(HWND other_window = nullptr);
  ~CWaitWnd() override;

  // 1 once the time has passed; 0 when the timer cannot be set or the window goes meanwhile. One
  // wait runs at a time in the process: another returns at once, with the running timer's id.
  int Wait(UINT milliseconds);

 private:
  std::optional<LRESULT> OnMessage(const CMessage& message) override;

  const HWND other_window_;
  // Shared with a running wait, since a message that it handles may destroy this object.
  const std::shared_ptr<bool> is_done_ = std::make_shared<bool>(false);
};
