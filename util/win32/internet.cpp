#include "util/win32/internet.h"

#include <array>

#include "platform/win32/system.h"

CInternetException::CInternetException(DWORD error)
    : std::runtime_error(SystemErrorText(error, GetModuleHandleA("wininet.dll"))), error_(error) {}

void CheckInternetCall(bool has_succeeded) {
  if (has_succeeded) return;
  const DWORD error = GetLastError();  // Before a throw allocates, which may change it.
  throw CInternetException(error);
}

CInternetHandle::CInternetHandle(HINTERNET handle) : handle_(handle) {
  CheckInternetCall(handle != nullptr);
}

void CInternetHandle::AppendAllTo(std::string& text) const {
  // Small, since a read that fails loses what it had gathered.
  std::array<char, 1023> piece{};
  DWORD count = 0;
  do {
    CheckInternetCall(InternetReadFile(Get(), piece.data(), piece.size(), &count));
    text.append(piece.data(), count);
  } while (count > 0);
}

std::optional<CUrlParts> ParseUrl(const std::string& url) {
  // A line break would let the address add commands or headers to the request.
  if (url.find_first_of("\r\n") != url.npos) return std::nullopt;

  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  // A length with no buffer asks for a pointer into the address.
  parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) return std::nullopt;

  const auto text = [](const char* start, DWORD length) {
    return start ? std::string(start, length) : std::string();
  };
  const std::string path = text(parts.lpszUrlPath, parts.dwUrlPathLength);
  const std::string extra = text(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  return CUrlParts{.service = parts.nScheme,
                   .server = text(parts.lpszHostName, parts.dwHostNameLength),
                   .object = (path.empty() ? "/" : path) + extra.substr(0, extra.find('#')),
                   .port = parts.nPort};
}
