#pragma once

#include "bayesnet/model/numeric/vector.h"

enum class DistributionType {
  kNone = 0,
  kEmpirical = 1,
  kInteger = 2,
  kBinomial = 3,
  kMultinomial = 4,
  kNormal = 5,
  kPair = 6,
  kRangeValue = 7,
};

// The numeric behaviour of a variable. A moment that a kind does not work out is 0.
class CDistribution {
 public:
  virtual ~CDistribution() = default;

  virtual DistributionType Type() const = 0;
  bool IsSet() const { return Type() != DistributionType::kNone; }

  virtual double Mean() const = 0;
  double Average() const { return Mean(); }
  virtual double Median() const { return Mean(); }
  virtual double Mode() const { return Mean(); }

  virtual double CentralMoment(int /*k*/) const { return 0; }
  virtual double StdDev() const;
  double Skewness() const;  // 0 without any spread.
  double Kurtosis() const;  // 1 without any spread.
};

class CNoDistribution : public CDistribution {
 public:
  DistributionType Type() const override { return DistributionType::kNone; }
  double Mean() const override { return 0; }
};

// The number of successes in n trials that each succeed with probability p.
class CBinomialDistribution : public CDistribution {
 public:
  CBinomialDistribution(int n, double p) : n_(n), p_(p) {}

  DistributionType Type() const override { return DistributionType::kBinomial; }
  double Mean() const override { return n_ * p_; }
  double CentralMoment(int k) const override;

  int GetN() const { return n_; }
  double GetP() const { return p_; }
  double GetQ() const { return 1 - p_; }
  void SetN(int n) { n_ = n; }
  void SetP(double p) { p_ = p; }

  // Of k successes in any order, and in one given order.
  double Probability(int k) const;
  double SequenceProbability(int k) const;

 private:
  int n_;
  double p_;
};

// How often each outcome occurs in n trials.
class CMultinomialDistribution : public CDistribution {
 public:
  CMultinomialDistribution(int n, CDoubleVector probabilities)
      : n_(n), probabilities_(std::move(probabilities)) {}

  DistributionType Type() const override { return DistributionType::kMultinomial; }
  double Mean() const override { return n_ * probabilities_.Sum(); }

  void SetN(int n) { n_ = n; }
  void SetProbabilities(CDoubleVector probabilities) { probabilities_ = std::move(probabilities); }

  // Of these counts in any order, and in one given order. 0 unless each outcome has a count.
  double Probability(const CIntVector& counts) const;
  double SequenceProbability(const CIntVector& counts) const;

 private:
  int n_;
  CDoubleVector probabilities_;
};

class CNormalDistribution : public CDistribution {
 public:
  CNormalDistribution(double mean, double std_dev) : mean_(mean), std_dev_(std_dev) {}

  DistributionType Type() const override { return DistributionType::kNormal; }
  double Mean() const override { return mean_; }
  double CentralMoment(int k) const override { return k == 2 ? std_dev_ * std_dev_ : 0; }
  double StdDev() const override { return std_dev_; }

  void SetMean(double mean) { mean_ = mean; }
  void SetStdDev(double std_dev) { std_dev_ = std_dev; }

  double ZScore(double x) const { return (x - mean_) / std_dev_; }
  double SampleZScore(const CDoubleVector& sample) const;  // Of its mean; 0 when empty.

  // The density without its constant factor.
  double Kernel(double x) const;
  double SampleKernel(const CDoubleVector& sample) const;
  double Density(double x) const;

 private:
  double mean_;
  double std_dev_;
};

// The shape of a beta distribution with whole parameters.
class CPairDistribution : public CDistribution {
 public:
  CPairDistribution(int a, int b) : a_(a), b_(b) {}

  DistributionType Type() const override { return DistributionType::kPair; }
  double Mean() const override { return 0; }

  void SetA(int a) { a_ = a; }
  void SetB(int b) { b_ = b; }

  double Kernel(double x) const;

 private:
  int a_;
  int b_;
};

// One value over a range. A range whose ends are equal has no bounds.
class CRangeValueDistribution : public CDistribution {
 public:
  CRangeValueDistribution(double value, double low, double high)
      : value_(value), low_(low), high_(high) {}

  DistributionType Type() const override { return DistributionType::kRangeValue; }
  double Mean() const override { return value_; }

  void Set(double value, double low, double high) { *this = {value, low, high}; }

  double Density(double x) const;

 private:
  double value_;
  double low_;
  double high_;
};
