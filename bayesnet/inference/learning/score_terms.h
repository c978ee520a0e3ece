#pragma once

#include <span>

#include "bayesnet/model/data/case_table.h"

// The terms that the scores are sums of. A row is one distribution in a variable's table.

// A logarithm is never taken of less than the engine's probability floor.
double FlooredProbability(double probability);

double RowLogLikelihood(const CDoubleVector& counts, const CDoubleVector& probabilities);

// The logarithm of the row's marginal likelihood. The cells are those of the states that were seen
// in it; the others take no part, not even with their prior weight.
double RowDirichletScore(const CVariable& variable, std::span<const CJointFrequency> cells);
