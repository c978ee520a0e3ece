// Any text expands as a pattern, item by item, and reads as the same number however it is read.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"
#include "util/number_text.h"
#include "util/pattern.h"

namespace {

// What a pattern may expand to, besides its plain items.
constexpr size_t kMostRangeItems = 1'000'000;

// The items of a pattern, each expanded alone; nothing once they come to more than the limit,
// which the pattern as a whole would keep to.
template <typename Expand>
auto ExpandEachItem(std::string_view pattern, Expand expand)
    -> std::optional<decltype(expand(pattern))> {
  decltype(expand(pattern)) items;
  for (const std::string& item : SplitPatternItems(pattern)) {
    const auto expanded = expand(item);
    items.insert(items.end(), expanded.begin(), expanded.end());
    if (items.size() > kMostRangeItems) return std::nullopt;
  }
  return items;
}

// The ranges of a pattern give kMostRangeItems all together, and each other item gives one at
// most. Alone, an item gives one exactly when it is no range, since a rising range gives two at
// least, or none; its numbers, which are cheaper, say it as its texts would.
size_t MostItems(std::string_view pattern) {
  const CStringList items = SplitPatternItems(pattern);
  return kMostRangeItems + std::ranges::count_if(items, [](const std::string& item) {
           return ExpandIntPattern(item).size() == 1;
         });
}

void CheckPattern(std::string_view pattern) {
  const size_t most = MostItems(pattern);
  const CStringList items = ExpandPattern(pattern);
  Require(items.size() <= most);
  const auto each = ExpandEachItem(pattern, ExpandPattern);
  Require(!each || *each == items);

  const CIntList numbers = ExpandIntPattern(pattern);
  Require(numbers.size() <= most);
  const auto each_number = ExpandEachItem(pattern, ExpandIntPattern);
  Require(!each_number || *each_number == numbers);
}

// A text that is recognised as a number is read whole.
void CheckRecognised(std::string_view text) {
  std::string_view rest = text;
  if (IsInt32Text(text) && text != "-") Require(TakeInt(rest) && rest.empty());
  rest = text;
  if (IsDecimalText(text) && text.find_first_of("0123456789") != std::string_view::npos) {
    Require(TakeDouble(rest) && rest.empty());
  }
}

void CheckNumbers(std::string_view text) {
  std::string_view rest = text;
  const auto number = TakeInt(rest);
  Require(ParseInt(text) == number.value_or(0));
  if (number) Require(ParseInt(std::to_string(*number)) == *number);

  const int wrapped = ParseWrappedInt(text);
  Require(ParseWrappedInt(FormatUnsigned(wrapped)) == wrapped);

  const uint32_t hex = ParseHexOrDecimal(text);
  Require(IsHexText(FormatHex(hex)) && ParseHexOrDecimal(FormatHex(hex)) == hex);
  Require(ParseHexWithX(FormatHexZeroPadded(hex, 8)) == hex);

  rest = text;
  const auto real = TakeDouble(rest);
  Require(ParseDouble(text) == real.value_or(0));
  if (real && std::isfinite(*real)) {
    char shortest[32];
    const auto written = std::to_chars(std::begin(shortest), std::end(shortest), *real);
    Require(ParseDouble({shortest, written.ptr}) == *real);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText({data, size});
  CheckPattern(text);
  CheckRecognised(text);
  CheckNumbers(text);
  return 0;
}
