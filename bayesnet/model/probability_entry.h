#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "bayesnet/model/probability_key.h"

// How a stored probability came about. Only an explicit value replaces an explicit one.
enum class Origin {
  kExplicit = 0,
  kCounted = 1,
  kEM = 2,
  kDerived = 3,
  kInitial = 4,
  kUnset = 5,
};

// Who stores a probability. The origin is kept with the value; the tag only labels traces.
struct CProbabilitySource {
  Origin origin;
  std::string_view tag;
};

inline constexpr CProbabilitySource kFromCaller{Origin::kExplicit, "G.ADD"};
inline constexpr CProbabilitySource kFromCounts{Origin::kCounted, "G.OBS"};
inline constexpr CProbabilitySource kFromEM{Origin::kEM, "G.OBS"};
inline constexpr CProbabilitySource kFromInference{Origin::kDerived, "G.COM"};
inline constexpr CProbabilitySource kFromBayesRuleForParent{Origin::kDerived, "G.BR1"};
inline constexpr CProbabilitySource kFromBayesRuleForChild{Origin::kDerived, "G.BR2"};
inline constexpr CProbabilitySource kFromSumRule{Origin::kDerived, "G.SR1"};
inline constexpr CProbabilitySource kFromUniformStart{Origin::kInitial, "G.UNI"};
inline constexpr CProbabilitySource kFromRandomStart{Origin::kInitial, "G.RAN"};

// What a removal does with explicit probabilities.
enum class ExplicitEntries { kRemove, kKeep };

// One stored probability.
class CProbabilityEntry {
 public:
  CProbabilityEntry() = default;
  CProbabilityEntry(double value, CProbabilityKey key, Origin origin)
      : value_(value), key_(std::move(key)), origin_(origin) {}

  void Assign(const CProbabilityEntry& other) { *this = other; }

  double GetValue() const { return value_; }
  const CProbabilityKey& GetKey() const { return key_; }
  const std::string& GetKeyText() const { return key_.GetKeyText(); }
  Origin GetOrigin() const { return origin_; }
  bool IsExplicit() const { return origin_ == Origin::kExplicit; }

 private:
  double value_ = 0;
  CProbabilityKey key_;
  Origin origin_ = Origin::kUnset;
};
