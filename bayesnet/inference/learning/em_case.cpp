/*
 * Walks the table's rows until GetRecord gives nothing, and turns each record that SplitRecord can
 * split into a weighted case holding its missing and observed parts.
 */
#include "bayesnet/inference/learning/em_case.h"

#include <utility>

CEMCaseList CollectEMCases(const CCaseTable& table) {
  CEMCaseList cases;
  for (int row = 0; auto record = table.GetRecord(row); ++row) {
    if (auto split = table.SplitRecord(*record)) {
      cases.push_back({.weight = table.GetWeight(row),
                       .record = std::move(*record),
                       .hidden = std::move(split->missing),
                       .observed = std::move(split->observed)});
    }
  }
  return cases;
}
