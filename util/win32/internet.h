#pragma once

#include <windows.h>

#include <wininet.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// Our thin layer over WinINet.

class CInternetException : public std::runtime_error {
 public:
  // Its text is the system's.
  explicit CInternetException(DWORD error);

  int Error() const { return static_cast<int>(error_); }

 private:
  DWORD error_;
};

// Throws the thread's last error when a WinINet call has failed.
void CheckInternetCall(bool has_succeeded);

// Owns a session, a connection, a request or a file.
class CInternetHandle {
 public:
  // Takes what a WinINet call has just returned, and throws CInternetException for null.
  explicit CInternetHandle(HINTERNET handle);

  HINTERNET Get() const { return handle_.get(); }

  // Throws CInternetException, and the text then ends with what came before the error.
  void AppendAllTo(std::string& text) const;

 private:
  struct Closer {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
  };

  std::unique_ptr<void, Closer> handle_;
};

struct CUrlParts {
  INTERNET_SCHEME service;
  std::string server;
  std::string object;  // The path and the query.
  INTERNET_PORT port;
};

// Nothing for a text that is no address, or that holds a line break.
std::optional<CUrlParts> ParseUrl(const std::string& url);
