// The two ways to combine the probabilities of a page's words into one.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bayesnet/model/numeric/chi_square.h"
#include "classifier/category_model.h"

namespace {

// A product of many probabilities. Its power of two is kept apart, so that it cannot underflow and
// still has the very digits of the plain product.
class CProduct {
 public:
  void MultiplyBy(double factor) {
    int exponent = 0;
    fraction_ = std::frexp(fraction_ * factor, &exponent);
    exponent_ += exponent;
  }

  int Exponent() const { return exponent_; }
  double DividedByTwoToThe(int exponent) const {
    return std::ldexp(fraction_, exponent_ - exponent);
  }

  double Log() const {
    const double plain = DividedByTwoToThe(0);
    if (std::isnormal(plain)) return std::log(plain);
    return std::log(fraction_) + exponent_ * std::numbers::ln2;
  }

 private:
  double fraction_ = 1;
  int exponent_ = 0;
};

void Multiply(CPerClass<CProduct>& products, CClassProbabilities factors) {
  products.good.MultiplyBy(factors.good);
  products.bad.MultiplyBy(factors.bad);
}

}  // namespace

CClassProbabilities CCategoryModel::NaiveBayesScore(const CInterestingVariableList& words) {
  CPerClass<CProduct> products;
  for (const CInterestingVariable& word : words.Words()) Multiply(products, word.Probabilities());

  const int scale = std::max(products.good.Exponent(), products.bad.Exponent());
  return Normalized(
      {products.good.DividedByTwoToThe(scale), products.bad.DividedByTwoToThe(scale)});
}

CClassProbabilities CCategoryModel::ChiSquareScore(const CInterestingVariableList& good_leaning,
                                                   const CInterestingVariableList& bad_leaning) {
  CPerClass<CProduct> products;
  int degrees_of_freedom = 0;
  for (const auto words : {good_leaning.Words(), bad_leaning.Words()}) {
    for (const CInterestingVariable& word : words) {
      Multiply(products, Normalized(word.Probabilities()));
      degrees_of_freedom += 2;
    }
  }

  const double not_good = ChiSquareCdf(-2 * products.good.Log(), degrees_of_freedom);
  const double not_bad = ChiSquareCdf(-2 * products.bad.Log(), degrees_of_freedom);
  const double bad = (not_good - not_bad + 1) / 2;
  return {1 - bad, bad};
}
