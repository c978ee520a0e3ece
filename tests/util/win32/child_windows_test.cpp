#include "util/win32/child_windows.h"

#include "platform/win32/handle.h"
#include "tests/support/test.h"

namespace {

HWND AddWindow(HWND parent) {
  return CreateWindowA("STATIC", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 9, 9, parent, nullptr,
                       nullptr, nullptr);
}

}  // namespace

TEST_CASE("Child windows are collected in order, and enabled but for the exceptions") {
  const CWindowHandle top(AddWindow(nullptr));
  const HWND first = AddWindow(top.get());
  const HWND second = AddWindow(top.get());
  const HWND grandchild = AddWindow(first);
  CHECK(CollectChildWindows(top.get()) == std::vector{first, second});
  CHECK(CollectDescendantWindows(top.get()) == std::vector{first, grandchild, second});

  for (const bool enable : {false, true}) {
    EnableChildren(top.get(), enable, {second});
    CHECK(IsWindowEnabled(first) == enable);
    CHECK(IsWindowEnabled(second) != enable);
    CHECK(IsWindowEnabled(grandchild));
  }
}
