#pragma once

#include "bayesnet/model/numeric/distribution.h"
#include "bayesnet/model/numeric/vector.h"

// Listed values, each with its probability. The values are kept in ascending order, and the
// probabilities are scaled to sum 1 unless their sum is 0.
template <typename Value>
class CListedDistribution : public CDistribution {
 public:
  using Values = CVector<Value>;

  CListedDistribution() = default;
  CListedDistribution(Values values, CDoubleVector probabilities) {
    Set(std::move(values), std::move(probabilities));
  }

  DistributionType Type() const override {
    return Values::kIsReal ? DistributionType::kEmpirical : DistributionType::kInteger;
  }
  double Mean() const override { return MeanOf(values_); }
  double Median() const override;
  double Mode() const override;  // The smallest of equally likely values.
  double CentralMoment(int k) const override;

  void Set(Values values, CDoubleVector probabilities);
  void Add(Values values, CDoubleVector probabilities);
  void NormalizeProbabilities() { probabilities_.NormalizeTo(1); }

  int GetCount() const { return values_.GetCount(); }
  Value GetValue(int i) const { return values_[i]; }
  double GetProbability(int i) const { return values_.HasIndex(i) ? probabilities_[i] : 0; }

  // These pair the values index by index, each pair weighted by this distribution's probability.
  // They give 0 for another length, and where they would divide by a variance of 0.
  double Covariance(const Values& paired) const { return CovarianceOf(values_, paired); }
  double Correlation(const Values& paired) const;
  double Covariance(const CListedDistribution& other) const;
  double Correlation(const CListedDistribution& other) const;
  double Slope(const CListedDistribution& other) const;

 private:
  void SortByValue();
  double MeanOf(const Values& values) const;
  double CovarianceOf(const Values& x, const Values& y) const;

  Values values_;
  CDoubleVector probabilities_;
};

using CEmpiricalDistribution = CListedDistribution<double>;
using CIntegerDistribution = CListedDistribution<int>;
