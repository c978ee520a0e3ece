#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/window.h"

// The program or library that this code is linked into, and that holds its resources.
HINSTANCE ModuleInstance();
std::string ModulePath();

// The module's file name without its extension.
std::string ApplicationName();

// Empty when the module has no such string.
std::string LoadResourceString(UINT id);

// The application profile is an INI file in the Windows folder, named after the application.
// A missing value reads as empty.
std::string ReadApplicationProfile(const std::string& section, const std::string& key);
bool WriteApplicationProfile(const std::string& section, const std::string& key,
                             const std::string& value);

// The module's one application object. The thread that builds it is the main thread.
class CApplication {
 public:
  CApplication();
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;
  virtual ~CApplication();

  // Null while the module has none.
  static CApplication* Current();

  // The module's entry point calls these. A library whose InitInstance is false fails to load;
  // ExitInstance gives a program's exit code.
  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }

  // Gets the commands that a dialog has no use for.
  virtual void OnCommand(int /*id*/) {}

  // Opens the help file that bears the module's name and lies beside it.
  void ShowHelp() const;

  bool IsOnMainThread() const { return GetCurrentThreadId() == main_thread_; }

  // Only for the main thread. The window is borrowed, and null while there is none.
  HWND MainWindow() const { return main_window_ ? main_window_->Handle() : nullptr; }
  void SetMainWindow(const CWindow* window) { main_window_ = window; }

 private:
  const DWORD main_thread_ = GetCurrentThreadId();
  const CWindow* main_window_ = nullptr;
};

// Who owns a dialog or message box that names no owner: the calling thread's active window, else
// its main window, else nobody.
HWND DefaultOwnerWindow();
