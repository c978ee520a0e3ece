#pragma once

#include <windows.h>

#include <exdisp.h>

#include <optional>

#include "platform/win32/com_ptr.h"

// Hears, while it lives, whether a browser's window quits, for those that hold the browser across a
// dialog and hear none of its events otherwise. Make it on the browser's thread; it hears the quit
// while that thread dispatches messages. A browser that takes no listener counts as open.
class CQuitWatch {
 public:
  explicit CQuitWatch(IWebBrowser2* browser);
  CQuitWatch(const CQuitWatch&) = delete;
  CQuitWatch& operator=(const CQuitWatch&) = delete;
  ~CQuitWatch();

  bool HasQuit() const;

 private:
  class CListener;

  ComPtr<IConnectionPoint> events_;
  ComPtr<CListener> listener_;
  std::optional<DWORD> cookie_;
};
