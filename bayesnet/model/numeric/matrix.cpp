/*
 * Stores a matrix as a list of row vectors and leaves most arithmetic to them, so ints stop at
 * their bounds just as they do in a vector. The rule that holds it together is that every row has
 * exactly columns_ elements. Init sets that up, and the methods that append or replace rows keep
 * it by refusing other lengths. Products take dot products of whole rows, and elements are
 * addressed column first throughout.
 */
#include "bayesnet/model/numeric/matrix.h"

#include <algorithm>
#include <utility>

#include "bayesnet/model/numeric/functions.h"
#include "util/number_text.h"

namespace {

std::string RowText(const CDoubleVector& row) { return row.ToString(); }
// The vector's own ToString would write -1 with its sign, so rows of ints are joined here instead.
std::string RowText(const CIntVector& row) {
  return "(" + JoinAsText(row, ",", FormatUnsigned) + ")";
}

}  // namespace

// Each row takes its share from the front of the values: 3 columns and 2 rows from 1, 2, 3, 4 give
// (1,2,3) and (4,0,0). The values must not point into this matrix, whose rows are replaced on the
// way.
template <typename Element>
void CMatrix<Element>::Init(int columns, int rows, std::span<const Element> values) {
  columns_ = std::max(columns, 0);
  rows_.resize(std::max(rows, 0));
  for (Vector& row : rows_) {
    row.Init(columns_, values);
    // Starting a subspan past the end is undefined, so the step is cut to what is left.
    values = values.subspan(std::min<size_t>(columns_, values.size()));
  }
}

template <typename Element>
void CMatrix<Element>::AssignVector(Vector vector) {
  if (!Vector::kIsReal && (GetRowCount() != 1 || columns_ != vector.GetCount())) return;
  // With no rows but the right number of columns, the matrix passes the length check in AppendRow.
  // The vector came by value, so it may be a copy of a row that is dropped here.
  Init(vector.GetCount(), 0);
  AppendRow(std::move(vector));
}

// A default matrix has 0 columns and so takes only empty rows. Give it a column count through Init
// first.
template <typename Element>
bool CMatrix<Element>::AppendRow(Vector row) {
  if (row.GetCount() != columns_) return false;
  rows_.push_back(std::move(row));
  return true;
}

// Taking the other matrix by value lets its rows be moved out, and lets a matrix be appended to
// itself.
template <typename Element>
bool CMatrix<Element>::AppendRows(CMatrix other) {
  if (other.columns_ != columns_) return false;
  for (Vector& row : other.rows_) rows_.push_back(std::move(row));
  return true;
}

template <typename Element>
void CMatrix<Element>::Set(int column, int row, Element value) {
  if (HasRow(row)) rows_[row].Set(column, value);
}

template <typename Element>
const CVector<Element>& CMatrix<Element>::GetVector(int row) const {
  // One shared empty vector outlives the call, so a reference to it can be returned.
  static const Vector kEmpty;
  return HasRow(row) ? rows_[row] : kEmpty;
}

// The span lets callers change elements but not the row's length. It is good only until the row is
// replaced or removed.
template <typename Element>
std::span<Element> CMatrix<Element>::VectorAt(int row) {
  if (!HasRow(row)) return {};
  return {rows_[row].begin(), rows_[row].end()};
}

template <typename Element>
void CMatrix<Element>::SetVector(int row, const Vector& vector) {
  if (HasRow(row) && vector.GetCount() == columns_) rows_[row] = vector;
}

template <typename Element>
CVector<Element> CMatrix<Element>::GetColumn(int column) const {
  Vector vector(GetRowCount());
  for (int row = 0; row < GetRowCount(); ++row) vector.Set(row, Get(column, row));
  return vector;
}

template <typename Element>
void CMatrix<Element>::SetColumn(int column, const Vector& vector) {
  for (int row = 0; row < GetRowCount(); ++row) Set(column, row, vector[row]);
}

template <typename Element>
void CMatrix<Element>::SwapRows(int i, int j) {
  if (HasRow(i) && HasRow(j)) std::swap(rows_[i], rows_[j]);
}

template <typename Element>
void CMatrix<Element>::Add(const CMatrix& other) {
  if (!HasShapeOf(other)) return;
  for (int row = 0; row < GetRowCount(); ++row) rows_[row].Add(other.rows_[row]);
}

template <typename Element>
void CMatrix<Element>::Subtract(const CMatrix& other) {
  if (!HasShapeOf(other)) return;
  for (int row = 0; row < GetRowCount(); ++row) rows_[row].Subtract(other.rows_[row]);
}

template <typename Element>
void CMatrix<Element>::Scale(Element factor) {
  for (Vector& row : rows_) row.Scale(factor);
}

template <typename Element>
void CMatrix<Element>::Divide(Element divisor) {
  for (Vector& row : rows_) row.DivideScalar(divisor);
}

template <typename Element>
bool CMatrix<Element>::SetIdentity() {
  if (!IsSquare()) return false;
  // Without values, Init fills everything with zeros, so only the diagonal is left to set.
  Init(columns_, columns_);
  for (int i = 0; i < columns_; ++i) Set(i, i, 1);
  return true;
}

template <typename Element>
bool CMatrix<Element>::IsIdentity(int decimals) const {
  if (!IsSquare()) return false;
  for (int row = 0; row < columns_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      if (!EqualToDecimals(Get(column, row), column == row ? 1 : 0, decimals)) return false;
    }
  }
  return true;
}

// The result starts with as many columns as this matrix has rows, which is the length of each
// column appended, so AppendRow cannot refuse one.
template <typename Element>
CMatrix<Element> CMatrix<Element>::Transpose() const {
  CMatrix transposed(GetRowCount(), 0);
  for (int column = 0; column < columns_; ++column) transposed.AppendRow(GetColumn(column));
  return transposed;
}

// Each element is a row's dot product with the vector: rows (2,3) and (4,7) times (1,1) give
// (5,11).
template <typename Element>
CVector<Element> CMatrix<Element>::Multiply(const Vector& vector) const {
  if (!IsSquare() || columns_ != vector.GetCount()) return {};
  Vector product(columns_);
  for (int row = 0; row < columns_; ++row) product.Set(row, rows_[row].Dot(vector));
  return product;
}

template <typename Element>
CMatrix<Element> CMatrix<Element>::Multiply(const CMatrix& other) const {
  if (columns_ != other.GetRowCount()) return {};
  CMatrix product(other.columns_, GetRowCount());
  for (int column = 0; column < other.columns_; ++column) {
    // Copying the column out once lets every row use it in a dot product.
    const Vector factors = other.GetColumn(column);
    for (int row = 0; row < GetRowCount(); ++row) product.Set(column, row, rows_[row].Dot(factors));
  }
  return product;
}

template <typename Element>
std::string CMatrix<Element>::ToString() const {
  // RowText is overloaded, so it cannot be passed by name; the lambda picks the overload.
  return JoinAsText(rows_, "\n", [](const Vector& row) { return RowText(row); });
}

template <typename Element>
bool CMatrix<Element>::HasShapeOf(const CMatrix& other) const {
  return columns_ == other.columns_ && rows_.size() == other.rows_.size();
}

// The header declares Invert and PowerIteration for doubles as specializations, so this
// instantiation does not need their bodies here.
template class CMatrix<double>;
template class CMatrix<int>;
