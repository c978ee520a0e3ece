#include "util/pattern.h"

#include <utility>

#include "util/logger.h"
#include "util/number_text.h"
#include "util/tokenizer.h"

namespace {

bool IsPlain(std::string_view pattern) { return pattern.find('&') == std::string_view::npos; }

// Ranges come back written with '*'.
CStringList Items(std::string_view pattern) {
  return SplitTokens(ReplaceAll(ReplaceAll(pattern, "&&-", "*"), "&&", "*"), "&");
}

// The pieces of an item at its '*'s, where a leading '*' leaves an empty start: "*3" runs from 0.
CStringList RangeEnds(std::string_view item) {
  CSeparatorTokenizer tokenizer("*");
  tokenizer.SetText(item);
  CStringList pieces;
  while (auto piece = tokenizer.NextToken()) pieces.push_back(std::move(*piece));
  return pieces;
}

// A pattern of more range items is taken for a mistake, and would only exhaust the memory.
constexpr int64_t kMostRangeItems = 1'000'000;

// Gives the numbers of the rising ranges of one pattern, kMostRangeItems of them at most in all. A
// range that would take them past it gives none.
class CRangeBudget {
 public:
  CIntList RisingRange(int first, int last) {
    if (first >= last) return {};
    const int64_t count = int64_t{last} - first + 1;
    if (count > kMostRangeItems - used_) {
      GetLogger().Printf(
          0, "Pattern: Error - the range from %d to %d takes the pattern past %lld items", first,
          last, static_cast<long long>(kMostRangeItems));
      return {};
    }
    used_ += count;
    CIntList numbers;
    for (int64_t n = first; n <= last; ++n) numbers.push_back(static_cast<int>(n));
    return numbers;
  }

 private:
  int64_t used_ = 0;
};

// Calls `single` with each plain item and `range` with the two ends of each range.
template <typename Single, typename Range>
void ForEachItem(std::string_view pattern, Single single, Range range) {
  if (IsPlain(pattern)) return single(pattern);
  for (const std::string& item : Items(pattern)) {
    const CStringList pieces = RangeEnds(item);
    if (pieces.size() == 1) single(pieces[0]);
    if (pieces.size() == 2) range(pieces[0], pieces[1]);
  }
}

}  // namespace

CStringList ExpandPattern(std::string_view pattern) {
  CStringList items;
  CRangeBudget budget;
  const auto add_range = [&](const std::string& start, std::string_view end) {
    const auto prefix_end = LastNonDigitIndex(start);
    const std::string prefix = start.substr(0, prefix_end ? *prefix_end + 1 : 0);
    for (const int n : budget.RisingRange(ParseInt(start.substr(prefix.size())), ParseInt(end))) {
      items.push_back(prefix + FormatUnsigned(n));
    }
  };
  const auto add_item = [&](std::string_view item) { items.emplace_back(item); };
  ForEachItem(pattern, add_item, add_range);
  return items;
}

CIntList ExpandIntPattern(std::string_view pattern) {
  CIntList numbers;
  CRangeBudget budget;
  const auto add_range = [&](std::string_view start, std::string_view end) {
    numbers.Append(budget.RisingRange(ParseInt(start), ParseInt(end)));
  };
  const auto add_item = [&](std::string_view item) { numbers.push_back(ParseInt(item)); };
  ForEachItem(pattern, add_item, add_range);
  return numbers;
}

CStringList SplitPatternItems(std::string_view pattern) {
  if (IsPlain(pattern)) return {std::string(pattern)};
  CStringList items = Items(pattern);
  for (std::string& item : items) item = ReplaceAll(item, "*", "&&-");
  return items;
}
