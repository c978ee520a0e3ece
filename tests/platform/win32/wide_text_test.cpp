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
    CHECK(ToMultiByteExactly(row.text) == row.bytes);
  }
}
