// Learning from records drawn from drawn networks, with values hidden at random: EM never leaves
// the observed values less likely than it found them, and what fails changes nothing.
//
// Each draw comes from one seed, which a failing check prints. LEARNING_SEED=n runs that draw
// alone, and LEARNING_DRAWS=n sets how many run.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bayesnet/inference/learning/em_case.h"
#include "tests/bayesnet/inference/engines/random_network.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"

namespace {

constexpr char kSeedVariable[] = "LEARNING_SEED";
constexpr uint32_t kDefaultDraws = 400;
constexpr int kHidden = -1;

using Record = std::vector<int>;  // A state index for each connected variable, or kHidden.

// The connected variables, each after its parents.
CVariableList ParentsFirst(const CBayesNetModel& model) {
  CVariableList order;
  while (order.size() < model.GetConnectedVariables().size()) {
    for (CVariable* variable : model.GetConnectedVariables()) {
      const auto is_placed = [&](const CVariable* parent) { return Contains(order, parent); };
      if (!Contains(order, variable) && std::ranges::all_of(variable->GetParents(), is_placed)) {
        order.push_back(variable);
      }
    }
  }
  return order;
}

class CLearningDraw {
 public:
  explicit CLearningDraw(uint32_t seed)
      : net_(seed, {.max_variables = 4, .with_zeros = seed % 4 == 0}), random_(seed) {
    const int count = random_.RandomInt(5, 25);
    for (int i = 0; i < count; ++i) records_.push_back(DrawRecord());
    HideValues();
    for (CVariable* variable : net_.GetAllVariables()) variable->RemoveAllProbabilityEntries();
  }

  CRandomNetwork& Net() { return net_; }

  CObservationTable Observations() const {
    const CVariableList& columns = net_.GetConnectedVariables();
    CStringList lines{columns.ToString()};
    for (const Record& record : records_) {
      std::string line;
      for (const int state : record) {
        line += (line.empty() ? "" : ",") + (state == kHidden ? "*" : std::to_string(state));
      }
      lines.push_back(line);
    }
    return ObservationsOf(lines);
  }

  // The natural logarithm of the probability of every record's observed values, by enumeration.
  double ObservedLogLikelihood() {
    double sum = 0;
    for (const Record& record : records_) {
      net_.ClearEvidence();
      for (size_t i = 0; i < record.size(); ++i) {
        CVariable* variable = net_.GetConnectedVariables()[i];
        if (record[i] != kHidden) variable->SetEvidenceState(variable->FindStateByIndex(record[i]));
      }
      sum += std::log(net_.Enumerate({}).total);
    }
    net_.ClearEvidence();
    return sum;
  }

  // Every row of every table is there, and sums to 1.
  bool HasDistributions() const {
    for (CVariable* variable : net_.GetConnectedVariables()) {
      for (const CProbabilityQuery& row : variable->GetTableRows()) {
        const auto stored = net_.GetConditionalProbabilities(row);
        if (!stored.is_complete || std::abs(stored.values.Sum() - 1) > 1e-9) return false;
        if (std::ranges::any_of(stored.values, [](double value) { return value < 0; })) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  Record DrawRecord() {
    const CVariableList& columns = net_.GetConnectedVariables();
    Record record(columns.size(), kHidden);
    for (CVariable* variable : ParentsFirst(net_)) {
      CStateList givens;
      for (const CVariable* parent : variable->GetParents()) {
        givens.push_back(parent->FindStateByIndex(record[IndexOf(columns, parent)]));
      }
      const CDoubleVector row =
          net_.GetConditionalProbabilities(CProbabilityQuery(variable, givens)).values;
      double draw = random_.NextReal();
      int state = 0;
      while (state + 1 < row.GetCount() && draw >= row[state]) draw -= row[state++];
      record[IndexOf(columns, variable)] = state;
    }
    return record;
  }

  // None, some at random, or a whole column and some others.
  void HideValues() {
    const int how = random_.RandomInt(0, 2);
    if (how == 0) return;
    const int columns = static_cast<int>(records_.front().size());
    const int column = how == 2 ? random_.RandomInt(0, columns - 1) : -1;
    for (Record& record : records_) {
      for (int i = 0; i < columns; ++i) {
        if (i == column || random_.RandomInt(0, 4) == 0) record[i] = kHidden;
      }
    }
  }

  static int IndexOf(const CVariableList& variables, const CVariable* variable) {
    return static_cast<int>(std::ranges::find(variables, variable) - variables.begin());
  }

  CRandomNetwork net_;
  CMersenneTwister random_;
  std::vector<Record> records_;
};

}  // namespace

TEST_CASE("EM never lowers the likelihood of the observed values, and what fails changes nothing") {
  int succeeded = 0;
  int failed = 0;
  int incomplete = 0;  // Draws with a hidden value.
  for (const uint32_t seed : DrawnSeeds(kSeedVariable, kDefaultDraws)) {
    INFO(ReplaySetting(kSeedVariable, seed));
    CLearningDraw draw(seed);
    CRandomNetwork& net = draw.Net();
    net.GetObservationTable() = draw.Observations();
    REQUIRE(net.Learn());
    if (!CollectEMCases(*net.GetCaseTable()).empty()) ++incomplete;

    // The tables now hold the estimates from the complete records, and starting values.
    const double start = draw.ObservedLogLikelihood();
    const CStringList before = StoredEntries(net);
    const CRandomSeedOverride restarts(seed);
    if (net.RunEMWithRestarts(1 + static_cast<int>(seed % 2))) {
      ++succeeded;
      CHECK(draw.HasDistributions());
      const double after = draw.ObservedLogLikelihood();
      CHECK(after >= start - 1e-9 * (1 + std::abs(start)));
    } else {
      ++failed;
      CHECK(StoredEntries(net) == before);
    }

    if (seed % 5 == 0) {
      const CStringList learned = StoredEntries(net);
      net.GetObservationTable() = ObservationsOf({net.GetConnectedVariables().ToString()});
      CHECK_FALSE(net.Learn());
      CHECK(StoredEntries(net) == learned);
    }
  }
  MESSAGE("EM succeeded ", succeeded, " times and failed ", failed, " times");
  if (IsReplaying(kSeedVariable)) return;
  CHECK(incomplete > succeeded / 2);
  CHECK(succeeded > failed);
}
