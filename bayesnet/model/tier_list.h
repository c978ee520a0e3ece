#pragma once

#include <utility>
#include <vector>

#include "bayesnet/model/variable_list.h"

class CBayesNetModel;

// Whether candidate parents are sorted by their mutual information with the child.
enum class CandidateOrder { kUnscored, kScored };

struct CParentLimits {
  int functional = 10;
  int ordinary = 5;
};

// What structure learning may do: a variable takes parents from earlier tiers only, up to a limit,
// and always takes the fixed variables among them. A variable may stand in several tiers.
class CTierList : public std::vector<CVariableList> {
 public:
  CTierList() = default;
  explicit CTierList(CParentLimits limits) : limits_(limits) {}

  void Copy(const CTierList& other) { *this = other; }

  CParentLimits GetParentLimits() const { return limits_; }
  void SetParentLimits(CParentLimits limits) { limits_ = limits; }

  const CVariableList& GetFixedVariables() const { return fixed_; }
  void SetFixedVariables(CVariableList variables) { fixed_ = std::move(variables); }

  // Each once, in tier order.
  CVariableList GetAllVariables() const;

  bool ContainsVariable(const CVariable* variable) const;
  bool IsOutsideFirstTier(const CVariable* variable) const;  // False without tiers.
  bool HasVariableWithSecondValue() const;

  // The members of the tiers before the variable's last: the fixed ones in tier order, then the
  // others from back to front or, when scored, the least telling first. Defined in
  // bayesnet/inference.
  CVariableList GetCandidateParents(const CBayesNetModel& model, CVariable& variable,
                                    CandidateOrder order) const;

  // From every tier and from the fixed variables. A tier that becomes empty stays.
  void RemoveVariable(const CVariable* variable);

 private:
  CParentLimits limits_;
  CVariableList fixed_;
};
