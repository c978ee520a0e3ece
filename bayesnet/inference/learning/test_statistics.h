#pragma once

#include <string>
#include <vector>

#include "bayesnet/model/probability_key.h"

// How a model predicted its target for one record of a test table. The states are borrowed.
struct CTestResult {
  std::string text = {};  // The record's time stamp, if it has one.
  double weight = 0;
  const CState* observed = nullptr;  // Null when the record lacks the target.
  bool is_correct = false;
  bool has_missing_value = false;
  CProbabilityKey key = {};  // A state of the target, given the rest of the record.
  CDoubleVector prediction = {};

  void Log(int level) const;
};

// Percentages of the results' weight, rounded down, and 0 when nothing counts.
class CTestStatistics : public std::vector<CTestResult> {
 public:
  using vector::vector;

  int Accuracy() const;
  int Precision(const CState& state) const;  // Of its predictions, how many were observed.
  int Recall(const CState& state) const;     // Of its observations, how many were predicted.

  void Print(int level, const CVariable& variable) const;
};
