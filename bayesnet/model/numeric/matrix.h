#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bayesnet/model/numeric/vector.h"

// A dense matrix of doubles or ints, held as row vectors and always addressed column first.
// Reads outside it give 0, writes outside it are ignored, and so are operands of the wrong shape.
template <typename Element>
class CMatrix {
 public:
  using Vector = CVector<Element>;

  CMatrix() = default;
  CMatrix(int columns, int rows, std::initializer_list<Element> values = {}) {
    Init(columns, rows, values);
  }

  // Shape

  // Takes this shape, filled row by row with the values and then with zeros.
  void Init(int columns, int rows, std::span<const Element> values = {});
  void Free() { *this = {}; }
  void Assign(const CMatrix& other) { *this = other; }

  // Becomes a single row. A matrix of ints must have that shape already.
  void AssignVector(Vector vector);

  // Both give false for another number of columns.
  bool AppendRow(Vector row);
  bool AppendRows(CMatrix other);

  int GetColumnCount() const { return columns_; }
  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  bool IsSquare() const { return columns_ == GetRowCount(); }

  // Elements, rows and columns

  Element Get(int column, int row) const { return GetVector(row)[column]; }
  void Set(int column, int row, Element value);

  // Both are empty for a row outside the matrix.
  const Vector& GetVector(int row) const;
  std::span<Element> VectorAt(int row);

  void SetVector(int row, const Vector& vector);
  Vector GetColumn(int column) const;
  void SetColumn(int column, const Vector& vector);
  void SwapRows(int i, int j);

  // Arithmetic in place

  void Add(const CMatrix& other);
  void Subtract(const CMatrix& other);
  void Scale(Element factor);
  void Divide(Element divisor);  // Nothing for 0.
  bool SetIdentity();            // False unless square.

  // Results

  bool operator==(const CMatrix& other) const = default;  // Doubles are compared to five decimals.
  bool IsIdentity(int decimals) const;
  [[nodiscard]] CMatrix Transpose() const;

  // Empty when the shapes do not fit. Only a square matrix multiplies a vector.
  Vector Multiply(const Vector& vector) const;
  CMatrix Multiply(const CMatrix& other) const;
  Vector operator*(const Vector& vector) const { return Multiply(vector); }
  CMatrix operator*(const CMatrix& other) const { return Multiply(other); }

  // Doubles only. Nothing for a matrix that is not square, or singular to within rounding.
  std::optional<CMatrix> Invert() const;

  // Doubles only. A random vector, multiplied until it settles to these decimals, with sum 1.
  Vector PowerIteration(int iterations, int decimals) const;

  // A line for each row. Ints are written as unsigned: -1 reads 4294967295.
  std::string ToString() const;

 private:
  bool HasRow(int row) const { return row >= 0 && row < GetRowCount(); }
  bool HasShapeOf(const CMatrix& other) const;

  int columns_ = 0;
  std::vector<Vector> rows_;
};

using CDoubleMatrix = CMatrix<double>;
using CIntMatrix = CMatrix<int>;

template <>
std::optional<CDoubleMatrix> CDoubleMatrix::Invert() const;
template <>
CDoubleVector CDoubleMatrix::PowerIteration(int iterations, int decimals) const;

// Inverts two fixed matrices, and logs the results at level 4.
void TestMatrices();
