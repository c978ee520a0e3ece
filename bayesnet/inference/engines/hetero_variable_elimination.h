#pragma once

#include <optional>
#include <string>

#include "bayesnet/inference/engines/deputies.h"
#include "bayesnet/inference/engines/inference_engine.h"

// Exact inference for models with functional variables, which never builds their whole tables.
//
// A functional variable X has one heterogeneous factor for each parent, in which X is only that
// parent's contribution; such factors are combined by X's function instead of multiplied. The
// outcome is the deputy X', tied to X by an identity factor. So it is X' that X's children depend
// on, and that carries the evidence or the query. The deputies stay in the model as long as the
// engine lives.
class CHeteroVariableElimination : public CInferenceEngine {
 public:
  struct Factors {
    CVariableList order;  // Of elimination.
    CPotentialList homogeneous;
    CPotentialList heterogeneous;
  };

  explicit CHeteroVariableElimination(CBayesNetModel& model);

  std::string DeputyName(const CVariable& variable) const;

  // Both give nothing when a table entry or a deputy is missing. BuildFactors also gives nothing
  // for a function that does not fit its variable's states, such as OR over three.
  std::optional<Factors> BuildFactors(const CVariableList& query) const;
  std::optional<CPotential> MakeIdentityFactor(const CVariable& variable) const;

  void EliminateVariable(const CVariable& variable, Factors& factors) const;

 private:
  std::optional<CPotential> Compute(const CVariableList& query) override;

  bool AddOrdinaryFactor(CVariable& variable, Factors& factors) const;
  bool AddFunctionalFactors(CVariable& variable, Factors& factors) const;
  std::optional<CPotential> FactorOverDeputies(const CVariableFamily& family) const;
  CPotential EliminateAll(Factors factors) const;

  CDeputies deputies_;
};
