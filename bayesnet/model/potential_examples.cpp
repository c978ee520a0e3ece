/*
 * Builds small potentials, multiplies them, sums variables out and prints the tables. Nothing is
 * compared, so the printed output is the only result.
 */
#include <utility>

#include "bayesnet/model/potential.h"

namespace {

constexpr int kLevel = 2;

CPotential SumOfStates(CTableShape shape) {
  CPotential potential(std::move(shape));
  // The loop has no bound of its own: it ends at the first index that IndexToConfig turns into no
  // configuration. States 2, 3 and 4 of X, Y and Z get the value 9.
  for (int index = 0; const auto states = potential.IndexToConfig(index); ++index) {
    potential.SetValueAt(index, states->Sum());
  }
  return potential;
}

CPotential WithEntries(CTableShape shape, const CDoubleVector& entries) {
  CPotential potential(std::move(shape));
  for (int i = 0; i < entries.GetCount(); ++i) potential.SetValueAt(i, entries[i]);
  return potential;
}

}  // namespace

void TestPotentialProducts() {
  CPotential first = SumOfStates({{"X", "Y", "Z"}, {3, 4, 5}});
  first.Print(kLevel, "test1:");
  const CPotential second = SumOfStates({{"X", "A"}, {3, 10}});
  second.Print(kLevel, "test2:");
  first.MultiplyShared(second);
  first.Print(kLevel);
  for (const char* name : {"X", "Y", "Z"}) first.SumOut(name);
  first.Print(kLevel);
}

void TestPotentialFactorization() {
  for (const double probability : {0.2881, 0.0393}) {
    CPotential effect = WithEntries({{"E'", "E"}, {2, 2}}, {1, 1, -1, 0});
    effect.Multiply(WithEntries({{"E'"}, {2}}, {probability, 1}));
    effect.SumOut("E'");
    effect.Print(kLevel, "test3:");
  }
}
