/*
 * Implements vectors of doubles and ints, along with the distances between them. Changes to int
 * elements go through small operation types that stop at the bounds of int, while int sums and dot
 * products are gathered exactly and cut to those bounds only when read. Norms, angles and
 * distances are instead computed in doubles for both element types. Operations on two vectors
 * first compare their lengths: a mismatch leaves the vector as it was, or gives 0 as the sum over
 * pairs.
 */
#include "bayesnet/model/numeric/vector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>

#include "bayesnet/model/numeric/functions.h"
#include "bayesnet/model/numeric/matrix.h"
#include "util/number_text.h"
#include "util/tokenizer.h"

namespace {

constexpr int kEqualityDecimals = 5;
constexpr int kOrthogonalityDecimals = 6;

// The sum of `term` over the pairs of elements. In doubles, so that ints cannot overflow.
template <typename Element, typename Term>
double SumOverPairs(const CVector<Element>& x, const CVector<Element>& y, Term term) {
  // Vectors of different lengths thus have a distance of 0, just like equal ones, so a caller that
  // must tell them apart has to compare the counts.
  if (x.GetCount() != y.GetCount()) return 0;
  return std::inner_product(x.begin(), x.end(), y.begin(), 0.0, std::plus(), term);
}

// The multiplication is typed as double, so ints are converted before they are multiplied rather
// than after.
template <typename Element>
double RealDot(const CVector<Element>& x, const CVector<Element>& y) {
  return SumOverPairs(x, y, std::multiplies<double>());
}

// Ints stop at their bounds, where doubles keep their own arithmetic.
struct CPlus {
  double operator()(double a, double b) const { return a + b; }
  int operator()(int a, int b) const { return SaturatingAdd(a, b); }
};

struct CMinus {
  double operator()(double a, double b) const { return a - b; }
  int operator()(int a, int b) const { return SaturatingSubtract(a, b); }
};

struct CTimes {
  double operator()(double a, double b) const { return a * b; }
  int operator()(int a, int b) const { return SaturatingMultiply(a, b); }
};

// A zero element counts as if it were 1, which keeps minus infinity out of the weighted
// difference.
double LogOrZero(double x) { return x == 0 ? 0 : std::log(x); }

std::string ElementText(double element) { return FormatDouble(element, TrailingZeros::kCut); }
std::string ElementText(int element) { return std::to_string(element); }

// Later groups are ignored: "(1,2)(3,4)" gives the pieces 1 and 2. Text without a group gives an
// empty list.
CStringList PiecesOfFirstGroup(std::string_view text) {
  CBracketTokenizer tokenizer("", '(', ')');
  tokenizer.SetText(text);
  while (const auto token = tokenizer.NextMarkedToken()) {
    if (token->is_bracketed) return SplitTokens(token->text, ",");
  }
  return {};
}

}  // namespace

// A short source is filled up with zeros and a long one is cut: 3 elements from (1,2) are (1,2,0).
// The new elements are complete before the old ones go, so the source may be this vector's own
// data.
template <typename Element>
void CVector<Element>::Init(int count, std::span<const Element> source) {
  std::vector<Element> elements(std::max(count, 0));
  std::copy_n(source.begin(), std::min(source.size(), elements.size()), elements.begin());
  elements_ = std::move(elements);
}

// The other vector is a copy, so a vector can be appended to itself; inserting a range of a
// std::vector into that same one is undefined.
template <typename Element>
void CVector<Element>::Append(CVector other) {
  elements_.insert(end(), other.begin(), other.end());
}

template <typename Element>
void CVector<Element>::RemoveAt(int index) {
  if (HasIndex(index)) elements_.erase(begin() + index);
}

template <typename Element>
void CVector<Element>::AddAt(int index, Element value) {
  if (HasIndex(index)) elements_[index] = CPlus()(elements_[index], value);
}

template <typename Element>
void CVector<Element>::Fill(Element value) {
  std::ranges::fill(elements_, value);
}

// The other vector may be this one, as each pair is read before its result is written.
template <typename Element>
template <typename Operation>
void CVector<Element>::CombineWith(const CVector& other, Operation operation) {
  if (GetCount() != other.GetCount()) return;
  std::transform(begin(), end(), other.begin(), begin(), operation);
}

template <typename Element>
void CVector<Element>::Add(const CVector& other) {
  CombineWith(other, CPlus());
}

template <typename Element>
void CVector<Element>::Subtract(const CVector& other) {
  CombineWith(other, CMinus());
}

template <typename Element>
void CVector<Element>::MultiplyElements(const CVector& other) {
  CombineWith(other, CTimes());
}

template <typename Element>
void CVector<Element>::AddScalar(Element scalar) {
  for (Element& element : elements_) element = CPlus()(element, scalar);
}

// Adding the negated scalar would not do for ints, because negating the smallest int overflows.
template <typename Element>
void CVector<Element>::SubtractScalar(Element scalar) {
  for (Element& element : elements_) element = CMinus()(element, scalar);
}

template <typename Element>
void CVector<Element>::Scale(Element factor) {
  for (Element& element : elements_) element = CTimes()(element, factor);
}

template <typename Element>
void CVector<Element>::DivideScalar(Element divisor) {
  if (divisor == 0) return;
  if constexpr (kIsReal) {
    // Multiplying by the reciprocal works unless the divisor is so small that the reciprocal
    // overflows. For 1e-310 it would be infinite, so the elements are divided one by one instead.
    if (std::isfinite(1.0 / divisor)) return Scale(1 / divisor);
    for (double& element : elements_) element /= divisor;
  } else {
    // In 64 bits, where the smallest int over -1 does not trap but stops at the largest.
    for (int& element : elements_) {
      // The division drops the fraction, so -7 / 2 gives -3.
      element = static_cast<int>(std::clamp<int64_t>(int64_t{element} / divisor, INT_MIN, INT_MAX));
    }
  }
}

template <typename Element>
void CVector<Element>::CumulativeSum() {
  if constexpr (kIsReal) {
    std::partial_sum(begin(), end(), begin());
  } else {
    // Only the value read is cut, not the running sum: the largest int, then 1, then -1 gives the
    // largest int three times. Adding with SaturatingAdd would end one lower.
    CWideIntSum sum;
    for (int& element : elements_) {
      sum.Add(element);
      element = sum.Saturated();
    }
  }
}

// Scales the elements so that they sum to the total, working on a copy so that every early return
// leaves the vector unchanged. That happens for a total or sum of 0, and when an element is
// infinite or NaN.
template <>
void CDoubleVector::NormalizeTo(double total) {
  if (total == 0 || Sum() == 0) return;
  CDoubleVector scaled = *this;
  // Finite elements whose sum overflows are first scaled by the largest of them. Their sum may
  // then come to 0, which leaves them as that sum does.
  if (std::isinf(Sum()) &&
      std::ranges::all_of(elements_, [](double x) { return std::isfinite(x); })) {
    // For (1e308, 1e308) the sum is infinite. Dividing by the largest gives (1,1) with sum 2, and
    // a total of 1 then gives 0.5 each.
    const double largest = std::ranges::max(elements_, {}, [](double x) { return std::abs(x); });
    for (double& element : scaled) element /= std::abs(largest);
  }
  const double sum = scaled.Sum();
  if (sum == 0 || !std::isfinite(sum)) return;
  if (std::isfinite(total / sum)) {
    scaled.Scale(total / sum);
  } else {
    // When the sum is so tiny that the factor overflows, dividing each element first keeps the
    // steps finite.
    for (double& element : scaled) element = element / sum * total;
  }
  *this = std::move(scaled);
}

// Treats the vector as a row to the left of the matrix. CMatrix::Multiply puts it on the right,
// hence the transpose: (1,1) with rows (2,3) and (4,7) gives (6,10), not (5,11).
template <typename Element>
void CVector<Element>::MultiplyByMatrix(const CMatrix<Element>& matrix) {
  if (matrix.IsSquare() && matrix.GetRowCount() == GetCount()) *this = matrix.Transpose() * *this;
}

template <typename Element>
CVector<Element> CVector<Element>::operator*(Element factor) const {
  CVector product = *this;
  product.Scale(factor);
  return product;
}

// If the matrix does not fit, the result is an unchanged copy of this vector, not an empty one.
template <typename Element>
CVector<Element> CVector<Element>::MatrixProduct(const CMatrix<Element>& matrix) const {
  CVector product = *this;
  product.MultiplyByMatrix(matrix);
  return product;
}

template <typename Element>
Element CVector<Element>::Sum() const {
  if constexpr (kIsReal) {
    return std::accumulate(begin(), end(), 0.0);
  } else {
    CWideIntSum sum;
    for (const int element : elements_) sum.Add(element);
    return sum.Saturated();
  }
}

template <typename Element>
Element CVector<Element>::Dot(const CVector& other) const {
  if (GetCount() != other.GetCount()) return 0;
  if constexpr (kIsReal) {
    return std::inner_product(begin(), end(), other.begin(), 0.0);
  } else {
    CWideIntSum sum;
    // The products are added in full, so large terms of opposite sign can still cancel.
    for (int i = 0; i < GetCount(); ++i) sum.AddProduct(elements_[i], other.elements_[i]);
    return sum.Saturated();
  }
}

// Dot would stop at the largest int: for the int vector (50000) the square is 2,500,000,000, and
// the root of the cut value would be about 46341 instead of 50000.
template <typename Element>
double CVector<Element>::Norm() const {
  return std::sqrt(RealDot(*this, *this));
}

// The angle is in radians, from 0 to Pi. It is 0 when either vector has norm 0, where no angle is
// defined.
template <typename Element>
double CVector<Element>::AngleTo(const CVector& other) const {
  const double norms = Norm() * other.Norm();
  if (norms == 0) return 0;
  // Rounding can carry the cosine of parallel vectors just past 1.
  return std::acos(std::clamp(RealDot(*this, other) / norms, -1.0, 1.0));
}

// The first of several equal largest elements wins. An empty vector gives 0, which is not a valid
// index, so check the count first.
template <typename Element>
int CVector<Element>::ArgMax() const {
  return static_cast<int>(std::max_element(begin(), end()) - begin());
}

// Finds the first element at which the running sum reaches x: for (0.2, 0.3, 0.5) and 0.4 the sums
// 0.2 and 0.5 give index 1.
template <typename Element>
int CVector<Element>::IndexOfCumulative(Element x) const {
  double sum = 0;
  for (int i = 0; i < GetCount(); ++i) {
    sum += elements_[i];
    if (x <= sum) return i;
  }
  // Rounding can leave a sum of doubles just short of x, so they settle for the last index. Ints
  // report -1, as does an empty vector of either type.
  return kIsReal ? GetCount() - 1 : -1;
}

// The tolerance applies to the dot product itself, not to the angle, so the magnitudes of the
// vectors matter.
template <typename Element>
bool CVector<Element>::IsOrthogonal(const CVector& other) const {
  return EqualToDecimals(RealDot(*this, other), 0, kOrthogonalityDecimals);
}

template <typename Element>
bool CVector<Element>::SumEquals(double x, int decimals) const {
  const double sum = Sum();
  // The exact comparison comes first for equal infinities, whose difference is NaN.
  return sum == x || EqualToDecimals(sum, x, decimals);
}

template <typename Element>
bool CVector<Element>::NormEquals(double x, int decimals) const {
  const double norm = Norm();
  return norm == x || EqualToDecimals(norm, x, decimals);
}

// The first pair of elements that differ decides: (1,5) against (1,3) gives 1. Different lengths
// give -1 whichever vector is asked, so this cannot serve as a sort order for vectors of mixed
// lengths.
template <typename Element>
int CVector<Element>::Compare(const CVector& other, int decimals) const {
  if (GetCount() != other.GetCount()) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (!EqualToDecimals(elements_[i], other[i], decimals)) return elements_[i] < other[i] ? -1 : 1;
  }
  return 0;
}

// Equality within a tolerance does not carry over: 0 equals 0.000008, which equals 0.000016, yet 0
// and 0.000016 differ. Do not use it where equal items must form groups, as in hashing.
template <typename Element>
bool CVector<Element>::operator==(const CVector& other) const {
  return Compare(other, kEqualityDecimals) == 0;
}

template <typename Element>
std::string CVector<Element>::ToString() const {
  return "(" + JoinAsText(elements_, ",", [](Element e) { return ElementText(e); }) + ")";
}

template <typename Element>
bool CVector<Element>::FromString(std::string_view text) {
  const CStringList pieces = PiecesOfFirstGroup(text);
  if (pieces.empty()) return false;
  // Nothing is cleared until pieces have been found, so a failed parse keeps the old elements.
  elements_.clear();
  for (const std::string& piece : pieces) {
    // Both branches take the common type double, which an int passes through exactly.
    elements_.push_back(kIsReal ? ParseDouble(piece) : ParseInt(piece));
  }
  return true;
}

// Differences are taken in doubles: (1,2) and (4,6) give 9 + 16 = 25, and so a Distance of 5.
template <typename Element>
double SquaredDistance(const CVector<Element>& x, const CVector<Element>& y) {
  return SumOverPairs(x, y, [](double a, double b) { return IntPower(a - b, 2); });
}

template <typename Element>
double Distance(const CVector<Element>& x, const CVector<Element>& y) {
  return std::sqrt(SquaredDistance(x, y));
}

// Each squared difference of logarithms is weighted by the element of y, so the order of the
// arguments matters: (1) and (2) give about 0.961, but (2) and (1) about 0.480.
template <typename Element>
double WeightedSquaredLogDifference(const CVector<Element>& x, const CVector<Element>& y) {
  return SumOverPairs(
      x, y, [](double a, double b) { return b * IntPower(LogOrZero(a) - LogOrZero(b), 2); });
}

// Instantiating the class does not cover the free function templates, so each of them is listed
// for both element types.
template class CVector<double>;
template double SquaredDistance(const CDoubleVector&, const CDoubleVector&);
template double Distance(const CDoubleVector&, const CDoubleVector&);
template double WeightedSquaredLogDifference(const CDoubleVector&, const CDoubleVector&);

template class CVector<int>;
template double SquaredDistance(const CIntVector&, const CIntVector&);
template double Distance(const CIntVector&, const CIntVector&);
template double WeightedSquaredLogDifference(const CIntVector&, const CIntVector&);
