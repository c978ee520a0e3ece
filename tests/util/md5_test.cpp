#include "util/md5.h"

#include "tests/support/test.h"
#include "util/bytes.h"

namespace {

constexpr CMd5 kStandard(0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476);

std::string Hex(std::string_view bytes) { return kStandard.HexDigest(CByteBuffer(AsBytes(bytes))); }

}  // namespace

TEST_CASE("The standard chaining words give the results of RFC 1321") {
  CHECK(CMd5::SelfTest());
  CHECK(Hex("") == "d41d8cd98f00b204e9800998ecf8427e");
  std::string digits;
  for (int i = 0; i < 8; ++i) digits += "1234567890";
  CHECK(Hex(digits) == "57edf4a22be3c955ac49da2e2107b67a");
}

TEST_CASE("Padding is right where it needs a second block") {
  CHECK(Hex(std::string(55, 'a')) == "ef1772b6dff9a122358552954ad0df65");
  CHECK(Hex(std::string(56, 'a')) == "3b0c8ac703f828b04c6c197006d17218");
  CHECK(Hex(std::string(64, 'a')) == "014842d480b571495a4a0363793f7367");
}

TEST_CASE("A text is digested with its NUL, from the given words") {
  CHECK(kStandard.HexDigestOfString("abc") == Hex({"abc\0", 4}));
  CHECK(CMd5(1, 2, 3, 4).HexDigestOfString("abc") != kStandard.HexDigestOfString("abc"));
}
