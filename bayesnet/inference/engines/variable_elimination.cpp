/*
 * Answers a query by multiplying one factor for each family and summing variables out as early as
 * it can. The families come children first, so when a variable's own family is reached, the
 * factors of its children have been built and wait in a pending list. Its factor absorbs the
 * waiting ones that overlap with it, loses the variable unless that is queried or observed, and
 * joins the list itself. What is left at the end is multiplied into the answer.
 */
#include "bayesnet/inference/engines/variable_elimination.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "util/logger.h"

namespace {

constexpr int kTraceLevel = 5;

bool IsTracing() { return GetLogger().Wants(kTraceLevel); }

void Trace(const std::string& step, const CPotential& factor) {
  GetLogger().Printf(kTraceLevel, "VE %s: total %d", step.c_str(), factor.GetEntryCount());
  factor.Print(kTraceLevel);
}

// Sweeps the list again and again, placing each variable whose parents are placed.
CVariableList ParentsFirst(CVariableList waiting) {
  CVariableList order;
  std::unordered_set<const CVariable*> placed;
  const auto is_placed = [&](const CVariable* variable) { return placed.contains(variable); };
  while (!waiting.empty()) {
    for (CVariable* variable : waiting) {
      if (!std::ranges::all_of(variable->GetParents(), is_placed)) continue;
      placed.insert(variable);
      order.push_back(variable);
    }
    // Erased after the sweep, since erasing inside it would invalidate the loop. A sweep that
    // places nothing means a cycle or a parent outside the list, and gives an empty order.
    if (std::erase_if(waiting, is_placed) == 0) return {};
  }
  return order;
}

// Multiplies the pending factors that share a variable with the family's factor into it.
void Absorb(CPotentialList& pending, const CVariableFamily& family, CPotential& factor) {
  if (IsTracing()) Trace("BEFORE PRODUCT " + family.ToString(), factor);
  for (auto other = pending.begin(); other != pending.end();) {
    // The factor grows as it absorbs, so one skipped early may overlap with it later. It can stay
    // pending: whatever mentions the family's own variable overlaps from the start, and the rest
    // waits for a later product.
    if (!factor.SharesVariables(*other)) {
      ++other;
      continue;
    }
    factor.Multiply(*other);
    other = pending.erase(other);
    if (IsTracing()) Trace("AFTER PRODUCT " + family.ToString(), factor);
  }
}

void Marginalize(const CVariable& variable, CPotential& factor) {
  factor.SumOut(variable.GetName());
  if (IsTracing()) Trace("AFTER MARGINALIZE " + variable.GetName(), factor);
}

std::optional<CPotential> MultiplyRemaining(CPotentialList pending) {
  if (pending.empty()) return std::nullopt;
  CPotential product = std::move(pending.front());
  for (size_t i = 1; i < pending.size(); ++i) {
    product.Multiply(pending[i]);
    if (IsTracing()) Trace("AFTER PRODUCT", product);
  }
  return product;
}

}  // namespace

std::vector<CVariableFamily> CVariableElimination::BuildEliminationOrder() const {
  std::vector<CVariableFamily> order;
  for (CVariable* variable : ParentsFirst(Model().GetConnectedVariables())) {
    order.push_back(variable->GetFamily());
  }
  std::ranges::reverse(order);

  if (IsTracing()) {
    GetLogger().Write(kTraceLevel, "VE ELIM SEQ:");
    for (const CVariableFamily& family : order) GetLogger().Write(kTraceLevel, family.ToString());
  }
  return order;
}

// A variable's own family is the last factor that mentions it, so it can be summed out at once.
std::optional<CPotential> CVariableElimination::Compute(const CVariableList& query) {
  CPotentialList pending;  // The newest first.
  for (const CVariableFamily& family : BuildEliminationOrder()) {
    auto factor = FamilyFactor(family);
    if (!factor) return std::nullopt;
    Absorb(pending, family, *factor);

    const CVariable& variable = *family.GetVariable();
    if (!variable.HasEvidence() && !Contains(query, &variable)) Marginalize(variable, *factor);
    // An empty factor stays out, and if all do, the answer is nothing.
    if (!factor->IsEmpty()) pending.insert(pending.begin(), std::move(*factor));
  }
  return MultiplyRemaining(std::move(pending));
}
