#include "util/win32/internet_session.h"

#include <atomic>

#include "platform/win32/application.h"
#include "util/logger.h"
#include "util/text.h"

namespace {

constexpr std::string_view kRequestHeaders =
    "Accept: text/*\r\nUser-Agent: Veltrane InternetSessionEx\r\n";
constexpr DWORD kTimeoutMs = 60000;
constexpr DWORD_PTR kContext = 1;

std::atomic<DWORD> g_AccessType = INTERNET_OPEN_TYPE_PRECONFIG;
std::atomic<DWORD> g_RequestFlags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT;

HINTERNET Connect(const CInternetHandle& session, const std::string& server, INTERNET_PORT port,
                  DWORD service) {
  return InternetConnectA(session.Get(), server.c_str(), port, nullptr, nullptr, service, 0,
                          kContext);
}

// A GET request that has been sent, with its connection. Everything throws CInternetException.
class CHttpRequest {
 public:
  CHttpRequest(const CInternetHandle& session, const std::string& server, const std::string& object,
               INTERNET_PORT port)
      : connection_(Connect(session, server, port, INTERNET_SERVICE_HTTP)),
        request_(HttpOpenRequestA(connection_.Get(), "GET", ReplaceAll(object, " ", "%20").c_str(),
                                  nullptr, nullptr, nullptr, g_RequestFlags, kContext)) {
    HttpAddRequestHeadersA(request_.Get(), kRequestHeaders.data(), kRequestHeaders.size(),
                           HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    Send();
  }

  // False when the user gives no password.
  bool SendAgainWithPassword() {
    const DWORD answer = InternetErrorDlg(
        GetDesktopWindow(), request_.Get(), ERROR_INTERNET_INCORRECT_PASSWORD,
        FLAGS_ERROR_UI_FLAGS_GENERATE_DATA | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS, nullptr);
    if (answer != ERROR_INTERNET_FORCE_RETRY) return false;
    Send();
    return true;
  }

  int Status() const {
    DWORD status = 0;
    DWORD size = sizeof status;
    CheckInternetCall(Query(HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, size));
    return static_cast<int>(status);
  }

  bool IsRedirected() const {
    const int status = Status();
    return status == HTTP_STATUS_MOVED || status == HTTP_STATUS_REDIRECT ||
           status == HTTP_STATUS_REDIRECT_METHOD;
  }

  std::optional<std::string> Location() const {
    std::string headers = RawHeaders();
    // From the start of its line, which "Content-Location: " is not.
    if (!SplitAtSubstring("\nLocation: ", headers)) return std::nullopt;
    return headers.substr(0, headers.find_first_of("\r\n"));
  }

  void AppendBodyTo(std::string& text) const { request_.AppendAllTo(text); }

 private:
  void Send() { CheckInternetCall(HttpSendRequestA(request_.Get(), nullptr, 0, nullptr, 0)); }

  bool Query(DWORD what, void* buffer, DWORD& size) const {
    return HttpQueryInfoA(request_.Get(), what, buffer, &size, nullptr);
  }

  std::string RawHeaders() const {
    DWORD size = 0;
    Query(HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, size);  // Fails, and gives the size.
    std::string headers(size, '\0');
    CheckInternetCall(Query(HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), size));
    return headers.substr(0, size);
  }

  CInternetHandle connection_;
  CInternetHandle request_;
};

// A line break would end the request line, header or command that carries the name, and send the
// rest as one of its own.
void RefuseLineBreaks(std::string_view server, std::string_view name) {
  constexpr std::string_view kBreaks = "\r\n";
  if (server.find_first_of(kBreaks) != std::string_view::npos ||
      name.find_first_of(kBreaks) != std::string_view::npos) {
    throw CInternetException(ERROR_INTERNET_INVALID_URL);
  }
}

bool Fail(std::string_view reason) {
  GetLogger().Write(0, reason);
  return false;
}

void LogError(const char* service, const CInternetException& error) {
  GetLogger().Printf(0, "%s: Error (%d) - %s", service, error.Error(), error.what());
}

bool FollowRedirection(const CInternetHandle& session, const std::optional<std::string>& location,
                       std::string& text) {
  if (!location) return Fail("HTTP: URL redirects with no new location.");
  const std::optional<CUrlParts> target = ParseUrl(*location);
  if (!target) return Fail("HTTP: the redirected URL could not be parsed.");
  if (target->service != INTERNET_SCHEME_HTTP) {
    return Fail("HTTP: the redirected URL does not reference a HTTP resource.");
  }
  const CHttpRequest request(session, target->server, target->object, target->port);
  if (request.Status() != HTTP_STATUS_OK) {
    return Fail(FormatText("HTTP: Got URL status code %d", request.Status()));
  }
  request.AppendBodyTo(text);
  return true;
}

const char* CanonicalPrefix(const CUrlParts& url) {
  if (url.service == INTERNET_SCHEME_FTP) return "ftp://";
  return url.port == INTERNET_DEFAULT_HTTPS_PORT ? "https://" : "http://";
}

}  // namespace

CInternetSessionEx::CInternetSessionEx()
    : session_(InternetOpenA(ApplicationName().c_str(), g_AccessType, nullptr, nullptr, 0)) {
  for (const DWORD option :
       {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
        INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT}) {
    DWORD timeout = kTimeoutMs;
    InternetSetOptionA(session_.Get(), option, &timeout, sizeof timeout);
  }
}

char CInternetSessionEx::SetSessionOption(std::string_view option) {
  const char letter = option.empty() ? '\0' : option.front();
  if (letter == 'D') g_AccessType = INTERNET_OPEN_TYPE_PRECONFIG;
  if (letter == 'L') g_AccessType = INTERNET_OPEN_TYPE_DIRECT;
  if (letter == 'F') g_RequestFlags |= INTERNET_FLAG_RELOAD;
  return letter;
}

bool CInternetSessionEx::IsURL(std::string_view text) {
  return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("ftp://");
}

bool CInternetSessionEx::QueryURL(const std::string& url, std::string& text,
                                  std::string* canonical_url) {
  const std::optional<CUrlParts> parts = ParseUrl(url);
  if (!parts) {
    return Fail(FormatText("INTERNET: Invalid URL - %s.  Must start either with http:// or ftp://.",
                           url.c_str()));
  }
  GetLogger().Printf(3, "INTERNET: Query URL - %s", url.c_str());
  const auto& [service, server, object, port] = *parts;
  if (service != INTERNET_SCHEME_HTTP && service != INTERNET_SCHEME_FTP) return false;

  if (canonical_url) *canonical_url = CanonicalPrefix(*parts) + server + object;
  return service == INTERNET_SCHEME_HTTP ? HttpGet(server, object, port, text)
                                         : FtpGet(server, object, port, text);
}

bool CInternetSessionEx::HttpGet(const std::string& server, const std::string& object,
                                 INTERNET_PORT port, std::string& text) try {
  text.clear();
  RefuseLineBreaks(server, object);
  auto request = std::make_unique<CHttpRequest>(session_, server, object, port);
  if (request->Status() == HTTP_STATUS_DENIED && !request->SendAgainWithPassword()) {
    return Fail("HTTP: URL Access denied: Invalid password.");
  }
  if (!request->IsRedirected()) {
    request->AppendBodyTo(text);
    return true;
  }
  const std::optional<std::string> location = request->Location();
  request.reset();
  return FollowRedirection(session_, location, text);
} catch (const CInternetException& error) {
  LogError("HTTP", error);
  return !text.empty();
}

bool CInternetSessionEx::FtpGet(const std::string& server, const std::string& path,
                                INTERNET_PORT port, std::string& text) {
  text.clear();
  RefuseLineBreaks(server, path);
  // FTP names a file by its plain name: a server would take "%20" for three characters.
  const CInternetHandle connection(Connect(session_, server, port, INTERNET_SERVICE_FTP));
  const CInternetHandle file(FtpOpenFileA(connection.Get(), path.c_str(), GENERIC_READ,
                                          FTP_TRANSFER_TYPE_BINARY, kContext));
  try {
    file.AppendAllTo(text);
    return true;
  } catch (const CInternetException& error) {
    LogError("FTP", error);
    return false;
  }
}
