/*
 * Computes the statistics of a list of values and their probabilities. Set and Add are the ways
 * data gets in: both append, sort the values with their probabilities, then scale the
 * probabilities to sum 1. The statistics rely on that state. Median walks the values upwards, and
 * the means and covariances are plain weighted sums that never divide by a total.
 */
#include "bayesnet/model/numeric/listed_distribution.h"

#include <cmath>
#include <utility>

#include "bayesnet/model/numeric/functions.h"
#include "util/lists.h"

namespace {

double QuotientOrZero(double dividend, double divisor) {
  return divisor == 0 ? 0 : dividend / divisor;
}

}  // namespace

// Gives the first value at which the running sum reaches one half, with no averaging of
// neighbours: 1, 2, 3 with 0.25, 0.25, 0.5 gives 2. An empty list, or probabilities that sum to 0,
// falls through to 0.
template <typename Value>
double CListedDistribution<Value>::Median() const {
  double sum = 0;
  for (int i = 0; i < GetCount(); ++i) {
    sum += probabilities_[i];
    if (sum >= 0.5) return values_[i];
  }
  return 0;
}

template <typename Value>
double CListedDistribution<Value>::Mode() const {
  int likeliest = 0;
  for (int i = 1; i < GetCount(); ++i) {
    if (probabilities_[i] > probabilities_[likeliest]) likeliest = i;
  }
  return values_[likeliest];
}

template <typename Value>
double CListedDistribution<Value>::CentralMoment(int k) const {
  const double mean = Mean();
  double moment = 0;
  for (int i = 0; i < GetCount(); ++i) moment += probabilities_[i] * IntPower(values_[i] - mean, k);
  return moment;
}

template <typename Value>
void CListedDistribution<Value>::Set(Values values, CDoubleVector probabilities) {
  values_.FreeData();
  probabilities_.FreeData();
  Add(std::move(values), std::move(probabilities));
}

// The probabilities already held sum to 1 when the new ones join them, so new ones are weighed
// against that 1: adding weight 3 to a single value leaves 0.25 and 0.75. Both arguments must have
// the same length, or later additions pair up wrongly. Equal values stay separate entries.
template <typename Value>
void CListedDistribution<Value>::Add(Values values, CDoubleVector probabilities) {
  values_.Append(std::move(values));
  probabilities_.Append(std::move(probabilities));
  SortByValue();
  NormalizeProbabilities();
}

// The variance of the paired values is their covariance with themselves, which weights them by
// this distribution's probabilities, as the dividend does.
template <typename Value>
double CListedDistribution<Value>::Correlation(const Values& paired) const {
  return QuotientOrZero(Covariance(paired), StdDev() * std::sqrt(CovarianceOf(paired, paired)));
}

template <typename Value>
double CListedDistribution<Value>::Covariance(const CListedDistribution& other) const {
  return Covariance(other.values_);
}

template <typename Value>
double CListedDistribution<Value>::Correlation(const CListedDistribution& other) const {
  return QuotientOrZero(Covariance(other), StdDev() * other.StdDev());
}

template <typename Value>
double CListedDistribution<Value>::Slope(const CListedDistribution& other) const {
  return QuotientOrZero(Covariance(other), other.CentralMoment(2));
}

template <typename Value>
void CListedDistribution<Value>::SortByValue() {
  // A double holds every int exactly, so the keys convert back without loss.
  CDoubleIntList order;
  for (int i = 0; i < GetCount(); ++i) order.push_back({static_cast<double>(values_[i]), i});
  order.SortByKey();

  // The copy is needed because the loop overwrites probabilities in an order that may still need
  // the old ones.
  const CDoubleVector unsorted = probabilities_;
  for (int i = 0; i < GetCount(); ++i) {
    values_.Set(i, static_cast<Value>(order[i].key));
    probabilities_.Set(i, unsorted[order[i].value]);
  }
}

template <typename Value>
double CListedDistribution<Value>::MeanOf(const Values& values) const {
  double mean = 0;
  for (int i = 0; i < GetCount(); ++i) mean += values[i] * probabilities_[i];
  return mean;
}

template <typename Value>
double CListedDistribution<Value>::CovarianceOf(const Values& x, const Values& y) const {
  if (x.GetCount() != y.GetCount()) return 0;
  const double mean_x = MeanOf(x);
  const double mean_y = MeanOf(y);
  double sum = 0;
  for (int i = 0; i < GetCount(); ++i) sum += probabilities_[i] * (x[i] - mean_x) * (y[i] - mean_y);
  return sum;
}

template class CListedDistribution<double>;
template class CListedDistribution<int>;
