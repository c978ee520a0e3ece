#include "bayesnet/model/numeric/vector.h"

#include <climits>
#include <cmath>
#include <ctime>
#include <initializer_list>

#include "bayesnet/model/numeric/arrays.h"
#include "bayesnet/model/numeric/functions.h"
#include "bayesnet/model/numeric/matrix.h"
#include "bayesnet/model/numeric/point_3d.h"
#include "bayesnet/model/numeric/random_generator.h"
#include "tests/support/test.h"

using doctest::Approx;

TEST_CASE("A vector ignores what lies outside it, and vectors of another length") {
  CIntVector vector = {1, 2, 3};
  for (const int index : {-1, 3}) {
    vector.Set(index, 9);
    vector.AddAt(index, 9);
    vector.RemoveAt(index);
    CHECK(vector[index] == 0);
  }
  vector.Add({1, 1});
  vector.DivideScalar(0);
  CHECK(vector.ToString() == "(1,2,3)");
  CHECK(vector.Dot({1, 1}) == 0);
  CHECK(Distance(vector, {1, 1}) == 0);
  CHECK(CIntVector(-2).IsEmpty());
}

TEST_CASE("Vector arithmetic works in place, also with the vector itself") {
  CIntVector vector = {7, 0, -7};
  vector.RemoveAt(1);
  vector.Append(vector);
  vector.DivideScalar(2);
  CHECK(vector.ToString() == "(3,-3,3,-3)");
  vector.MultiplyElements(vector);
  vector.Subtract({0, 1, 2, 3});
  vector.CumulativeSum();
  CHECK(vector.ToString() == "(9,17,24,30)");
}

TEST_CASE("Integer arithmetic stops at the bounds of int, and a sum only at its end") {
  constexpr int kMax = INT_MAX;
  constexpr int kMin = INT_MIN;
  const auto after = [](CIntVector vector, auto operation) {
    operation(vector);
    return vector.ToString();
  };
  const struct {
    std::string_view operation;
    std::string result;
    std::string_view expected;
  } kCases[] = {
      {"Add",
       after({kMax, kMin},
             [](auto& v) {
               v.Add({1, -1});
             }),
       "(2147483647,-2147483648)"},
      {"Subtract",
       after({kMax, kMin},
             [](auto& v) {
               v.Subtract({kMin, kMax});
             }),
       "(2147483647,-2147483648)"},
      {"MultiplyElements",
       after({kMax, kMin},
             [](auto& v) {
               v.MultiplyElements({2, 2});
             }),
       "(2147483647,-2147483648)"},
      {"AddScalar", after({kMax, 0}, [](auto& v) { v.AddScalar(kMax); }),
       "(2147483647,2147483647)"},
      {"SubtractScalar", after({kMin, 0}, [](auto& v) { v.SubtractScalar(kMax); }),
       "(-2147483648,-2147483647)"},
      {"Scale", after({kMax, -kMax, 2}, [](auto& v) { v.Scale(kMin); }),
       "(-2147483648,2147483647,-2147483648)"},
      {"AddAt", after({kMax}, [](auto& v) { v.AddAt(0, 1); }), "(2147483647)"},
      {"CumulativeSum", after({kMax, 1, -1}, [](auto& v) { v.CumulativeSum(); }),
       "(2147483647,2147483647,2147483647)"},
      {"Sum", std::to_string(CIntVector{kMin, -1}.Sum()), "-2147483648"},
      {"Sum back within int", std::to_string(CIntVector{kMax, 1, -1}.Sum()), "2147483647"},
      {"Dot", std::to_string(CIntVector{kMax, kMax}.Dot({2, 2})), "2147483647"},
      // The first two products alone pass the bounds of 64 bits.
      {"Dot back within int",
       std::to_string(
           CIntVector{kMin, kMin, kMin, kMin, kMin, 1}.Dot({kMin, kMin, kMax, kMax, 2, 5})),
       "5"},
      {"SumOfSquares", std::to_string(CIntVector{kMin}.SumOfSquares()), "2147483647"},
      {"SumOfSquares past 64 bits", std::to_string(CIntVector{kMin, kMin}.SumOfSquares()),
       "2147483647"},
      {"matrix times vector",
       (CIntMatrix(2, 2, {kMax, kMax, kMin, 1}) * CIntVector{1, 1}).ToString(),
       "(2147483647,-2147483647)"},
      {"matrix times vector back within int",
       (CIntMatrix(3, 3, {kMax, 1, -1, kMin, -1, 1, 0, 0, 0}) * CIntVector{1, 1, 1}).ToString(),
       "(2147483647,-2147483648,0)"},
      {"DivideScalar", after({kMin, kMax}, [](auto& v) { v.DivideScalar(-1); }),
       "(2147483647,-2147483647)"},
      {"CIntMatrix::Divide",
       [] {
         CIntMatrix matrix(2, 1, {kMin, 7});
         matrix.Divide(-1);
         return matrix.ToString();
       }(),
       "(2147483647,4294967289)"},
      {"MultiplyByMatrix",
       after({kMax, kMax},
             [](auto& v) {
               v.MultiplyByMatrix(CIntMatrix(2, 2, {1, 1, 1, 1}));
             }),
       "(2147483647,2147483647)"},
      {"CIntArray::Sum", std::to_string(CIntArray{kMax, 1}.Sum()), "2147483647"},
      {"CIntArray::Sum back within int", std::to_string(CIntArray{kMax, 1, -1}.Sum()),
       "2147483647"},
  };
  for (const auto& row : kCases) {
    CAPTURE(row.operation);
    CHECK(row.result == row.expected);
  }
}

TEST_CASE("Normalising and dividing stay finite, even by a subnormal number") {
  const struct {
    CDoubleVector vector;
    double total;
    std::string_view result;
  } kCases[] = {
      {{0.2, 0.3}, 1, "(0.4,0.6)"},
      {{0x1p-1070, 0, 0x3p-1070}, 2, "(0.5,0,1.5)"},
      {{0, 0}, 1, "(0,0)"},
      {{1, 3}, 0, "(1,3)"},
      {{1e308, 1e308}, 1, "(0.5,0.5)"},
      {{1e308, 1e308, -1e308}, 2, "(2,2,-2)"},
  };
  for (auto row : kCases) {
    row.vector.NormalizeTo(row.total);
    CHECK(row.vector.ToString() == row.result);
  }

  CDoubleVector tiny = {0x1p-1070, 0};
  tiny.DivideScalar(0x1p-1070);
  CHECK(tiny.ToString() == "(1,0)");
}

TEST_CASE(
    "Elements whose sum cancels out only after rescaling are left as a zero sum leaves them") {
  // Their sum overflows, so they are rescaled first, and then add up to 0.
  const CDoubleVector vector = {1e308, 1e308, -1e308, -1e308};
  CDoubleVector normalized = vector;
  normalized.NormalizeTo(1);
  CHECK(normalized.Equals(vector));
}

TEST_CASE("Elements whose sum is not finite are left as a zero sum leaves them") {
  constexpr double kInf = HUGE_VAL;
  for (const CDoubleVector& vector : std::initializer_list<CDoubleVector>{
           {kInf, 1}, {1, -kInf}, {kInf, kInf}, {kInf, -kInf}, {NAN, 1}}) {
    CDoubleVector normalized = vector;
    normalized.NormalizeTo(1);
    CHECK(normalized.ToString() == vector.ToString());
  }
}

TEST_CASE("Searches in a vector find the first index that qualifies") {
  const CDoubleVector shares = {0.2, 0.3, 0.5};
  CHECK(shares.IndexOfCumulative(0.2) == 0);
  CHECK(shares.IndexOfCumulative(0.21) == 1);
  CHECK(shares.IndexOfCumulative(5) == 2);
  CHECK(CDoubleVector().IndexOfCumulative(0) == -1);
  CHECK(CIntVector{2, 3}.IndexOfCumulative(6) == -1);

  CHECK(CDoubleVector{-3, -1, -1}.ArgMax() == 1);
  CHECK(CDoubleVector{-3, -1, -1}.Max() == -1);
  CHECK(CDoubleVector().ArgMax() == 0);
}

TEST_CASE("Vectors compare to a number of decimals") {
  CHECK(CDoubleVector{1.001, 2}.Compare({1.004, 2}, 2) == 0);
  CHECK(CDoubleVector{1.001, 2}.Compare({1.004, 1}, 3) == -1);
  CHECK(CDoubleVector{1, 3}.Compare({1, 2}, 3) == 1);
  CHECK(CDoubleVector{1} == CDoubleVector{1.000001});
  CHECK(CDoubleVector{1} != CDoubleVector{1.0001});
  CHECK(CIntVector{1} != CIntVector{1, 0});
}

TEST_CASE("Lengths and angles survive parallel vectors and large ints") {
  CHECK(CIntVector{300'000, 400'000}.NormEquals(500'000, 6));
  CHECK(CIntVector{1, 0}.AngleTo({0, 5}) == Approx(Pi() / 2));
  CHECK(CDoubleVector{1, 1, 1}.AngleTo({1, 1, 1}) == 0);
  CHECK(WeightedSquaredLogDifference<double>({0, 5}, {std::exp(2), 0}) == Approx(4 * std::exp(2)));
}

TEST_CASE("A vector is read from the first bracketed group of a text") {
  CDoubleVector vector;
  CHECK(vector.FromString("p=(1.5,,-2, x)(7)"));
  for (const char* text : {"", "1,2", "()"}) CHECK_FALSE(vector.FromString(text));
  CHECK(vector.ToString() == "(1.5,-2,0)");
}

TEST_CASE("A quarter turn takes each axis to the next") {
  const CPoint3D point(1, 2, 3);
  CHECK(point.RotateX(Pi() / 2) == CPoint3D(1, -3, 2));
  CHECK(point.RotateY(Pi() / 2) == CPoint3D(3, 2, -1));
  CHECK(point.RotateZ(Pi() / 2) == CPoint3D(-2, 1, 3));
}

TEST_CASE("Arrays give their ends and the first match, and refuse a bad index") {
  const CIntArray numbers = {4, 5, 4};
  CHECK(numbers.Left(5).Equals(numbers));
  CHECK(numbers.Right(2).Equals({5, 4}));
  CHECK(numbers.Right(-1).empty());
  CHECK(numbers.Find(4) == 0);
  CHECK_THROWS_AS(numbers.GetAt(3), std::invalid_argument);

  const CStringArrayEx names = {"Sun", "Rain"};
  CHECK(names.Find("rain") == kNotFound);
  CHECK(names.FindNoCase("rain") == 1);
}

TEST_CASE("A seeded generator spreads the twister's draws over its range") {
  const CRandomSeedOverride seed(7);
  CRandomGenerator random(CDoublePair(10, 20));
  CMersenneTwister twister(7);
  for (int i = 0; i < 5; ++i) {
    CHECK(random.UniformInRange() == Approx(10 + twister.Rand() / 3276.7));
  }
}

TEST_CASE("A range of one element runs from it down to 0") {
  const CRandomSeedOverride seed(7);
  CRandomGenerator random(CDoubleVector{4});
  CMersenneTwister twister(7);
  for (int i = 0; i < 5; ++i)
    CHECK(random.UniformInRange() == Approx(4 - twister.Rand() / 8191.75));
}

TEST_CASE("Generators made within the same second draw the same numbers") {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    CRandomGenerator first;
    CRandomGenerator second;
    if (std::time(nullptr) != before) continue;  // A second began between them.
    for (int i = 0; i < 5; ++i) CHECK(first.UniformInRange() == second.UniformInRange());
    return;
  }
  FAIL("no two generators were made within one second");
}
