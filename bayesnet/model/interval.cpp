/*
 * Turns an interval of two doubles into text and back, with an end at or beyond the header's
 * limits written as "~".
 */
#include "bayesnet/model/interval.h"

#include "util/number_text.h"
#include "util/text.h"
#include "util/tokenizer.h"

namespace {

constexpr char kOpenEnd[] = "~";

std::string FormatBound(double bound, bool is_open) {
  return is_open ? kOpenEnd : FormatDouble(bound, TrailingZeros::kCut);
}

double ParseBound(std::string_view text, double open_end) {
  // The meaning of "~" depends on the end it stands for, so "(~,7)" gives kLowestBound and 7.
  return text == kOpenEnd ? open_end : ParseDouble(text);
}

}  // namespace

std::string FormatInterval(const CDoubleVector& interval) {
  // The interval must have at least two values, the low one first.
  const double low = interval[0];
  const double high = interval[1];
  return '(' + FormatBound(low, low <= kLowestBound) + ',' +
         FormatBound(high, high >= kHighestBound) + ')';
}

std::optional<CDoublePair> ParseInterval(std::string_view text) {
  CBracketTokenizer tokenizer("", '(', ')');
  tokenizer.SetText(text);
  const auto group = tokenizer.NextMarkedToken();
  if (!group || !group->is_bracketed) return std::nullopt;
  const CStringList bounds = SplitTokens(group->text, ",");
  if (bounds.size() != 2) return std::nullopt;
  return CDoublePair(ParseBound(bounds[0], kLowestBound), ParseBound(bounds[1], kHighestBound));
}
