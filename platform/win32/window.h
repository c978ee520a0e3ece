#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct CMessage {
  UINT id = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

struct CWindowOptions {
  const char* class_name = nullptr;  // Null for a plain window that does nothing of its own.
  DWORD style = 0;
  std::optional<RECT> bounds = {};  // The system chooses when there are none.
  HWND parent = nullptr;
  int id = 0;  // Of a child window.
};

// Owns a window of any class, and sees its messages before the class does. It is used on the
// window's thread only. The window may also go first, as with its parent; the handle is null then.
class CWindow {
 public:
  CWindow() = default;
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;
  virtual ~CWindow() { Destroy(); }

  // Replaces the present window. Neither passes its own messages to OnMessage.
  bool Create(const CWindowOptions& options);
  void Destroy();

  HWND Handle() const { return handle_; }

  LRESULT Send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return handle_ ? SendMessageA(handle_, message, wparam, lparam) : 0;
  }

 protected:
  // Nothing leaves the message to the window's class. An exception ends its handling with 0.
  virtual std::optional<LRESULT> OnMessage(const CMessage&) { return std::nullopt; }

  // What the window's class does with the message, for a handler that acts after it.
  LRESULT HandleByDefault(const CMessage& message) const;

  // Takes over a window that the system has made.
  bool Attach(HWND window);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) noexcept;
  HWND Detach();

  HWND handle_ = nullptr;
  WNDPROC class_procedure_ = nullptr;
};

// The caption of a window, or the content of a control.
std::string WindowText(HWND window);
std::wstring WideWindowText(HWND window);
