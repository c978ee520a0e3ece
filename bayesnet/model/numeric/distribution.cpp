#include "bayesnet/model/numeric/distribution.h"

#include <cmath>

#include "bayesnet/model/numeric/combinatorics.h"
#include "bayesnet/model/numeric/functions.h"

namespace {

double NormalKernel(double z) { return std::exp(-z * z / 2); }

}  // namespace

double CDistribution::StdDev() const { return std::sqrt(CentralMoment(2)); }

double CDistribution::Skewness() const {
  const double std_dev = StdDev();
  return std_dev == 0 ? 0 : CentralMoment(3) / IntPower(std_dev, 3);
}

double CDistribution::Kurtosis() const {
  const double std_dev = StdDev();
  return std_dev == 0 ? 1 : CentralMoment(4) / IntPower(std_dev, 4);
}

double CBinomialDistribution::CentralMoment(int k) const {
  const double variance = n_ * p_ * GetQ();
  switch (k) {
    case 2:
      return variance;
    case 3:
      return variance * (1 - 2 * p_);
    case 4:
      return variance * (3 * variance + 1 - 6 * p_ * GetQ());
    default:
      return 0;
  }
}

double CBinomialDistribution::Probability(int k) const {
  if (k < 0 || k > n_) return 0;
  return CMultinomialDistribution(n_, {p_, GetQ()}).Probability({k, n_ - k});
}

double CBinomialDistribution::SequenceProbability(int k) const {
  return IntPower(p_, k) * IntPower(GetQ(), n_ - k);
}

double CMultinomialDistribution::Probability(const CIntVector& counts) const {
  const int64_t orders = MultinomialCoefficient(n_, counts);
  if (orders == 0 || counts.GetCount() != probabilities_.GetCount()) return 0;
  if (orders < kLargestCount) return static_cast<double>(orders) * SequenceProbability(counts);

  // Too many orders to count, and each perhaps too unlikely for a double.
  double logarithm = LogMultinomialCoefficient(n_, counts);
  for (int i = 0; i < counts.GetCount(); ++i) {
    if (counts[i] > 0) logarithm += counts[i] * std::log(probabilities_[i]);
  }
  return std::exp(logarithm);
}

double CMultinomialDistribution::SequenceProbability(const CIntVector& counts) const {
  if (counts.GetCount() != probabilities_.GetCount()) return 0;
  double product = 1;
  for (int i = 0; i < counts.GetCount(); ++i) product *= IntPower(probabilities_[i], counts[i]);
  return product;
}

double CNormalDistribution::SampleZScore(const CDoubleVector& sample) const {
  if (sample.IsEmpty()) return 0;
  return ZScore(sample.Sum() / sample.GetCount()) * std::sqrt(sample.GetCount());
}

double CNormalDistribution::Kernel(double x) const { return NormalKernel(ZScore(x)); }

double CNormalDistribution::SampleKernel(const CDoubleVector& sample) const {
  return NormalKernel(SampleZScore(sample));
}

double CNormalDistribution::Density(double x) const {
  return Kernel(x) / (std::sqrt(2 * Pi()) * std_dev_);
}

double CPairDistribution::Kernel(double x) const {
  return IntPower(x, a_ - 1) * IntPower(1 - x, b_ - 1);
}

double CRangeValueDistribution::Density(double x) const {
  return low_ == high_ || (low_ <= x && x <= high_) ? value_ : 0;
}
