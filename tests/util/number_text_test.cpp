#include "util/number_text.h"

#include <climits>
#include <cmath>

#include "tests/support/test.h"
#include "util/lists.h"
#include "util/numbers.h"

TEST_CASE("The number tests look at characters, not at values") {
  const struct {
    bool (*test)(std::string_view);
    std::vector<std::string_view> accepted;
    std::vector<std::string_view> refused;
  } kCases[] = {
      {IsInt32Text, {"-", "4999999999", "-999999999"}, {"", "5000000000", "1-", "12345678901"}},
      {IsDecimalText, {"", ".", "-1.5"}, {"1.2.3", "1e3", "--1"}},
      {IsIpv4Text, {"...", "999.1.1.1"}, {"1.2.3", "1.2.3.4.5", "1111.222.333.444"}},
      {IsIpv4MaskText, {"10.0.0.0/8", "/"}, {"", "1.2.3.4.5", "1.2.3.4:5"}},
      {IsIpv4PortText, {"1.2.3.4:80", ":"}, {"", "1.2.3.4/8"}},
      {IsHexText, {"x", "x1fA", "x12345678"}, {"X1", "xg", "x123456789"}},
  };
  for (const auto& [test, accepted, refused] : kCases) {
    for (const auto text : accepted) CHECK_MESSAGE(test(text), text);
    for (const auto text : refused) CHECK_FALSE_MESSAGE(test(text), text);
  }
}

TEST_CASE("Parsers read the leading number and stay within their type") {
  CHECK(ParseInt(" \t-12abc") == -12);
  CHECK(ParseInt("+-1") == 0);
  CHECK(ParseInt("99999999999999999999") == INT_MAX);
  CHECK(ParseInt("-2147483648") == INT_MIN);
  CHECK(ParseDouble(" -.5e1x") == -5);
  CHECK(ParseDouble("info") == 0);
  CHECK(ParseDouble("1e999") == HUGE_VAL);
  CHECK(ParseDouble("1e-999") == 0);
  CHECK(ParseHexWithX("X1f") == 31);
  for (const auto text : {"x1f", "0x1F", "31"}) CHECK(ParseHexOrDecimal(text) == 31);
  CHECK(ParseHexOrDecimal("0X1f") == 0);
}

TEST_CASE("Wrapping parsers read an unsigned text as an int, and clamp beyond 32 bits") {
  const struct {
    std::string_view text;
    int value;
  } kCases[] = {
      {"4294967295", -1},        {"2147483648", INT_MIN},  {" +12abc", 12},
      {"-2147483648", INT_MIN},  {"-2147483649", INT_MIN}, {"-4294967296", INT_MIN},
      {"-99999999999", INT_MIN}, {"4294967296", -1},       {"99999999999999999999", -1},
  };
  for (const auto& [text, value] : kCases) {
    INFO(text);
    CHECK(ParseHexOrDecimal(text) == static_cast<uint32_t>(value));
    CHECK(CIntList::ParseSeparated(text, ',') == CIntList{value});
  }
}

TEST_CASE("Formatters pad with zeros and size themselves to the text") {
  CHECK(FormatUnsigned(-1) == "4294967295");
  CHECK(FormatUnsignedZeroPadded(42, 5) == "00042");
  CHECK(FormatUnsignedZeroPadded(7, 5000).size() == 5000);
  CHECK(FormatHex(255) == "xFF");
  CHECK(FormatHexZeroPadded(255, 4) == "x00FF");
  // A negative width pads nothing, where a left-aligned field would have added zeros after it.
  CHECK(FormatUnsignedZeroPadded(42, -5) == "42");
  CHECK(FormatHexZeroPadded(255, -4) == "xFF");
  CHECK(FormatDouble(2.5, TrailingZeros::kKeep) == "2.500000");
  CHECK(FormatDouble(100, TrailingZeros::kCut) == "100");
  CHECK(FormatDouble(-0.0, TrailingZeros::kCut) == "-0");
  CHECK(FormatFixed(200.0 / 3, 2) == "66.67");
  CHECK(EncodeIntKey(0) == "\1\1\1\1");
  CHECK(EncodeIntKey(255 * 255 * 2 + 254) == "\xFF\1\3\1");
}

TEST_CASE("Halves round down") {
  CHECK(RoundNearest(2.5) == 2);
  CHECK(RoundNearest(-2.5) == -3);
  CHECK(RoundNearest(0.5000001) == 1);
}

TEST_CASE("DegToRad brings any angle into one turn") {
  CHECK(DegToRad(-90) == 270 * 0.017453288889843335);
  CHECK(DegToRad(-720) == 0);
  CHECK(DegToRad(-1e300) < 6.3);
  CHECK(std::isnan(DegToRad(-HUGE_VAL)));
}

TEST_CASE("Digits are counted and sizes rounded at the ends of their ranges") {
  CHECK(DigitCount(0) == 1);
  CHECK(DigitCount(INT_MIN) == 10);
  CHECK(RoundUpTo4(5) == 8);
  CHECK(RoundUpTo4(253) == 0);
}
