#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Recognising. These look at the characters only: "-" passes for an integer, "." for a decimal
// and "..." for an address.

bool IsInt32Text(std::string_view text);
bool IsDecimalText(std::string_view text);
bool IsIpv4Text(std::string_view text);
bool IsIpv4MaskText(std::string_view text);
bool IsIpv4PortText(std::string_view text);
bool IsHexText(std::string_view text);  // "x1F"
bool StartsWithDigit(std::string_view text);
std::optional<size_t> LastNonDigitIndex(std::string_view text);

// Parsing. White space and a sign may come first, and whatever follows the number is ignored.
// A number beyond the type's range gives the nearest value in it.

// Both remove the number from the front of the text. Without one, the text stays as it is.
std::optional<int> TakeInt(std::string_view& text);
std::optional<double> TakeDouble(std::string_view& text);

// Takes integers with the separator between them until one is missing; true when none was.
bool TakeInts(std::string_view& text, char separator, std::initializer_list<int*> values);

// All four give 0 for a text without a number.
int ParseInt(std::string_view text);
double ParseDouble(std::string_view text);
uint32_t ParseHexWithX(std::string_view text);      // "x1f", "X1F"
uint32_t ParseHexOrDecimal(std::string_view text);  // "x1f", "0x1f", "31", by ParseWrappedInt

// Reads a negative int back from its FormatUnsigned text too: "4294967295" is -1. A number below
// INT_MIN or above UINT32_MAX gives the nearer of the two.
int ParseWrappedInt(std::string_view text);

// Formatting. A number wider than its width is not cut.

std::string FormatUnsigned(uint32_t value);
std::string FormatUnsignedZeroPadded(uint32_t value, int width);
std::string FormatHex(uint32_t value);  // "xFF"
std::string FormatHexZeroPadded(uint32_t value, int width);
std::string FormatFixed(double value, int decimals);

enum class TrailingZeros { kKeep, kCut };

// Six decimals: "2.500000", or "2.5" with the zeros cut.
std::string FormatDouble(double value, TrailingZeros zeros);

// Four characters, none of them NUL: the base-255 digits, lowest first, each plus one.
std::string EncodeIntKey(uint32_t value);
