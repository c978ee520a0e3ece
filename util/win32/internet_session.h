#pragma once

#include <string>
#include <string_view>

#include "util/win32/internet.h"

// Fetches the text behind an http or ftp address in one blocking call, and logs what goes wrong.
// One thread uses a session at a time.
class CInternetSessionEx {
 public:
  // Throws CInternetException.
  CInternetSessionEx();

  // By the first character, which is returned, and for the whole process: 'D' gives later sessions
  // the system's preconfigured access, 'L' direct access; 'F' makes later requests skip the cache.
  static char SetSessionOption(std::string_view option);

  // Whether it begins with "http://", "https://" or "ftp://".
  static bool IsURL(std::string_view text);

  // HttpGet or FtpGet; false for any other service, https included. For these two services the
  // canonical address is the address without its port.
  bool QueryURL(const std::string& url, std::string& text, std::string* canonical_url = nullptr);

  // Asks the user for a password when the server wants one, and follows one redirection. True also
  // for an error page, and for a body that broke off after some text. Blanks in the object are
  // sent as "%20"; a server or object that holds CR or LF is refused.
  bool HttpGet(const std::string& server, const std::string& object, INTERNET_PORT port,
               std::string& text);

  // Anonymous; the path is the file's name as it stands. Throws CInternetException when the server
  // or the file cannot be opened, or when either name holds CR or LF. After an error while reading,
  // the result is false and the text so far stays.
  bool FtpGet(const std::string& server, const std::string& path, INTERNET_PORT port,
              std::string& text);

 private:
  CInternetHandle session_;
};
