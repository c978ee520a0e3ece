#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bayesnet/model/numeric/vector.h"

// The open ends of a state's interval.
inline constexpr double kLowestBound = -2147483647.0;
inline constexpr double kHighestBound = 2147483647.0;

// "(2.5,7)", with "~" for an open end.
std::string FormatInterval(const CDoubleVector& interval);
std::optional<CDoublePair> ParseInterval(std::string_view text);
