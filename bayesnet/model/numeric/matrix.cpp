#include "bayesnet/model/numeric/matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "bayesnet/model/numeric/functions.h"
#include "bayesnet/model/numeric/random_generator.h"
#include "util/logger.h"
#include "util/number_text.h"

namespace {

std::string RowText(const CDoubleVector& row) { return row.ToString(); }
std::string RowText(const CIntVector& row) {
  return "(" + JoinAsText(row, ",", FormatUnsigned) + ")";
}

// Gauss-Jordan elimination with partial pivoting. Every step that brings the matrix nearer to the
// identity is also done to what began as the identity, and so ends as the inverse.
class CInverter {
 public:
  explicit CInverter(const CDoubleMatrix& matrix)
      : size_(matrix.GetRowCount()), work_(matrix), inverse_(size_, size_) {
    inverse_.SetIdentity();
  }

  std::optional<CDoubleMatrix> Run() && {
    for (int k = 0; k < size_; ++k) {
      SwapRows(k, RowOfLargestPivot(k));
      const double pivot = work_.Get(k, k);
      if (!std::isnormal(pivot)) return std::nullopt;
      DivideRow(k, pivot);
      for (int row = 0; row < size_; ++row) {
        if (row != k) SubtractMultiple(row, k, work_.Get(k, row));
      }
    }
    return std::move(inverse_);
  }

 private:
  int RowOfLargestPivot(int k) const {
    int best = k;
    for (int row = k + 1; row < size_; ++row) {
      if (std::abs(work_.Get(k, row)) > std::abs(work_.Get(k, best))) best = row;
    }
    return best;
  }

  void SwapRows(int i, int j) {
    for (CDoubleMatrix* matrix : {&work_, &inverse_}) matrix->SwapRows(i, j);
  }

  void DivideRow(int row, double divisor) {
    for (CDoubleMatrix* matrix : {&work_, &inverse_}) {
      for (double& element : matrix->VectorAt(row)) element /= divisor;
    }
  }

  void SubtractMultiple(int row, int source, double factor) {
    for (CDoubleMatrix* matrix : {&work_, &inverse_}) {
      const std::span<double> target = matrix->VectorAt(row);
      for (int i = 0; i < size_; ++i) target[i] -= factor * matrix->Get(i, source);
    }
  }

  int size_;
  CDoubleMatrix work_;
  CDoubleMatrix inverse_;
};

// Rounding can leave a singular matrix a tiny pivot in place of 0, and a huge "inverse". The terms
// of the product's diagonal then dwarf the 1 that they add up to, however the rows are scaled.
bool IsTrustworthyInverse(const CDoubleMatrix& matrix, const CDoubleMatrix& inverse) {
  const int size = matrix.GetRowCount();
  double magnitude = 0;
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) magnitude += std::abs(matrix.Get(i, j) * inverse.Get(j, i));
  }
  constexpr double kLargestError = 0.01;
  return magnitude * std::numeric_limits<double>::epsilon() < kLargestError;
}

void LogInversion(const char* name, const CDoubleMatrix& matrix) {
  constexpr int kLevel = 4;
  const CDoubleMatrix inverse = matrix.Invert().value_or(CDoubleMatrix());
  GetLogger().Printf(kLevel, "%s is %s", name, matrix.ToString().c_str());
  GetLogger().Printf(kLevel, "o is %s", inverse.ToString().c_str());
  GetLogger().Printf(kLevel, "i is %s", (inverse * matrix).ToString().c_str());
}

}  // namespace

template <typename Element>
void CMatrix<Element>::Init(int columns, int rows, std::span<const Element> values) {
  columns_ = std::max(columns, 0);
  rows_.resize(std::max(rows, 0));
  for (Vector& row : rows_) {
    row.Init(columns_, values);
    values = values.subspan(std::min<size_t>(columns_, values.size()));
  }
}

template <typename Element>
void CMatrix<Element>::AssignVector(Vector vector) {
  if (!kIsReal && (GetRowCount() != 1 || columns_ != vector.GetCount())) return;
  Init(vector.GetCount(), 0);
  AppendRow(std::move(vector));
}

template <typename Element>
bool CMatrix<Element>::AppendRow(Vector row) {
  if (row.GetCount() != columns_) return false;
  rows_.push_back(std::move(row));
  return true;
}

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
  static const Vector kEmpty;
  return HasRow(row) ? rows_[row] : kEmpty;
}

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

template <typename Element>
CMatrix<Element> CMatrix<Element>::Transpose() const {
  CMatrix transposed(GetRowCount(), 0);
  for (int column = 0; column < columns_; ++column) transposed.AppendRow(GetColumn(column));
  return transposed;
}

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
    const Vector factors = other.GetColumn(column);
    for (int row = 0; row < GetRowCount(); ++row) product.Set(column, row, rows_[row].Dot(factors));
  }
  return product;
}

template <typename Element>
std::optional<CMatrix<Element>> CMatrix<Element>::Invert() const requires kIsReal {
  if (!IsSquare()) return std::nullopt;
  std::optional<CMatrix> inverse = CInverter(*this).Run();
  if (inverse && !IsTrustworthyInverse(*this, *inverse)) return std::nullopt;
  return inverse;
}

template <typename Element>
CVector<Element> CMatrix<Element>::PowerIteration(int iterations,
                                                  int decimals) const requires kIsReal {
  CRandomGenerator random;
  Vector vector(columns_);
  for (double& element : vector) element = random.UniformInRange();
  vector.NormalizeTo(1);

  for (int i = 0; i < iterations; ++i) {
    Vector next = Multiply(vector);
    if (EqualToDecimals(Distance(vector, next), 0, decimals)) break;
    if (!std::isfinite(next.Sum())) break;  // Its direction has settled long before it overflows.
    vector = std::move(next);
  }
  vector.NormalizeTo(1);
  return vector;
}

template <typename Element>
std::string CMatrix<Element>::ToString() const {
  return JoinAsText(rows_, "\n", [](const Vector& row) { return RowText(row); });
}

template <typename Element>
bool CMatrix<Element>::HasShapeOf(const CMatrix& other) const {
  return columns_ == other.columns_ && rows_.size() == other.rows_.size();
}

template class CMatrix<double>;
template class CMatrix<int>;

void TestMatrices() {
  LogInversion("m2", CDoubleMatrix(3, 3, {2, -1, 0, -1, 2, -1, 0, -1, 2}));
  LogInversion("m1", CDoubleMatrix(2, 2, {2, 3, 4, 7}));
}
