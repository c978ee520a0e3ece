#pragma once

#include <string>

#include "bayesnet/model/numeric/vector.h"

// A case record is a CIntVector with one code for each column: the index of a state, kMissingCode,
// or the imputed code of a state that EM has filled in.

inline constexpr int kMissingCode = -1;

constexpr int ImputedStateCode(int state) { return -2 - state; }
constexpr int DecodeStateCode(int code) { return code < kMissingCode ? -2 - code : code; }

bool HasMissingValue(const CIntVector& record);
bool IsMissingAt(const CIntVector& record, int column);  // Also true beyond the end.

// Equal for records with the same states, whether observed or filled in.
std::string MakeRecordKey(const CIntVector& record);
