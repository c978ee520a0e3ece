/*
 * Computes the score of one table row, either as the log likelihood of its counts or as their
 * marginal likelihood under Dirichlet priors.
 */
#include "bayesnet/inference/learning/score_terms.h"

#include <algorithm>
#include <cmath>

#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/numeric/functions.h"

double FlooredProbability(double probability) {
  return std::max(probability, kEngineSettings.probability_floor);
}

double RowLogLikelihood(const CDoubleVector& counts, const CDoubleVector& probabilities) {
  double sum = 0;
  for (int state = 0; state < counts.GetCount(); ++state) {
    // With a positive floor, a state with no count and no probability adds 0 here, where 0 *
    // log(0) would be NaN.
    sum += counts[state] * std::log(FlooredProbability(probabilities[state]));
  }
  return sum;
}

double RowDirichletScore(const CVariable& variable, std::span<const CJointFrequency> cells) {
  double score = 0;
  double row_prior = 0;
  double row_weight = 0;
  for (const CJointFrequency& cell : cells) {
    const double prior = GetDirichletPriorWeight(variable, cell.frequency);
    // A prior of 1 and a weight of 2 add log(3!/1) - log(1) with LogGamma(3) = log 2, so about
    // 0.69.
    score += LogGamma(prior + cell.weight) - LogGamma(prior);
    row_prior += prior;
    row_weight += cell.weight;
  }
  // A row without cells has a prior sum of 0, for which LogGamma is infinite.
  return row_weight == 0 ? score : score + LogGamma(row_prior) - LogGamma(row_prior + row_weight);
}
