#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "platform/win32/handle.h"

// Two ways to act while the code under test is busy.

// Runs the task on a thread of its own, and waits for it at the end of the scope. Only one thread
// at a time may make assertions.
class COtherThread {
 public:
  explicit COtherThread(std::function<void()> task)
      : task_(std::move(task)), thread_(CreateThread(nullptr, 0, Main, this, 0, nullptr)) {}
  COtherThread(const COtherThread&) = delete;
  COtherThread& operator=(const COtherThread&) = delete;
  ~COtherThread() { WaitForSingleObject(thread_.get(), INFINITE); }

 private:
  static DWORD WINAPI Main(void* self) {
    static_cast<COtherThread*>(self)->task_();
    return 0;
  }

  std::function<void()> task_;
  CKernelHandle thread_;
};

// Runs the task once on this thread, from whichever message loop is idle when the condition holds.
// One may live at a time.
class CWhenIdle {
 public:
  CWhenIdle(std::function<bool()> condition, std::function<void()> task)
      : condition_(std::move(condition)), task_(std::move(task)) {
    current_ = this;
  }
  CWhenIdle(const CWhenIdle&) = delete;
  CWhenIdle& operator=(const CWhenIdle&) = delete;
  ~CWhenIdle() { KillTimer(nullptr, timer_); }

  bool HasRun() const { return !task_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!current_->HasRun() && current_->condition_()) std::exchange(current_->task_, nullptr)();
  }

  static inline CWhenIdle* current_ = nullptr;
  std::function<bool()> condition_;
  std::function<void()> task_;
  const UINT_PTR timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
};
