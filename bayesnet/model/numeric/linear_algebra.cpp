// What only a matrix of doubles can do.

#include <cmath>
#include <limits>
#include <utility>

#include "bayesnet/model/numeric/functions.h"
#include "bayesnet/model/numeric/matrix.h"
#include "bayesnet/model/numeric/random_generator.h"
#include "util/logger.h"

namespace {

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

template <>
std::optional<CDoubleMatrix> CDoubleMatrix::Invert() const {
  if (!IsSquare()) return std::nullopt;
  std::optional<CDoubleMatrix> inverse = CInverter(*this).Run();
  if (inverse && !IsTrustworthyInverse(*this, *inverse)) return std::nullopt;
  return inverse;
}

template <>
CDoubleVector CDoubleMatrix::PowerIteration(int iterations, int decimals) const {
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

void TestMatrices() {
  LogInversion("m2", CDoubleMatrix(3, 3, {2, -1, 0, -1, 2, -1, 0, -1, 2}));
  LogInversion("m1", CDoubleMatrix(2, 2, {2, 3, 4, 7}));
}
