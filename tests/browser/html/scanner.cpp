#include "tests/browser/html/scanner.h"

#include "tests/browser/html/encoding.h"
#include "tests/browser/html/entities.h"

namespace {

constexpr std::wstring_view kNameEnds = L" \t\r\n\f/>";

bool StartsWithLetter(std::wstring_view text) {
  return !text.empty() && (text[0] | 0x20) >= L'a' && (text[0] | 0x20) <= L'z';
}

// The "<" of "1 < 2" opens nothing.
bool OpensMarkup(std::wstring_view after_bracket) {
  return StartsWithLetter(after_bracket) || after_bracket.substr(0, 1).find_first_of(L"/!?") == 0;
}

bool StartsWithName(std::wstring_view text, std::wstring_view name) {
  text = text.substr(0, name.size() + 1);
  return ToLowerAscii(text.substr(0, text.find_first_of(kNameEnds))) == name;
}

}  // namespace

std::wstring CHtmlTag::Attribute(const std::wstring& attribute) const {
  const auto found = attributes.find(attribute);
  return found == attributes.end() ? L"" : found->second;
}

std::wstring_view CHtmlScanner::TakeText() {
  size_t end = rest_.find(L'<');
  while (end != rest_.npos && !OpensMarkup(rest_.substr(end + 1))) end = rest_.find(L'<', end + 1);
  return Take(end);
}

std::optional<CHtmlTag> CHtmlScanner::TakeTag() {
  if (rest_.starts_with(L"<!--")) {
    SkipPast(L"-->");
    return std::nullopt;
  }
  CHtmlTag tag;
  Skip(L"<");
  tag.is_end = Skip(L"/");
  if (!StartsWithLetter(rest_)) {
    SkipPast(L">");
    return std::nullopt;
  }
  tag.name = ToLowerAscii(TakeUntil(kNameEnds));
  TakeAttributes(tag);
  return tag;
}

std::wstring_view CHtmlScanner::TakeRawText(std::wstring_view element) {
  size_t end = rest_.find(L"</");
  while (end != rest_.npos && !StartsWithName(rest_.substr(end + 2), element)) {
    end = rest_.find(L"</", end + 2);
  }
  return Take(end);
}

void CHtmlScanner::TakeAttributes(CHtmlTag& tag) {
  for (SkipSpace(); HasMore() && !Skip(L">"); SkipSpace()) {
    tag.closes_itself = Skip(L"/");
    if (tag.closes_itself) continue;
    const std::wstring name = ToLowerAscii(TakeUntil(L" \t\r\n\f/>="));
    SkipSpace();
    tag.attributes.emplace(name, Skip(L"=") ? DecodeEntities(TakeValue()) : L"");
  }
}

std::wstring_view CHtmlScanner::TakeValue() {
  SkipSpace();
  for (const std::wstring_view quote : {L"\"", L"'"}) {
    if (!Skip(quote)) continue;
    const std::wstring_view value = TakeUntil(quote);
    Skip(quote);
    return value;
  }
  return TakeUntil(L" \t\r\n\f>");
}

std::wstring_view CHtmlScanner::Take(size_t count) {
  const std::wstring_view taken = rest_.substr(0, count);
  rest_.remove_prefix(taken.size());
  return taken;
}

void CHtmlScanner::SkipPast(std::wstring_view marker) {
  Take(rest_.find(marker));
  Skip(marker);
}

bool CHtmlScanner::Skip(std::wstring_view marker) {
  if (!rest_.starts_with(marker)) return false;
  rest_.remove_prefix(marker.size());
  return true;
}
