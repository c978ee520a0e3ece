/*
 * Creates the variable class that matches the runtime type of a distribution, by trying the known
 * kinds in turn.
 */
#include "bayesnet/model/variable_kinds.h"

namespace {

template <typename Kind, typename... OtherKinds>
std::unique_ptr<CVariable> CreateOfKind(std::string_view name, int index, CUserValues user_values,
                                        const CDistribution& distribution) {
  // The first kind that the cast accepts wins, so a kind derived from another one listed would
  // have to stand before it. When no kinds are left, the result is null.
  if (const auto* parameters = dynamic_cast<const Kind*>(&distribution)) {
    return std::make_unique<CDistributedVariable<Kind>>(name, index, user_values, *parameters);
  }
  if constexpr (sizeof...(OtherKinds) > 0) {
    return CreateOfKind<OtherKinds...>(name, index, user_values, distribution);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<CVariable> CreateVariable(std::string_view name, int index, CUserValues user_values,
                                          const CDistribution* distribution) {
  // May be a local, because the new variable copies its parameters.
  const CNoDistribution none;
  return CreateOfKind<CNoDistribution, CEmpiricalDistribution, CIntegerDistribution,
                      CBinomialDistribution, CMultinomialDistribution, CNormalDistribution,
                      CPairDistribution, CRangeValueDistribution>(
      name, index, user_values, distribution ? *distribution : none);
}
