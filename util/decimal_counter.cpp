#include "util/decimal_counter.h"

#include "util/number_text.h"

namespace {

constexpr int kLowDigits = 9;
constexpr int kLowLimit = 1'000'000'000;

int WrappingSum(int a, int b) { return static_cast<int>(int64_t{a} + b); }

}  // namespace

CDecimalCounter CDecimalCounter::Parse(std::string_view text) {
  const size_t high_digits = text.size() > kLowDigits ? text.size() - kLowDigits : 0;
  return {ParseInt(text.substr(0, high_digits)), ParseInt(text.substr(high_digits))};
}

CDecimalCounter& CDecimalCounter::Add(int16_t amount) { return *this = Sum(amount); }

CDecimalCounter CDecimalCounter::Sum(int16_t amount) const {
  const int sum = WrappingSum(low, amount);
  if (sum < kLowLimit) return {high, sum};
  return {WrappingSum(high, 1), sum - kLowLimit};
}

std::string CDecimalCounter::ToText(int width) const {
  if (width <= kLowDigits) return FormatUnsignedZeroPadded(low, width);
  return FormatUnsignedZeroPadded(high, width - kLowDigits) +
         FormatUnsignedZeroPadded(low, kLowDigits);
}
