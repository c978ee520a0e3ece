#include "util/win32/internet_session.h"

#include <cstdlib>

#include "tests/support/dialog_driver.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

// with_servers.py starts this program, and says what each path answers.

namespace {

std::string Server(const char* variable) {
  const char* const server = std::getenv(variable);
  REQUIRE(server);
  return server;
}

std::string Http(const std::string& path) { return "http://" + Server("HTTP_SERVER") + path; }
std::string Ftp(const std::string& path) { return "ftp://" + Server("FTP_SERVER") + path; }

// Nothing when the query fails.
std::optional<std::string> Fetch(const std::string& url) {
  std::string text = "stale";
  return CInternetSessionEx().QueryURL(url, text) ? std::optional(text) : std::nullopt;
}

bool Holds(const std::optional<std::string>& text, const char* piece) {
  return text && text->find(piece) != std::string::npos;
}

int g_ReadsUntilError = 0;
CStringList g_RequestedObjects;

}  // namespace

// Wine takes a broken connection for the end of the file. So the linker sends the session's reads
// through here, where one can be made to fail.
extern "C" {
extern decltype(&InternetReadFile) __real___imp_InternetReadFile;
decltype(&InternetReadFile) __wrap___imp_InternetReadFile = [](HINTERNET file, void* buffer,
                                                               DWORD size, DWORD* count) -> BOOL {
  if (--g_ReadsUntilError != 0) return __real___imp_InternetReadFile(file, buffer, size, count);
  SetLastError(ERROR_INTERNET_CONNECTION_RESET);
  return FALSE;
};

// Wine escapes the blanks of a request's object itself, so the server cannot tell whether the
// session did. These are the objects as the session asks for them.
extern decltype(&HttpOpenRequestA) __real___imp_HttpOpenRequestA;
decltype(&HttpOpenRequestA) __wrap___imp_HttpOpenRequestA =
    [](HINTERNET connection, const char* verb, const char* object, const char* version,
       const char* referrer, const char** accept_types, DWORD flags, DWORD_PTR context) {
      g_RequestedObjects.emplace_back(object);
      return __real___imp_HttpOpenRequestA(connection, verb, object, version, referrer,
                                           accept_types, flags, context);
    };
}

TEST_CASE("Only three lower-case schemes make an address") {
  for (const char* url : {"http://x", "https://x", "ftp://x"}) {
    CHECK(CInternetSessionEx::IsURL(url));
  }
  for (const char* text : {"HTTP://x", "file://x", ""}) {
    CHECK_FALSE(CInternetSessionEx::IsURL(text));
  }
}

TEST_CASE("A request carries the session's headers, and skips the cache once told to") {
  const std::optional<std::string> request = Fetch(Http("/echo?a=1#top"));
  CHECK(Holds(request, "GET /echo?a=1 HTTP/1.1\n"));
  CHECK(Holds(request, "Accept: text/*\n"));
  CHECK(Holds(request, "User-Agent: Veltrane InternetSessionEx\n"));

  CHECK(CInternetSessionEx::SetSessionOption("") == '\0');
  CHECK(CInternetSessionEx::SetSessionOption("Local") == 'L');
  CHECK(CInternetSessionEx::SetSessionOption("Fresh") == 'F');
  CHECK(Fetch(Http("/echo?a=1")) == request);
}

TEST_CASE("Any page's body is returned, also after one redirection") {
  const std::string page = JoinStrings(CStringList(1000, "line\r\n"));
  CHECK(Fetch(Http("/page")) == page);
  CHECK(Fetch(Http("")) == "not found");
  CHECK(Fetch(Http("/500")) == "status page");
  CHECK(Fetch(Http("/307?" + Http("/page"))) == "status page");
  for (const std::string status : {"/301?", "/302?", "/303?"}) {
    CHECK(Fetch(Http(status + Http("/page"))) == page);
  }
}

TEST_CASE("A failed query logs why") {
  const struct {
    std::string url;
    std::string reason;
  } cases[] = {
      {"nonsense", "INTERNET: Invalid URL - nonsense.  Must start either with http:// or ftp://."},
      {Ftp("/a\r\nDELE b"), "INTERNET: Invalid URL - "},
      {"https://" + Server("HTTP_SERVER"), "INTERNET: Query URL - https://"},
      {"http://" + Server("DEAD_SERVER"), "HTTP: Error (12029) - "},
      {Http("/302"), "HTTP: URL redirects with no new location."},
      {Http("/302?/page"), "HTTP: the redirected URL could not be parsed."},
      {Http("/302?https://127.0.0.1/"),
       "HTTP: the redirected URL does not reference a HTTP resource."},
      {Http("/302?" + Http("/missing")), "HTTP: Got URL status code 404"},
      {Http("/302?" + Http("/secret")), "HTTP: Got URL status code 401"},
      {Http("/302?" + Http("/301?" + Http("/page"))), "HTTP: Got URL status code 301"},
  };
  for (const auto& [url, reason] : cases) {
    INFO(url);
    const CLogCapture log(3);
    CHECK(Fetch(url) == std::nullopt);
    CHECK(log.HasLineWith(reason));
  }
}

TEST_CASE("The canonical address has no port, and is left alone for another service") {
  CInternetSessionEx session;
  std::string text;
  std::string canonical;
  session.QueryURL(Http("/page?a"), text, &canonical);
  CHECK(canonical == "http://127.0.0.1/page?a");
  session.QueryURL(Ftp("/a file.txt"), text, &canonical);
  session.QueryURL("https://127.0.0.1/", text, &canonical);
  CHECK(canonical == "ftp://127.0.0.1/a file.txt");
  session.QueryURL("http://127.0.0.1:443/a", text, &canonical);
  CHECK(canonical == "https://127.0.0.1/a");
}

TEST_CASE("A protected page needs the password from the system's dialog") {
  constexpr char kCaption[] = "Authentication Required";
  const CLogCapture log;
  std::optional<std::string> text;
  const auto fetch = [&] { text = Fetch(Http("/secret")); };

  DriveDialogs(fetch, [&](CUser& user) { user.Await(kCaption).Click(IDCANCEL); });
  CHECK(text == std::nullopt);
  CHECK(log.HasLineWith("HTTP: URL Access denied: Invalid password."));

  DriveDialogs(fetch, [&](CUser& user) {
    const CShownDialog dialog = user.Await(kCaption);
    const HWND name = FindWindowExA(dialog.Handle(), nullptr, "Edit", nullptr);
    const HWND password = FindWindowExA(dialog.Handle(), name, "Edit", nullptr);
    dialog.Type(GetDlgCtrlID(name), "ann").Type(GetDlgCtrlID(password), "sesame").Click(IDOK);
  });
  CHECK(text == "treasure");
}

TEST_CASE("An FTP file comes byte for byte, and one that cannot be opened throws") {
  CHECK(Fetch(Ftp("/a file.txt")) == "one\ntwo\r\n");
  CHECK_THROWS_AS(Fetch(Ftp("/missing.txt")), CInternetException);
  CHECK_THROWS_AS(Fetch("ftp://" + Server("DEAD_SERVER")), CInternetException);
}

TEST_CASE("A blank in a path goes to an HTTP server as %20, and to an FTP server as it is") {
  g_RequestedObjects.clear();
  CHECK(Holds(Fetch(Http("/echo?a b")), "GET /echo?a%20b HTTP/1.1\n"));
  CHECK(g_RequestedObjects == CStringList{"/echo?a%20b"});
  CHECK(Fetch(Ftp("/a file.txt")) == "one\ntwo\r\n");
}

TEST_CASE("A server or path with a line break is refused before anything is sent") {
  const CUrlParts http = *ParseUrl(Http("/"));
  const CUrlParts ftp = *ParseUrl(Ftp("/"));
  CInternetSessionEx session;
  std::string text;
  const CLogCapture log;
  CHECK_FALSE(session.HttpGet(http.server, "/echo HTTP/1.0\r\nX-Sent: yes\r\n", http.port, text));
  CHECK(log.HasLineWith("HTTP: Error (12005) - "));
  CHECK_FALSE(session.HttpGet(http.server + "\r\nX-Sent: yes", "/echo", http.port, text));
  // The server would take the first line for the file's name, and the next for a command.
  CHECK_THROWS_AS(session.FtpGet(ftp.server, "/a file.txt\r\nHELP", ftp.port, text),
                  CInternetException);
  CHECK_THROWS_AS(session.FtpGet(ftp.server + "\n", "/a file.txt", ftp.port, text),
                  CInternetException);
}

TEST_CASE("An error while reading keeps the text, and fails HTTP only when there is none") {
  CHECK(Fetch(Http("/broken")) == "half");

  const CLogCapture log;
  CInternetSessionEx session;
  std::string text;
  g_ReadsUntilError = 1;
  CHECK_FALSE(session.QueryURL(Http("/page"), text));
  CHECK(log.HasLineWith("HTTP: Error (12031) - "));

  g_ReadsUntilError = 2;
  CHECK(session.QueryURL(Http("/page"), text));
  CHECK(text.size() == 1023);

  g_ReadsUntilError = 2;
  CHECK_FALSE(session.QueryURL(Ftp("/a file.txt"), text));
  CHECK(text == "one\ntwo\r\n");
  CHECK(log.HasLineWith("FTP: Error (12031) - "));
}
