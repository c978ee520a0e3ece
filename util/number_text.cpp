#include "util/number_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "util/char_set.h"
#include "util/text.h"

namespace {

constexpr size_t kNowhere = std::string_view::npos;
constexpr std::string_view kDigits = "0123456789";

bool HasOnly(std::string_view text, std::string_view characters) {
  return text.find_first_not_of(characters) == kNowhere;
}

bool HasLengthUpTo(std::string_view text, size_t longest) {
  return !text.empty() && text.size() <= longest;
}

auto CountDots(std::string_view text) { return std::ranges::count(text, '.'); }

bool TakeChar(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

// Takes white space and a sign; true for a minus.
bool TakeSign(std::string_view& text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  return !TakeChar(text, '+') && TakeChar(text, '-');
}

std::optional<uint32_t> TakeDigits(std::string_view& text, int base) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error == std::errc::invalid_argument) return std::nullopt;
  text.remove_prefix(end - text.data());
  return error == std::errc::result_out_of_range ? UINT32_MAX : value;
}

// For an unsigned number that a double cannot hold: whether it is too small, not too large.
bool IsTiny(std::string_view number) {
  const size_t exponent_at = std::min(number.find_first_of("eE"), number.size());
  const auto point_at = static_cast<int64_t>(std::min(number.find('.'), exponent_at));
  const auto first_digit_at = static_cast<int64_t>(number.find_first_not_of("0."));
  const int exponent = exponent_at < number.size() ? ParseInt(number.substr(exponent_at + 1)) : 0;
  return point_at - first_digit_at + exponent < 0;
}

}  // namespace

bool IsInt32Text(std::string_view text) {
  if (!HasLengthUpTo(text, 10) || (text.size() == 10 && text[0] > '4')) return false;
  TakeChar(text, '-');
  return HasOnly(text, kDigits);
}

bool IsDecimalText(std::string_view text) {
  TakeChar(text, '-');
  return HasOnly(text, "0123456789.") && CountDots(text) <= 1;
}

bool IsIpv4Text(std::string_view text) {
  return HasLengthUpTo(text, 15) && HasOnly(text, "0123456789.") && CountDots(text) == 3;
}

bool IsIpv4MaskText(std::string_view text) {
  return HasLengthUpTo(text, 18) && HasOnly(text, "0123456789./") && CountDots(text) <= 3;
}

bool IsIpv4PortText(std::string_view text) {
  return !text.empty() && HasOnly(text, "0123456789.:") && CountDots(text) <= 3;
}

bool IsHexText(std::string_view text) {
  return HasLengthUpTo(text, 9) && TakeChar(text, 'x') && HasOnly(text, "0123456789abcdefABCDEF");
}

bool StartsWithDigit(std::string_view text) { return !text.empty() && IsDigit(text[0]); }

std::optional<size_t> LastNonDigitIndex(std::string_view text) {
  const size_t at = text.find_last_not_of(kDigits);
  return at == kNowhere ? std::nullopt : std::optional(at);
}

std::optional<int> TakeInt(std::string_view& text) {
  std::string_view rest = text;
  const int64_t sign = TakeSign(rest) ? -1 : 1;
  const auto magnitude = TakeDigits(rest, 10);
  if (!magnitude) return std::nullopt;
  text = rest;
  return static_cast<int>(std::clamp<int64_t>(sign * *magnitude, INT_MIN, INT_MAX));
}

std::optional<double> TakeDouble(std::string_view& text) {
  std::string_view rest = text;
  const double sign = TakeSign(rest) ? -1 : 1;
  // Words such as "info" and "nancy" do not begin with a number.
  if (!StartsWithDigit(rest) && !rest.starts_with('.')) return std::nullopt;

  double magnitude = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
  if (error == std::errc::invalid_argument) return std::nullopt;
  const std::string_view number(rest.data(), end);
  if (error == std::errc::result_out_of_range) magnitude = IsTiny(number) ? 0 : HUGE_VAL;
  text = rest.substr(number.size());
  return sign * magnitude;
}

bool TakeInts(std::string_view& text, char separator, std::initializer_list<int*> values) {
  bool is_first = true;
  for (int* value : values) {
    const auto number = is_first || TakeChar(text, separator) ? TakeInt(text) : std::nullopt;
    if (!number) return false;
    *value = *number;
    is_first = false;
  }
  return true;
}

int ParseInt(std::string_view text) { return TakeInt(text).value_or(0); }

double ParseDouble(std::string_view text) { return TakeDouble(text).value_or(0); }

uint32_t ParseHexWithX(std::string_view text) {
  if (!TakeChar(text, 'x') && !TakeChar(text, 'X')) return 0;
  return TakeDigits(text, 16).value_or(0);
}

uint32_t ParseHexOrDecimal(std::string_view text) {
  if (text.starts_with("0x")) return ParseHexWithX(text.substr(1));
  return text.starts_with('x') ? ParseHexWithX(text) : ParseWrappedInt(text);
}

int ParseWrappedInt(std::string_view text) {
  const bool is_negative = TakeSign(text);
  const int64_t magnitude = TakeDigits(text, 10).value_or(0);  // At most UINT32_MAX.
  const int64_t value =
      std::clamp<int64_t>(is_negative ? -magnitude : magnitude, INT_MIN, UINT32_MAX);
  return static_cast<int>(static_cast<uint32_t>(value));
}

std::string FormatUnsigned(uint32_t value) { return std::to_string(value); }

std::string FormatUnsignedZeroPadded(uint32_t value, int width) {
  return FormatText("%0*u", std::max(width, 0), value);
}

std::string FormatHex(uint32_t value) { return FormatHexZeroPadded(value, 0); }

std::string FormatHexZeroPadded(uint32_t value, int width) {
  return FormatText("x%0*X", std::max(width, 0), value);
}

std::string FormatFixed(double value, int decimals) {
  // The sign of a NaN differs from system to system.
  return std::isnan(value) ? "nan" : FormatText("%.*f", decimals, value);
}

std::string FormatDouble(double value, TrailingZeros zeros) {
  std::string text = FormatFixed(value, 6);
  if (zeros == TrailingZeros::kCut) {
    TrimTrailingChar(text, '0');
    TrimTrailingChar(text, '.');
  }
  return text;
}

std::string EncodeIntKey(uint32_t value) {
  std::string key(4, '\0');
  for (char& digit : key) {
    digit = static_cast<char>(value % 255 + 1);
    value /= 255;
  }
  return key;
}
