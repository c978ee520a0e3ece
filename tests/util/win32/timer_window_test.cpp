#include "util/win32/timer_window.h"

#include <functional>

#include "tests/support/test.h"

namespace {

constexpr UINT kOneHour = 3600000;

void CountTick(void* ticks, CCallbackTimerWnd&) { ++*static_cast<int*>(ticks); }

// Runs an action from the first message loop that takes this window's messages.
class CPostedAction : public CWindow {
 public:
  explicit CPostedAction(std::function<void()> action) : action_(std::move(action)) {
    Create({});
    PostMessageA(Handle(), WM_APP, 0, 0);
  }

 private:
  std::optional<LRESULT> OnMessage(const CMessage& message) override {
    if (message.id == WM_APP) action_();
    return std::nullopt;
  }

  std::function<void()> action_;
};

}  // namespace

TEST_CASE("A timer window ticks until it is restarted or destroyed") {
  int ticks = 0;
  CWaitWnd wait;
  const CCallbackTimerWnd without_data(1, nullptr, CountTick);
  const CCallbackTimerWnd without_callback(1, &ticks, nullptr);
  {
    CCallbackTimerWnd timer(1, &ticks, CountTick);
    CHECK_FALSE(IsWindowVisible(timer.Handle()));
    while (ticks < 3) REQUIRE(wait.Wait(20) == 1);

    CHECK(timer.Restart(kOneHour) == reinterpret_cast<UINT_PTR>(timer.Handle()));
    ticks = 0;
    wait.Wait(50);
    timer.Restart(1);
  }
  wait.Wait(50);
  CHECK(ticks == 0);
}

TEST_CASE("A nested wait returns the running timer's id at once") {
  CWaitWnd outer;
  INT_PTR nested_result = 0;
  const CPostedAction action([&] { nested_result = CWaitWnd().Wait(kOneHour); });
  while (nested_result == 0) REQUIRE(outer.Wait(20) == 1);
  CHECK(nested_result == reinterpret_cast<INT_PTR>(outer.Handle()));
}

TEST_CASE("A wait with another window leaves the thread's other messages in the queue") {
  bool has_run = false;
  const CPostedAction action([&] { has_run = true; });
  const CWaitWnd bystander;
  CWaitWnd(bystander.Handle()).Wait(20);
  CHECK_FALSE(has_run);
  while (!has_run) CWaitWnd(action.Handle()).Wait(20);
}

TEST_CASE("A wait ends when its window goes or has no timer, and later waits run") {
  auto wait = std::make_unique<CWaitWnd>();
  std::function<void()> end_it;
  SUBCASE("the object is destroyed") {
    end_it = [&] { wait.reset(); };
  }
  SUBCASE("the window is closed") {
    end_it = [&] { wait->Send(WM_CLOSE); };
  }
  const CPostedAction action(end_it);
  CHECK(wait->Wait(kOneHour) == 0);
  if (wait) CHECK(wait->Wait(kOneHour) == 0);
  CHECK(CWaitWnd().Wait(1) == 1);
}

TEST_CASE("A wait passes the request to quit on") {
  PostQuitMessage(7);
  CHECK(CWaitWnd().Wait(20) == 1);
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) continue;
  CHECK(message.message == WM_QUIT);
  CHECK(message.wParam == 7);
}
