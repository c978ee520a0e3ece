/*
 * Supplies the learning tests with data from a network whose tables are known, and measures how
 * much of it was found again. DrawKnownRows samples complete rows and then blanks cells at random,
 * while HasKnownTables and ArcsOf compare a learned model with the source. The generator starts
 * from a fixed seed, so equal arguments give equal rows.
 */
#include "tests/bayesnet/inference/learning/known_network.h"

#include <algorithm>
#include <cmath>

#include "util/lists.h"
#include "util/mersenne_twister.h"

namespace {

class CKnownNetwork : public CNetwork {
 public:
  CKnownNetwork() : CNetwork("A B C D") {
    Connect(kKnownArcs);
    SetTable("A", {{0.3, 0.7}});
    SetTable("B", {{0.6, 0.4}});
    SetTable("C", {{0.9, 0.1}, {0.5, 0.5}, {0.4, 0.6}, {0.1, 0.9}});
    SetTable("D", {{0.2, 0.8}, {0.85, 0.15}});
  }

  // The variables were added parents first.
  CStateList Draw(CMersenneTwister& random) const {
    // Each variable is drawn from the row that its parents' drawn states select, so a parent must
    // already be in the list. For p(D|A=0) = (0.2, 0.8), a draw of 0.5 passes 0.2 and picks D=1.
    CStateList drawn;
    for (CVariable* variable : GetAllVariables()) {
      CStateList givens;
      for (CVariable* parent : variable->GetParents()) givens.push_back(drawn.FindStateOf(*parent));
      const auto row = GetConditionalProbabilities(CProbabilityQuery(variable, givens));
      drawn.push_back(variable->FindStateByIndex(row.values.IndexOfCumulative(random.NextReal())));
    }
    return drawn;
  }
};

}  // namespace

CObservationTable DrawKnownRows(int row_count, double missing_share) {
  const CKnownNetwork known;
  CMersenneTwister random(1);
  CObservationTable table;
  table.AddColumns(known.GetVariableNames());
  for (int row = 0; row < row_count; ++row) {
    CStringArrayEx cells;
    for (const CState* state : known.Draw(random)) {
      // The gap test takes a number from the generator even when the share is 0. The states under
      // the gaps are therefore the same for any share, and a shorter table is the beginning of a
      // longer one.
      cells.push_back(random.NextReal() < missing_share ? "*" : state->GetName());
    }
    table.AddRow(0, 0, cells);
  }
  return table;
}

bool HasKnownTables(const CNetwork& net, double tolerance) {
  const CKnownNetwork known;
  return std::ranges::all_of(
      known.GetProbabilitiesByOrigin(Origin::kExplicit), [&](const CProbabilityEntry& entry) {
        // Keys go through their text because the two networks have separate variables. A
        // probability that is absent fails the check, but extra entries in the learned network go
        // unnoticed.
        const auto learned = net.GetProbability(net.Key(entry.GetKey().ToString()));
        return learned && std::abs(*learned - entry.GetValue()) <= tolerance;
      });
}

std::string ArcsOf(const CBayesNetModel& model) {
  CStringList arcs;
  for (const CVariable* parent : model.GetAllVariables()) {
    for (const CVariable* child : parent->GetChildren()) {
      arcs.push_back(parent->GetName() + ">" + child->GetName());
    }
  }
  // Sorting makes the text independent of the order in which arcs were added. Variables without
  // arcs do not show up in it.
  SortStringList(arcs);
  return JoinWithChar(arcs, ' ');
}
