#pragma once

#include <cstdint>

#include "tests/bayesnet/network.h"
#include "util/mersenne_twister.h"

// A small network drawn from a seed, which also answers queries by brute force.
// The arcs are added in shuffled order. A functional variable gets both its per-parent tables
// and the whole table that follows from them.
class CRandomNetwork : public CNetwork {
 public:
  struct Options {
    int max_variables = 7;
    bool with_functions = false;
    bool with_zeros = false;
  };

  CRandomNetwork(uint32_t seed, Options options);

  // Gives some of the connected variables evidence, and returns some of the others.
  CVariableList DrawEvidenceAndQuery();

  // Over the query, in its order: the probability of each configuration with the evidence. The
  // total is for an empty query.
  struct Answer {
    CPotential table;
    double total = 0;
  };
  Answer Enumerate(const CVariableList& query) const;

 private:
  void AddVariables();
  void AddArcs();
  CDoubleVector DrawRow(const CVariable& variable);
  void AddTables(CVariable& variable);

  CMersenneTwister random_;
  Options options_;
};
