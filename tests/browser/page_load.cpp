#include "tests/browser/page_load.h"

#include <shlwapi.h>

#include <string_view>
#include <utility>

#include "tests/browser/html/encoding.h"
#include "util/lists.h"
#include "util/text.h"

namespace {

// Pages that frame each other under ever new addresses must come to an end.
constexpr size_t kDeepestFrame = 16;
constexpr int kMostFrames = 500;

constexpr char kBlankUrl[] = "about:blank";
constexpr char kErrorPage[] = "<title>Cannot find server</title>The page cannot be displayed";
constexpr int kLeastErrorStatus = 400;
constexpr std::string_view kLateMark = "<!-- late -->";

bool HasText(const CWebPage& page) {
  return page.html.find_first_not_of(" \t\r\n") != std::string::npos;
}

// As the browser names its own pages: a resource of its library, with the failed address after it.
std::string ErrorPageAddress(const std::string& url, int status) {
  const std::string page =
      status >= kLeastErrorStatus ? FormatText("http_%d.htm", status) : std::string("dnserror.htm");
  return "res://shdoclc.dll/" + page + "#" + url;
}

std::wstring Resolve(const std::wstring& base, const std::wstring& address) {
  if (address.empty()) return base;
  std::wstring url(base.size() + address.size() + 8, L'\0');
  auto length = static_cast<DWORD>(url.size());
  if (FAILED(UrlCombineW(base.c_str(), address.c_str(), url.data(), &length, 0))) return address;
  return url.substr(0, length);
}

std::string FrameUrl(const CFrame& parent, const std::wstring& address) {
  if (address.empty() || ToLowerAscii(address).starts_with(L"javascript:")) return kBlankUrl;
  const std::wstring base = Resolve(FromUtf8(parent.url), parent.page.base_address);
  return ToUtf8(Resolve(base, address.substr(0, address.find(L'#'))));
}

// The text before the line that marks the late part, or nothing when no line does.
std::optional<std::string_view> EarlyPart(std::string_view html) {
  for (size_t line = 0;;) {
    const size_t end = html.find('\n', line);
    std::string_view text = html.substr(line, end == html.npos ? html.npos : end - line);
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (text == kLateMark) return html.substr(0, line);
    if (end == html.npos) return std::nullopt;
    line = end + 1;
  }
}

std::optional<CWebPage> ReadBeside(const std::filesystem::path& file, std::wstring_view address) {
  std::string name = ToUtf8(address.substr(0, address.find_first_of(L"?#")));
  if (file.empty() || name.starts_with("//") || name.find(':') != name.npos) return std::nullopt;
  TrimLeadingChar(name, '/');
  UrlUnescapeA(name.data(), nullptr, nullptr, URL_UNESCAPE_INPLACE);
  return ReadWebPage(file.parent_path() / FromUtf8(name.c_str()));
}

class CPageLoader {
 public:
  CPageLoader(const CWeb& web, bool is_embedded) : web_(web), is_embedded_(is_embedded) {}

  std::shared_ptr<CFrame> Load(const std::string& url, std::optional<CWebPage> source) {
    if (url == kBlankUrl) source = CWebPage();
    auto frame = std::make_shared<CFrame>();
    frame->url = url;
    frame->is_embedded = is_embedded_ || !ancestors_.empty();
    if (!ancestors_.empty()) frame->ready_state = READYSTATE_UNINITIALIZED;
    frame->has_failed = !source || source->status >= kLeastErrorStatus;
    frame->document_url = url;
    if (frame->has_failed && (!source || !HasText(*source))) {
      if (!source) source = CWebPage();
      source->html = kErrorPage;
      frame->document_url = ErrorPageAddress(url, source->status);
    }
    frame->source = std::move(*source);
    if (!frame->source.is_html) return frame;
    frame->page = ReadHtml(frame->source.html);
    if (ancestors_.size() < kDeepestFrame) LoadFramesOf(*frame);
    if (frame->source.progress == Progress::kArrivesLate) SplitLatePart(*frame);
    return frame;
  }

 private:
  void LoadFramesOf(CFrame& parent) {
    ancestors_.push_back(parent.url);
    for (const std::wstring& address : parent.page.body.frame_addresses) {
      const std::string url = FrameUrl(parent, address);
      if (Contains(ancestors_, url) || ++frame_count_ > kMostFrames) continue;
      std::optional<CWebPage> source = web_.Fetch(url);
      if (!source) source = ReadBeside(parent.source.file, address);
      parent.frames.push_back(Load(url, std::move(source)));
    }
    ancestors_.pop_back();
  }

  // Its frames are those of the whole page, so that they load before the late part arrives.
  static void SplitLatePart(CFrame& frame) {
    const std::optional<std::string_view> early = EarlyPart(frame.source.html);
    if (!early) return;
    frame.late_html = frame.source.html.substr(early->size());
    frame.late_page = std::exchange(frame.page, ReadHtml(*early));
  }

  const CWeb& web_;
  const bool is_embedded_;
  CStringList ancestors_;
  int frame_count_ = 0;
};

}  // namespace

std::shared_ptr<CFrame> LoadPage(const CWeb& web, const std::string& url, bool is_embedded) {
  return CPageLoader(web, is_embedded).Load(url, web.Fetch(url));
}
