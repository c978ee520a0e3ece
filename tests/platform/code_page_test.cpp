/*
 * Checks case folding byte by byte, including letters whose two cases are not 0x20 apart, such as
 * \x8A and \x9A.
 */
#include "platform/code_page.h"

#include "tests/support/test.h"

TEST_CASE("ToLower lowers the letters of code page 1252 and nothing else") {
  CHECK(ToLower("AZaz@[09") == "azaz@[09");
  CHECK(ToLower("\xC0\xDE\x8A\x8C\x8E\x9F") == "\xE0\xFE\x9A\x9C\x9E\xFF");
  CHECK(ToLower("\xD7\xDF\x80\x81\xB5") == "\xD7\xDF\x80\x81\xB5");
  CHECK(EqualsNoCase("CAF\xC9", "caf\xE9"));
}
