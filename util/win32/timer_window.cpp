#include "util/win32/timer_window.h"

#include <atomic>
#include <utility>

namespace {

constexpr CWindowOptions kHiddenFrame{.style = WS_OVERLAPPEDWINDOW};

// The id of the running wait's timer, or 0.
std::atomic<UINT_PTR> g_RunningWait = 0;

UINT_PTR TimerIdOf(HWND window) { return reinterpret_cast<UINT_PTR>(window); }

UINT_PTR StartTimer(HWND window, UINT milliseconds) {
  // Without a window, the system would set a timer of the thread.
  return window ? SetTimer(window, TimerIdOf(window), milliseconds, nullptr) : 0;
}

// Leaves the wait of any other window running.
void EndWaitOf(HWND window) {
  UINT_PTR id = TimerIdOf(window);
  g_RunningWait.compare_exchange_strong(id, 0);
}

std::optional<MSG> TakeMessage(HWND window, HWND other_window) {
  MSG message;
  if (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) return message;
  if (PeekMessageA(&message, other_window, 0, 0, PM_REMOVE)) return message;
  return std::nullopt;
}

// Brief, since a message that came between the two looks at the queue does not end it.
void Idle() { MsgWaitForMultipleObjects(0, nullptr, FALSE, USER_TIMER_MINIMUM, QS_ALLINPUT); }

void HandleMessagesUntil(const bool& is_done, HWND window, HWND other_window) {
  std::optional<int> exit_code;
  while (!is_done && IsWindow(window)) {
    const std::optional<MSG> message = TakeMessage(window, other_window);
    if (!message) {
      Idle();
    } else if (message->message == WM_QUIT) {
      exit_code = static_cast<int>(message->wParam);
    } else {
      TranslateMessage(&*message);
      DispatchMessageA(&*message);
    }
  }
  if (exit_code) PostQuitMessage(*exit_code);  // It was meant for the thread's own loop.
}

}  // namespace

CTimerWnd::CTimerWnd(UINT interval_ms) {
  Create(kHiddenFrame);
  Restart(interval_ms);
}

UINT_PTR CTimerWnd::Restart(UINT interval_ms) {
  Stop();
  return timer_id_ = StartTimer(Handle(), interval_ms);
}

std::optional<LRESULT> CTimerWnd::OnMessage(const CMessage& message) {
  if (message.id != WM_TIMER) return std::nullopt;
  OnTick();
  return 0;
}

void CTimerWnd::Stop() {
  if (timer_id_ != 0 && Handle()) KillTimer(Handle(), std::exchange(timer_id_, 0));
}

void CCallbackTimerWnd::OnTick() {
  if (user_data_ && callback_) callback_(user_data_, *this);
}

CWaitWnd::CWaitWnd(HWND other_window) : other_window_(other_window) { Create(kHiddenFrame); }

CWaitWnd::~CWaitWnd() { EndWaitOf(Handle()); }

int CWaitWnd::Wait(UINT milliseconds) {
  const HWND window = Handle();
  UINT_PTR running = 0;
  if (!g_RunningWait.compare_exchange_strong(running, TimerIdOf(window))) {
    return static_cast<int>(running);
  }
  const std::shared_ptr<bool> is_done = is_done_;
  *is_done = false;
  if (StartTimer(window, milliseconds)) HandleMessagesUntil(*is_done, window, other_window_);
  EndWaitOf(window);
  return *is_done ? 1 : 0;
}

std::optional<LRESULT> CWaitWnd::OnMessage(const CMessage& message) {
  if (message.id != WM_TIMER) return std::nullopt;
  *is_done_ = true;
  EndWaitOf(Handle());
  KillTimer(Handle(), message.wparam);
  return 0;
}
