#include "tests/browser/html/page.h"

#include <cstring>
#include <set>
#include <utility>

#include "tests/browser/html/encoding.h"
#include "tests/browser/html/entities.h"
#include "tests/browser/html/scanner.h"

namespace {

constexpr wchar_t kNoBreakSpace = 0xA0;
constexpr wchar_t kSoftHyphen = 0xAD;

// These end a line. All others, known or not, may stand inside a word.
const std::set<std::wstring_view> kBlockElements = {
    L"address", L"article", L"aside",    L"blockquote", L"body",     L"br",     L"button",
    L"caption", L"center",  L"dd",       L"details",    L"dialog",   L"dir",    L"div",
    L"dl",      L"dt",      L"fieldset", L"figcaption", L"figure",   L"footer", L"form",
    L"h1",      L"h2",      L"h3",       L"h4",         L"h5",       L"h6",     L"header",
    L"hr",      L"iframe",  L"input",    L"legend",     L"li",       L"main",   L"marquee",
    L"menu",    L"nav",     L"ol",       L"option",     L"p",        L"pre",    L"section",
    L"select",  L"summary", L"table",    L"td",         L"textarea", L"th",     L"tr",
    L"ul"};

const std::set<std::wstring_view> kUnshownElements = {L"iframe", L"noembed", L"noframes",
                                                      L"script", L"style",   L"template"};

// Puts text together as it is shown: one blank for any white space, and no empty line.
class CShownText {
 public:
  void Add(std::wstring_view html_text) {
    for (const wchar_t c : DecodeEntities(html_text)) {
      if (c == kNoBreakSpace || kHtmlSpace.find(c) != kHtmlSpace.npos) {
        if (gap_.empty()) gap_ = L" ";
      } else if (c != kSoftHyphen && c != L'\0') {
        if (!text_.empty()) text_ += gap_;
        gap_ = {};
        text_ += c;
      }
    }
  }

  void EndLine() { gap_ = L"\r\n"; }
  const std::wstring& Text() const { return text_; }

 private:
  std::wstring text_;
  std::wstring_view gap_;
};

std::wstring Trimmed(std::wstring text) {
  text.erase(text.find_last_not_of(kHtmlSpace) + 1);
  return text.erase(0, text.find_first_not_of(kHtmlSpace));
}

// From <meta charset=...>, or from <meta http-equiv=Content-Type content="...; charset=...">.
std::wstring DeclaredCharset(const CHtmlTag& meta) {
  if (meta.attributes.contains(L"charset")) return Trimmed(meta.Attribute(L"charset"));
  if (ToLowerAscii(meta.Attribute(L"http-equiv")) != L"content-type") return {};

  constexpr std::wstring_view kLabel = L"charset";
  const std::wstring content = meta.Attribute(L"content");
  const size_t label = ToLowerAscii(content).find(kLabel);
  if (label == content.npos) return {};
  const size_t start = content.find_first_not_of(L" =\"'", label + kLabel.size());
  if (start == content.npos) return {};
  return content.substr(start, content.find_first_of(L" ;\"'", start) - start);
}

class CPageParser {
 public:
  explicit CPageParser(std::wstring_view html) : scanner_(html) {}

  CHtmlPage Parse() && {
    while (scanner_.HasMore()) {
      body_text_.Add(scanner_.TakeText());
      const std::optional<CHtmlTag> tag = scanner_.TakeTag();
      if (!tag) continue;
      if (kBlockElements.contains(tag->name)) body_text_.EndLine();
      if (tag->is_end) continue;
      ReadAttributes(*tag);
      if (!tag->closes_itself) ReadRawText(tag->name);
    }
    page_.body.text = body_text_.Text();
    return std::move(page_);
  }

 private:
  void ReadAttributes(const CHtmlTag& tag) {
    if (tag.name == L"meta") {
      page_.meta_elements.push_back({tag.Attribute(L"name"), tag.Attribute(L"content")});
      if (page_.charset.empty()) page_.charset = DeclaredCharset(tag);
    } else if (tag.name == L"base" && page_.base_address.empty()) {
      page_.base_address = Trimmed(tag.Attribute(L"href"));
    } else if (tag.name == L"body") {
      has_body_tag_ = true;
      page_.body.background = tag.Attribute(L"background");
    } else if (tag.name == L"frameset" && !has_body_tag_) {
      page_.body.element = L"frameset";
    } else if (tag.name == L"img") {
      page_.body.image_texts.push_back(tag.Attribute(L"alt"));
    } else if (tag.name == L"frame" || tag.name == L"iframe") {
      page_.body.frame_addresses.push_back(Trimmed(tag.Attribute(L"src")));
    }
  }

  void ReadRawText(const std::wstring& element) {
    if (element == L"title") {
      CShownText title;
      title.Add(scanner_.TakeRawText(element));
      if (page_.title.empty()) page_.title = title.Text();
    } else if (element == L"textarea") {
      body_text_.Add(scanner_.TakeRawText(element));
    } else if (kUnshownElements.contains(element)) {
      scanner_.TakeRawText(element);
    }
  }

  CHtmlScanner scanner_;
  CShownText body_text_;
  CHtmlPage page_;
  bool has_body_tag_ = false;
};

CHtmlPage ParseAs(std::wstring charset, std::wstring_view html) {
  CHtmlPage page = ParseHtml(html);
  page.charset = std::move(charset);
  return page;
}

std::wstring FromUtf16(std::string_view bytes) {
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return text;
}

}  // namespace

CHtmlPage ParseHtml(std::wstring_view html) { return CPageParser(html).Parse(); }

CHtmlPage ReadHtml(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return ParseAs(L"utf-8", FromUtf8(bytes).substr(1));
  if (bytes.starts_with("\xFF\xFE")) return ParseAs(L"unicode", FromUtf16(bytes).substr(1));

  CHtmlPage page = ParseHtml(Decode(bytes, kWesternCodePage));
  if (page.charset.empty()) page.charset = L"windows-1252";
  const UINT code_page = CodePageOfCharset(page.charset);
  return code_page == kWesternCodePage ? page : ParseAs(page.charset, Decode(bytes, code_page));
}
