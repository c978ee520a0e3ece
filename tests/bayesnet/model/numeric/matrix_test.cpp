#include "bayesnet/model/numeric/matrix.h"

#include "bayesnet/model/numeric/random_generator.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

TEST_CASE("A matrix is filled row by row, addressed column first, and ignores what does not fit") {
  CIntMatrix matrix(3, 2, {1, 2, 3, 4, -1});
  CHECK(matrix.Get(0, 1) == 4);
  CHECK(matrix.Get(5, 0) == 0);
  CHECK(matrix.VectorAt(2).empty());

  matrix.Set(0, -1, 9);
  matrix.SetVector(0, {9, 9});
  matrix.AssignVector({9, 9, 9});
  matrix.Add(CIntMatrix(3, 1, {9, 9, 9}));
  matrix.Divide(0);
  CHECK_FALSE(matrix.AppendRows(CIntMatrix(2, 1)));
  CHECK_FALSE(matrix.SetIdentity());
  CHECK(matrix.ToString() == "(1,2,3)\n(4,4294967295,0)");

  matrix.SetColumn(1, {7});
  CHECK(matrix.AppendRows(matrix));
  CHECK(matrix.Transpose().ToString() == "(1,4,1,4)\n(7,0,7,0)\n(3,0,3,0)");
}

TEST_CASE("Products follow the shapes, and are empty when those do not fit") {
  const CDoubleMatrix wide(3, 2, {1, 2, 3, 4, 5, 6});
  const CDoubleMatrix square(2, 2, {1, 2, 3, 4});
  CHECK((square * wide).ToString() == "(9,12,15)\n(19,26,33)");
  CHECK(wide * square == CDoubleMatrix());
  CHECK(square * CDoubleVector{1, 10} == CDoubleVector{21, 43});
  CHECK(CDoubleVector{1, 10}.MatrixProduct(square) == CDoubleVector{31, 42});
  CHECK((wide * CDoubleVector{1, 1, 1}).IsEmpty());
}

TEST_CASE("An inverse times its matrix is the identity") {
  std::vector<CDoubleMatrix> matrices = {
      {},
      {2, 2, {0, 1, 1, 0}},
      {2, 2, {1e-20, 0, 0, 1e20}},
      {3, 3, {1, 0, 1, 0, 1, 0, 0, 0, 1}},
  };
  CMersenneTwister random(1);
  for (int size = 1; size <= 12; ++size) {
    CDoubleMatrix& matrix = matrices.emplace_back(size, size);
    for (int i = 0; i < size * size; ++i) matrix.Set(i % size, i / size, random.NextReal() - 0.5);
  }
  for (const CDoubleMatrix& matrix : matrices) {
    CAPTURE(matrix.ToString());
    CHECK((matrix.Invert().value_or(CDoubleMatrix(1, 0)) * matrix).IsIdentity(9));
  }
}

TEST_CASE("A singular matrix has no inverse, even when rounding hides its zero pivot") {
  CHECK_FALSE(CDoubleMatrix(3, 2).Invert().has_value());
  CHECK_FALSE(CDoubleMatrix(1, 1).Invert().has_value());
  CHECK_FALSE(CDoubleMatrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}).Invert().has_value());

  CMersenneTwister random(1);
  for (int trial = 0; trial < 2000; ++trial) {
    const int size = random.RandomInt(2, 8);
    CDoubleMatrix tall(size - 1, size);
    CDoubleMatrix wide(size, size - 1);
    for (int i = 0; i < size * (size - 1); ++i) {
      tall.Set(i / size, i % size, random.RandomInt(-9, 9));
      wide.Set(i % size, i / size, random.RandomInt(-9, 9));
    }
    CAPTURE((tall * wide).ToString());
    REQUIRE_FALSE((tall * wide).Invert().has_value());
  }
}

TEST_CASE("Power iteration finds the dominant eigenvector, also when it grows without bound") {
  const CRandomSeedOverride seed(1);
  CHECK(CDoubleMatrix(2, 2, {0.9, 0.3, 0.1, 0.7}).PowerIteration(100, 8) ==
        CDoubleVector{0.75, 0.25});
  CHECK(CDoubleMatrix(2, 2, {9, 3, 1, 7}).PowerIteration(1000, 8) == CDoubleVector{0.75, 0.25});
}

TEST_CASE("The matrix self-test logs its inverses") {
  const CLogCapture log(4);
  TestMatrices();
  CHECK(log.HasLineWith("o is (0.75,0.5,0.25)"));
  CHECK(log.HasLineWith("o is (3.5,-1.5)"));
}
