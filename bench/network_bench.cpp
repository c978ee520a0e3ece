#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bayesnet/model/model.h"
#include "bayesnet/model/probability_query.h"
#include "bench/figure.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kBinaryVariables = 16;
constexpr int kEntries = 1 << kBinaryVariables;

// Row n holds the digits of n, so that no two are equal.
std::string DistinctRows(int count) {
  std::string text = "A,B,C,D,E\n";
  for (int row = 0; row < count; ++row) {
    text += JoinWithChar(SplitChars(FormatText("%05d", row)), ',') + '\n';
  }
  return text;
}

double LoadingGrowth() {
  CBayesNetModel model;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    CVariable* variable = model.AddVariable(name);
    for (int digit = 0; digit < 10; ++digit) variable->AddState(std::to_string(digit));
  }
  const CTempFolder folder;
  const auto load_and_code = [&](int count) {
    return [&model, count, path = folder.Write(std::to_string(count), DistinctRows(count))] {
      // Both sizes start on fresh memory; the allocator would keep only the small one's at hand.
      malloc_trim(0);
      CObservationTable observations;
      observations.LoadFile(path, {});
      CCaseTable cases(model.GetAllVariables());
      cases.FillFromObservations(observations);
      if (cases.GetRecordCount() != count) std::abort();
    };
  };
  return TimeRatio(load_and_code(100'000), load_and_code(10'000));
}

// Over V0, V1 and so on, taking every `step`-th.
CPotential BinaryTable(int step) {
  CTableShape shape;
  for (int i = 0; i < kBinaryVariables; i += step) {
    shape.names.push_back(FormatText("V%d", i));
    shape.cardinalities.push_back(2);
  }
  CPotential table(shape);
  for (int i = 0; i < table.GetEntryCount(); ++i) table.SetValueAt(i, 1);
  return table;
}

double CostInPlainLoops(const std::function<void()>& work) {
  const std::vector<double> a(kEntries, 0.5);
  const std::vector<double> b(kEntries, 0.25);
  std::vector<double> product(kEntries);
  return TimeRatio(work, [&] {
    for (int i = 0; i < kEntries; ++i) product[i] = a[i] * b[i];
    benchmark::DoNotOptimize(product);
  });
}

double MultiplyCost() {
  CPotential table = BinaryTable(1);
  const CPotential factor = BinaryTable(2);
  return CostInPlainLoops([&] { table.Multiply(factor); });
}

// Includes a copy of the table. The first variable is the worst: its sums are the shortest runs.
double SumOutCost() {
  const CPotential table = BinaryTable(1);
  CPotential copy;
  return CostInPlainLoops([&] {
    copy = table;
    copy.SumOut("V0");
  });
}

constexpr int kChainLength = 24;
constexpr int kObservedChildren = 300;
constexpr int kObservations = 100;

CVariable& AddBinary(CBayesNetModel& model, const std::string& name) {
  CVariable& variable = *model.AddVariable(name);
  variable.AddState("0");
  variable.AddState("1");
  return variable;
}

// Gives every row of the variable's table the same two values.
void FillTable(CBayesNetModel& model, CVariable& variable, double first) {
  for (const CProbabilityQuery& row : variable.GetTableRows()) {
    model.SetConditionalProbabilities({first, 1 - first}, row, kFromCaller);
  }
}

// V0 to V23, each the child of the two before it.
void BuildChain(CBayesNetModel& model) {
  for (int i = 0; i < kChainLength; ++i) {
    CVariable& variable = AddBinary(model, FormatText("V%d", i));
    for (int parent = std::max(i - 2, 0); parent < i; ++parent) {
      model.AddArc(model.FindVariable(FormatText("V%d", parent)), &variable);
    }
    FillTable(model, variable, 0.3 + 0.02 * i);
  }
}

// Observations of a variable deep in the chain, each ended at once, as a caller that asks one case
// after another does. The marginal of the first serves every later one.
double ObservationCost() {
  CBayesNetModel model;
  BuildChain(model);
  CVariable* observed = model.FindVariable("V20");
  const CStateList states{observed->FindStateByIndex(1)};
  const CProbabilityQuery posterior(model.FindVariable("V23"), states);
  return TimeRatio(
      [&] {
        for (int i = 0; i < kObservations; ++i) {
          model.ObserveStates(states);
          model.RestoreObservedVariables();
        }
      },
      [&] {
        if (!model.ComputeConditional(posterior)) std::abort();
      });
}

// A class and its children, all observed: the probability of one record.
double JointCost() {
  CBayesNetModel model;
  CVariable& root = AddBinary(model, "C");
  FillTable(model, root, 0.4);
  CStateList states{root.FindStateByIndex(0)};
  for (int i = 0; i < kObservedChildren; ++i) {
    CVariable& child = AddBinary(model, FormatText("F%d", i));
    model.AddArc(&root, &child);
    FillTable(model, child, 0.1 + 0.002 * i);
    states.push_back(child.FindStateByIndex(i % 2));
  }
  const CStateConfiguration record(states);
  return TimeRatio(
      [&] {
        if (!model.ComputeJoint(record)) std::abort();
      },
      [&] {
        double product = 1;
        for (const CState* state : states) {
          const CVariable& owner = state->GetOwner();
          const CStateList givens = owner.HasParents() ? CStateList{states[0]} : CStateList{};
          product *= model.GetProbability(CProbabilityKey(state, givens)).value();
        }
        benchmark::DoNotOptimize(product);
      });
}

const CFigure kLoading("Loading and coding 100,000 observation rows / 10,000", 15, LoadingGrowth);
const CFigure kMultiply("Multiply into 65,536 entries / a plain loop", 10, MultiplyCost);
const CFigure kSumOut("SumOut from 65,536 entries / a plain loop", 3.5, SumOutCost);
const CFigure kObservation("100 observations of a variable of 24, each ended / a posterior query",
                           3, ObservationCost);
const CFigure kJoint("ComputeJoint with 301 observed variables / a product of their probabilities",
                     100, JointCost);

}  // namespace
