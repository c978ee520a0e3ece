#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

struct CKernelHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Owns a process, a thread, an event or the like. Null means none: never give it
// INVALID_HANDLE_VALUE.
using CKernelHandle = std::unique_ptr<void, CKernelHandleCloser>;

struct CKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};

// Owns an open registry key.
using CKeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, CKeyCloser>;

struct CWindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};

// Owns a window whose messages are of no interest; CWindow is for the others. It must go before
// the window's parent does, and on the window's thread.
using CWindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, CWindowDestroyer>;
