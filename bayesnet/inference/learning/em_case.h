#pragma once

#include <vector>

#include "bayesnet/model/data/case_table.h"
#include "bayesnet/model/potential.h"

// A case record that lacks some of its values, which EM fills in.
struct CEMCase {
  double weight = 0;
  CIntVector record = {};
  CVariableList hidden = {};
  CStateList observed = {};

  // Over the hidden variables: how the last E-step shared the weight among the completions.
  CPotential expected_weights = {};
};

using CEMCaseList = std::vector<CEMCase>;

// One case for each row that lacks the value of a connected variable.
CEMCaseList CollectEMCases(const CCaseTable& table);
