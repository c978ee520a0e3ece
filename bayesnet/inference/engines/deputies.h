#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bayesnet/model/model.h"

// A name whose only apostrophe is its last character. The empty name counts as one.
bool IsDeputyName(std::string_view name);
std::string StripDeputyMark(std::string_view name);

// Unconnected copies of variables, which stay in the model as long as this object lives. Neither
// their coming nor their going makes the model count as modified.
class CDeputies {
 public:
  struct Pair {
    CVariable* variable;
    CVariable* deputy;
  };

  explicit CDeputies(CBayesNetModel& model) : model_(model) {}
  CDeputies(const CDeputies&) = delete;
  CDeputies& operator=(const CDeputies&) = delete;
  ~CDeputies();

  // The deputy of X is called X', or gets further apostrophes while the model has that name.
  static std::string PreferredName(const CVariable& variable);
  void Add(CVariable& variable);

  CVariable* Find(const CVariable& variable) const;  // Null when it has no deputy.

  auto begin() const { return pairs_.begin(); }
  auto end() const { return pairs_.end(); }

 private:
  CBayesNetModel& model_;
  std::vector<Pair> pairs_;
};
