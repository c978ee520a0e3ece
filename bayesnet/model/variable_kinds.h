#pragma once

#include <memory>
#include <string_view>

#include "bayesnet/model/numeric/distribution.h"
#include "bayesnet/model/numeric/listed_distribution.h"
#include "bayesnet/model/variable.h"

// A variable that is also the distribution of its numeric values.
template <typename Distribution>
class CDistributedVariable final : public CVariable, public Distribution {
 public:
  CDistributedVariable(std::string_view name, int index, CUserValues user_values,
                       const Distribution& distribution)
      : CVariable(name, index, user_values), Distribution(distribution) {}

  const CDistribution& GetDistribution() const override { return *this; }
};

using CDiscreteVariable = CDistributedVariable<CNoDistribution>;
using CEmpiricalVariable = CDistributedVariable<CEmpiricalDistribution>;
using CIntegerVariable = CDistributedVariable<CIntegerDistribution>;
using CBinomialVariable = CDistributedVariable<CBinomialDistribution>;
using CMultinomialVariable = CDistributedVariable<CMultinomialDistribution>;
using CNormalVariable = CDistributedVariable<CNormalDistribution>;
using CPairVariable = CDistributedVariable<CPairDistribution>;
using CRangeValueVariable = CDistributedVariable<CRangeValueDistribution>;

// A variable of the distribution's kind, with a copy of its parameters; a CDiscreteVariable
// without one. Null for a distribution that is of none of the eight kinds.
std::unique_ptr<CVariable> CreateVariable(std::string_view name, int index,
                                          CUserValues user_values = {},
                                          const CDistribution* distribution = nullptr);
