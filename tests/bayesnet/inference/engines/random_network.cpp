/*
 * Builds a network that depends only on a seed and its options, and answers queries on it by
 * summing over every configuration. Construction adds variables, then arcs, then tables, since
 * each step needs the one before. All draws come from one generator, so an added or dropped draw
 * changes everything after it. Queries are drawn from the same stream, and Enumerate then reads
 * the evidence they left in the model.
 */
#include "tests/bayesnet/inference/engines/random_network.h"

#include <algorithm>
#include <utility>

#include "bayesnet/model/configurations.h"

namespace {

// Unlike std::shuffle, the same with every standard library.
template <typename Element>
void Shuffle(std::vector<Element>& elements, CMersenneTwister& random) {
  // The cast comes before the subtraction, so an empty vector gives -1 and no pass.
  for (int i = static_cast<int>(elements.size()) - 1; i > 0; --i) {
    std::swap(elements[i], elements[random.RandomInt(0, i)]);
  }
}

int Apply(FunctionType function, int a, int b, int highest) {
  // The enumerator's number is the index, so the order here must match FunctionType. With highest
  // = 2, a = 1 and b = 2 give max 2, min 1 and a sum cut from 3 to 2.
  const int results[] = {0,     std::max(a, b), std::min(a, b),          a | b,
                         a ^ b, a & b,          std::min(a + b, highest)};
  return results[static_cast<int>(function)];
}

// The distribution of the function's value for two independent contributions.
CDoubleVector Convolve(FunctionType function, const CDoubleVector& a, const CDoubleVector& b) {
  CDoubleVector result(a.GetCount());
  for (int i = 0; i < a.GetCount(); ++i) {
    for (int j = 0; j < b.GetCount(); ++j) {
      // For kOr, {0.2, 0.8} combined with itself gives 0.2 * 0.2 = 0.04 for state 0 and 0.96 for
      // state 1.
      result.AddAt(Apply(function, i, j, a.GetCount() - 1), a[i] * b[j]);
    }
  }
  return result;
}

CStateList StatesOf(const CVariableList& variables, const CStateList& world) {
  CStateList states;
  for (const CVariable* variable : variables) states.push_back(world.FindStateOf(*variable));
  return states;
}

}  // namespace

CRandomNetwork::CRandomNetwork(uint32_t seed, Options options) : random_(seed), options_(options) {
  AddVariables();
  AddArcs();
  for (CVariable* variable : GetConnectedVariables()) AddTables(*variable);
}

void CRandomNetwork::AddVariables() {
  for (int i = random_.RandomInt(2, options_.max_variables); i > 0; --i) {
    const bool is_functional = options_.with_functions && random_.RandomInt(0, 2) > 0;
    const FunctionType function{is_functional ? random_.RandomInt(1, 6) : 0};
    // Bitwise results need two states: with three, 1 | 2 would be 3, past the last index.
    const bool is_logical = function >= FunctionType::kOr && function <= FunctionType::kAnd;
    Add(FormatText("V%d", i), is_logical ? 2 : random_.RandomInt(2, 3)).SetFunctionType(function);
  }
}

void CRandomNetwork::AddArcs() {
  CVariableList ranked = GetAllVariables();
  Shuffle(ranked, random_);
  // This first arc makes sure that something is connected. Arcs run from a lower rank to a higher
  // one, so no cycle can arise, whatever order they are added in.
  std::vector<std::pair<CVariable*, CVariable*>> arcs{{ranked[0], ranked[1]}};
  for (size_t child = 2; child < ranked.size(); ++child) {
    for (size_t parent = 0; parent < child; ++parent) {
      if (random_.RandomInt(0, 4) < 2) arcs.emplace_back(ranked[parent], ranked[child]);
    }
  }
  Shuffle(arcs, random_);
  for (const auto& [parent, child] : arcs) AddArc(parent, child);
}

CDoubleVector CRandomNetwork::DrawRow(const CVariable& variable) {
  CDoubleVector row(variable.GetStateCount());
  // Values start at 0.2 and at most one is cleared later, so with two states or more the sum stays
  // above 0.
  for (double& value : row) value = 0.2 + random_.NextReal();
  if (options_.with_zeros && random_.RandomInt(0, 1) == 0) {
    row.Set(random_.RandomInt(0, row.GetCount() - 1), 0);
  }
  row.NormalizeTo(1);
  return row;
}

void CRandomNetwork::AddTables(CVariable& variable) {
  const CVariableFamily family = variable.GetFamily();
  const bool has_parent_tables = variable.IsFunctional() && variable.HasParents();
  for (const CProbabilityQuery& row : has_parent_tables ? family.EnumerateSingleParentStates()
                                                        : family.EnumerateParentConfigurations()) {
    SetConditionalProbabilities(DrawRow(variable), row, kFromCaller);
  }
  if (!has_parent_tables) return;

  // The rows for single parent states must be stored by now: they are read back here and folded,
  // parent by parent, into the full rows that Enumerate looks up.
  for (const CProbabilityQuery& row : family.EnumerateParentConfigurations()) {
    CDoubleVector values;
    for (const CState* given : row.GetGivens()) {
      const auto part = GetConditionalProbabilities(CProbabilityQuery(&variable, {given})).values;
      values = values.IsEmpty() ? part : Convolve(variable.GetFunctionType(), values, part);
    }
    SetConditionalProbabilities(values, row, kFromCaller);
  }
}

CVariableList CRandomNetwork::DrawEvidenceAndQuery() {
  ClearEvidence();
  CVariableList query;
  for (CVariable* variable : GetConnectedVariables()) {
    // On average a quarter of the variables is asked for and a quarter observed. Either set can be
    // empty, and zeros in the tables can make the evidence impossible.
    const int role = random_.RandomInt(0, 3);
    if (role == 0) query.push_back(variable);
    if (role != 1) continue;
    const int state = random_.RandomInt(0, variable->GetStateCount() - 1);
    variable->SetEvidenceState(variable->FindStateByIndex(state));
  }
  Shuffle(query, random_);
  return query;
}

CRandomNetwork::Answer CRandomNetwork::Enumerate(const CVariableList& query) const {
  Answer answer{CPotential(CTableShape::Of(query))};
  // Observed variables offer just their observed state, so the total comes to the probability of
  // the evidence.
  const auto choices = GetConnectedVariables().GetStateLists(StateScope::kEvidenceOnly);
  ForEachConfiguration(choices, [&](const CStateList& world) {
    double probability = 1;
    for (const CState* state : world) {
      const CProbabilityKey key(state, StatesOf(state->GetOwner().GetParents(), world));
      probability *= GetProbability(key).value();
    }
    CIntArray cell;
    for (const CState* state : StatesOf(query, world)) cell.push_back(state->GetIndex());
    // Worlds that differ only outside the query share a cell, so adding sums the other variables
    // out.
    answer.table.SetValue(cell, answer.table.GetValue(cell) + probability);
    answer.total += probability;
  });
  return answer;
}
