#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/lists.h"

template <typename Element>
class CMatrix;

// A vector of doubles or ints on which nothing fails: reads outside it give 0, writes outside it
// are ignored, and an operation on vectors of different lengths does nothing or gives 0. Ints stop
// at the bounds of int: each result of an operation on elements, and a sum (of elements, of
// products or of a prefix) only once, at its end.
template <typename Element>
class CVector {
 public:
  static constexpr bool kIsReal = std::floating_point<Element>;

  CVector() = default;
  explicit CVector(int count) { Init(count); }  // Of zeros.
  CVector(std::initializer_list<Element> elements) : elements_(elements) {}
  explicit CVector(std::vector<Element> elements) : elements_(std::move(elements)) {}

  // Length and elements

  // `count` elements: those of the source, then zeros.
  void Init(int count, std::span<const Element> source = {});
  void Assign(const CVector& other) { *this = other; }
  void FreeData() { *this = {}; }
  void Append(CVector other);
  void RemoveAt(int index);

  int GetCount() const { return static_cast<int>(elements_.size()); }
  bool IsEmpty() const { return elements_.empty(); }
  bool HasIndex(int index) const { return index >= 0 && index < GetCount(); }

  Element operator[](int index) const { return HasIndex(index) ? elements_[index] : 0; }
  void Set(int index, Element value) {
    if (HasIndex(index)) elements_[index] = value;
  }
  void AddAt(int index, Element value);
  void Fill(Element value);
  void SetZero() { Fill(0); }

  auto begin() { return elements_.begin(); }
  auto end() { return elements_.end(); }
  auto begin() const { return elements_.begin(); }
  auto end() const { return elements_.end(); }

  // Arithmetic in place

  void Add(const CVector& other);
  void Subtract(const CVector& other);
  void MultiplyElements(const CVector& other);
  void AddScalar(Element scalar);
  void SubtractScalar(Element scalar);
  void Scale(Element factor);
  void DivideScalar(Element divisor);  // Nothing for 0.
  void CumulativeSum();

  // Doubles only. Scales the elements to add up to the total, unless that or their sum is 0,
  // however large the finite elements are. A sum that is not finite leaves them as 0 does.
  void NormalizeTo(double total);

  // This row vector times a square matrix of its size. Nothing for any other matrix.
  void MultiplyByMatrix(const CMatrix<Element>& matrix);

  // Results

  CVector operator*(Element factor) const;
  CVector MatrixProduct(const CMatrix<Element>& matrix) const;
  Element Sum() const;
  Element SumOfSquares() const { return Dot(*this); }
  Element Dot(const CVector& other) const;
  double Norm() const;
  double AngleTo(const CVector& other) const;  // In radians; 0 when either has no length.
  Element Max() const { return (*this)[ArgMax()]; }
  int ArgMax() const;  // The first of equal maxima; 0 when empty.

  // The first index at which the running sum reaches x. When it never does, doubles give the last
  // index, since rounding may be to blame, and ints give -1.
  int IndexOfCumulative(Element x) const;

  // Comparing

  bool IsOrthogonal(const CVector& other) const;
  bool SumEquals(double x, int decimals) const;
  bool NormEquals(double x, int decimals) const;

  // -1 or 1 by the first elements that differ to these decimals, else 0. -1 for another length.
  int Compare(const CVector& other, int decimals) const;

  bool Equals(const CVector& other) const { return elements_ == other.elements_; }  // Exactly.
  bool operator==(const CVector& other) const;  // Doubles are compared to five decimals.

  // Text, as in "(1.5,2,0.25)"

  std::string ToString() const;

  // Reads the first group in brackets. Without one that holds a number: false, and no change.
  bool FromString(std::string_view text);

 private:
  template <typename Operation>
  void CombineWith(const CVector& other, Operation operation);

  std::vector<Element> elements_;
};

using CDoubleVector = CVector<double>;
using CIntVector = CVector<int>;
using CDoubleVectorList = CValueList<CDoubleVector>;

template <>
void CDoubleVector::NormalizeTo(double total);

class CDoublePair : public CDoubleVector {
 public:
  CDoublePair() : CDoublePair(0, 0) {}
  CDoublePair(double first, double second) : CDoubleVector{first, second} {}

  // Takes the vector as it is, whatever its length.
  explicit CDoublePair(CDoubleVector vector) : CDoubleVector(std::move(vector)) {}

  double First() const { return (*this)[0]; }
  double Second() const { return (*this)[1]; }
};

template <typename Element>
double SquaredDistance(const CVector<Element>& x, const CVector<Element>& y);

template <typename Element>
double Distance(const CVector<Element>& x, const CVector<Element>& y);

// The sum of y (ln x - ln y)^2 over the elements, where the logarithm of 0 counts as 0.
template <typename Element>
double WeightedSquaredLogDifference(const CVector<Element>& x, const CVector<Element>& y);
