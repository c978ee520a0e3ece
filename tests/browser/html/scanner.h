#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::wstring_view kHtmlSpace = L" \t\r\n\f";

// A start tag or an end tag. Its name and its attributes' names are in lower case.
struct CHtmlTag {
  std::wstring name;
  bool is_end = false;
  bool closes_itself = false;
  std::map<std::wstring, std::wstring> attributes;

  // Empty for a missing one.
  std::wstring Attribute(const std::wstring& attribute) const;
};

// Cuts HTML into texts and tags, which take turns. It borrows the HTML, and accepts any.
class CHtmlScanner {
 public:
  explicit CHtmlScanner(std::wstring_view html) : rest_(html) {}

  bool HasMore() const { return !rest_.empty(); }

  // Up to the next tag, comment or declaration. Entities stay.
  std::wstring_view TakeText();

  // Nothing for a comment or a declaration, and at the end.
  std::optional<CHtmlTag> TakeTag();

  // Up to the end tag of an element that holds no markup, such as a script.
  std::wstring_view TakeRawText(std::wstring_view element);

 private:
  void TakeAttributes(CHtmlTag& tag);
  std::wstring_view TakeValue();

  std::wstring_view Take(size_t count);
  std::wstring_view TakeUntil(std::wstring_view stops) { return Take(rest_.find_first_of(stops)); }
  void SkipSpace() { Take(rest_.find_first_not_of(kHtmlSpace)); }
  void SkipPast(std::wstring_view marker);
  bool Skip(std::wstring_view marker);

  std::wstring_view rest_;
};
