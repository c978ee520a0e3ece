/*
 * Times SortByKey against std::stable_sort on the same 100,000 records with random keys.
 */
#include <algorithm>

#include "bench/figure.h"
#include "util/lists.h"
#include "util/mersenne_twister.h"

namespace {

double SortCost() {
  CMersenneTwister random(1);
  CDoubleIntList records;
  for (int i = 0; i < 100'000; ++i) records.push_back({random.NextReal(), i});

  const auto sort_by_key = [&] {
    // Each pass needs a fresh copy, as the last one left its copy sorted. Both sides pay for it.
    CDoubleIntList copy = records;
    copy.SortByKey();
    benchmark::DoNotOptimize(copy);
  };
  const auto stable_sort = [&] {
    CDoubleIntList copy = records;
    std::stable_sort(copy.begin(), copy.end(), [](auto& a, auto& b) { return a.key < b.key; });
    benchmark::DoNotOptimize(copy);
  };
  return TimeRatio(sort_by_key, stable_sort);
}

const CFigure kSort("SortByKey of 100,000 records / std::stable_sort", 2, SortCost);

}  // namespace
