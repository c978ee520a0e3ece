#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "bayesnet/model/model.h"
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

const CFigure kLoading("Loading and coding 100,000 observation rows / 10,000", 15, LoadingGrowth);
const CFigure kMultiply("Multiply into 65,536 entries / a plain loop", 10, MultiplyCost);
const CFigure kSumOut("SumOut from 65,536 entries / a plain loop", 10, SumOutCost);

}  // namespace
