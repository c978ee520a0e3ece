#include "platform/win32/wide_text.h"

#include "tests/support/test.h"

TEST_CASE("A text goes into the code page exactly, or not at all") {
  const struct {
    std::wstring text;
    std::optional<std::string> bytes;
  } cases[] = {
      {L"", ""},
      {L"Caf\u00e9 \u20ac?", "Caf\xE9 \x80?"},
      {L"\u0101bc", std::nullopt},                              // Would be "abc".
      {L"\u043f\u0430\u0440\u043e\u043b\u044c", std::nullopt},  // Would be "??????".
      {L"\U0001F600", std::nullopt},
      {L"a\xD800", std::nullopt},  // A lone surrogate.
  };
  for (const auto& row : cases) {
    CAPTURE(row.bytes);
    // Both sides are optionals, so the empty text must give an empty result, not a refusal.
    CHECK(ToMultiByteExactly(row.text) == row.bytes);
  }
}

TEST_CASE("An address keeps what the code page lacks as its UTF-8 bytes, or is not kept") {
  const struct {
    std::wstring url;
    std::optional<std::string> bytes;
  } cases[] = {
      {L"http://caf\u00e9.example/", "http://caf\xE9.example/"},
      {L"http://casin\u014d.example", "http://casin%C5%8D.example"},
      {L"http://casino.\u043f\u0440\u0438\u043c\u0435\u0440",
       "http://casino.%D0%BF%D1%80%D0%B8%D0%BC%D0%B5%D1%80"},
      {L"http://a.example\uff0f@b.example", "http://a.example%EF%BC%8F@b.example"},
      {L"http://a.example/\U0001F600", "http://a.example/%F0%9F%98%80"},
      {L"http://a.example/\xD800", std::nullopt},  // A lone surrogate, either half.
      {L"http://a.example/\xDC00x", std::nullopt},
  };
  for (const auto& row : cases) {
    CAPTURE(row.bytes);
    // For example, U+014D is C5 8D in UTF-8 and becomes %C5%8D. A plain "o" in its place would
    // name another host.
    CHECK(UrlToMultiByteExactly(row.url) == row.bytes);
  }
}
