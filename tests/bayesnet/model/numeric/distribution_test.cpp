#include "bayesnet/model/numeric/distribution.h"

#include <cmath>

#include "bayesnet/model/numeric/listed_distribution.h"
#include "tests/support/test.h"

using doctest::Approx;

TEST_CASE_TEMPLATE("Listed values are sorted together with their probabilities", Distribution,
                   CEmpiricalDistribution, CIntegerDistribution) {
  Distribution distribution({3, 1, 2}, {2, 1, 1});
  CHECK(distribution.GetValue(0) == 1);
  CHECK(distribution.GetProbability(2) == 0.5);
  CHECK(distribution.Mean() == 2.25);
  CHECK(distribution.Median() == 2);
  CHECK(distribution.Mode() == 3);
  CHECK(distribution.CentralMoment(2) == 0.6875);

  distribution.Add({0}, {0.5});
  CHECK(distribution.Mean() == Approx(1.5));
  CHECK(distribution.Mode() == 0);

  distribution.Set({4, 5}, {0, 0});
  CHECK(distribution.Median() == 0);
  CHECK(distribution.Skewness() == 0);
  CHECK(distribution.Kurtosis() == 1);
}

TEST_CASE("Values on a straight line are fully correlated") {
  const CEmpiricalDistribution x({1, 2, 4}, {1, 2, 1});
  const CEmpiricalDistribution y({5, 8, 14}, {1, 2, 1});
  CHECK(y.Correlation(x) == Approx(1));
  CHECK(y.Slope(x) == Approx(3));
  CHECK(y.Covariance(CEmpiricalDistribution({1}, {1})) == 0);

  const CIntegerDistribution counts({1, 2, 4}, {1, 2, 1});
  CHECK(counts.Correlation(CIntVector{-2, -4, -8}) == Approx(-1));
  CHECK(counts.Correlation(CIntVector{7, 7, 7}) == 0);
}

TEST_CASE("Binomial moments are those of the probabilities, also for many trials") {
  for (const int n : {4, 60, 2000}) {
    CAPTURE(n);
    const CBinomialDistribution binomial(n, 0.3);
    CIntVector successes(n + 2);
    CDoubleVector probabilities(n + 2);
    for (int k = 0; k <= n + 1; ++k) {
      successes.Set(k, k);
      probabilities.Set(k, binomial.Probability(k));
    }
    CHECK(probabilities.Sum() == Approx(1));
    const CIntegerDistribution listed(successes, probabilities);
    CHECK(binomial.Mean() == Approx(listed.Mean()));
    CHECK(binomial.Skewness() == Approx(listed.Skewness()));
    CHECK(binomial.Kurtosis() == Approx(listed.Kurtosis()));
  }
  CHECK(CBinomialDistribution(4, 0.5).SequenceProbability(2) == 0.0625);
}

TEST_CASE("The other kinds give their probabilities and densities") {
  const CMultinomialDistribution multinomial(3, {0.5, 0.25, 0.25});
  CHECK(multinomial.SequenceProbability({2, 1, 0}) == 0.0625);
  CHECK(multinomial.Probability({2, 1, 0}) == 0.1875);
  CHECK(multinomial.Probability({2, 1}) == 0);

  const CNormalDistribution normal(1, 2);
  CHECK(normal.Density(1) == Approx(0.199471));
  CHECK(normal.Kernel(3) == Approx(std::exp(-0.5)));
  CHECK(normal.SampleZScore({1, 2, 4, 5}) == 2);
  CHECK(normal.SampleKernel({}) == 1);

  CHECK(CPairDistribution(3, 2).Kernel(0.25) == 0.046875);
  CHECK(CRangeValueDistribution(7, 1, 2).Density(2) == 7);
  CHECK(CRangeValueDistribution(7, 1, 2).Density(3) == 0);
  CHECK(CRangeValueDistribution(7, 1, 1).Density(3) == 7);
}
