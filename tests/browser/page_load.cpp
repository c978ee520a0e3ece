#include "tests/browser/page_load.h"

#include <shlwapi.h>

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

std::optional<CWebPage> ReadBeside(const std::filesystem::path& file, std::wstring_view address) {
  std::string name = ToUtf8(address.substr(0, address.find_first_of(L"?#")));
  if (file.empty() || name.starts_with("//") || name.find(':') != name.npos) return std::nullopt;
  TrimLeadingChar(name, '/');
  UrlUnescapeA(name.data(), nullptr, nullptr, URL_UNESCAPE_INPLACE);
  return ReadWebPage(file.parent_path() / FromUtf8(name.c_str()));
}

class CPageLoader {
 public:
  explicit CPageLoader(const CWeb& web) : web_(web) {}

  std::shared_ptr<CFrame> Load(const std::string& url, std::optional<CWebPage> source) {
    if (url == kBlankUrl) source = CWebPage();
    auto frame = std::make_shared<CFrame>();
    frame->url = url;
    frame->is_embedded = !ancestors_.empty();
    frame->has_failed = !source || source->status >= kLeastErrorStatus;
    frame->document_url = url;
    if (frame->has_failed && (!source || !HasText(*source))) {
      if (!source) source = CWebPage();
      source->html = kErrorPage;
      frame->document_url = ErrorPageAddress(url, source->status);
    }
    frame->source = std::move(*source);
    frame->page = ReadHtml(frame->source.html);
    if (ancestors_.size() < kDeepestFrame) LoadFramesOf(*frame);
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

  const CWeb& web_;
  CStringList ancestors_;
  int frame_count_ = 0;
};

}  // namespace

std::shared_ptr<CFrame> LoadPage(const CWeb& web, const std::string& url) {
  return CPageLoader(web).Load(url, web.Fetch(url));
}
