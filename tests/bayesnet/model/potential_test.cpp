#include "bayesnet/model/potential.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"

namespace {

CPotential Table(CTableShape shape, const CDoubleVector& entries) {
  CPotential potential(std::move(shape));
  for (int i = 0; i < entries.GetCount(); ++i) potential.SetValueAt(i, entries[i]);
  return potential;
}

// Whole numbers over some of A to F, in any order. Now and then a variable has an odd cardinality.
CPotential RandomTable(CMersenneTwister& random) {
  CTableShape shape;
  for (int tries = random.RandomInt(1, 6); tries > 0; --tries) {
    const int variable = random.RandomInt(0, 5);
    const std::string name(1, static_cast<char>('A' + variable));
    if (Contains(shape.names, name)) continue;
    shape.names.push_back(name);
    shape.cardinalities.push_back(random.RandomInt(0, 9) ? 1 + variable % 3
                                                         : random.RandomInt(0, 4));
  }
  CPotential table(shape);
  for (int i = 0; i < table.GetEntryCount(); ++i) table.SetValueAt(i, random.RandomInt(1, 99));
  return table;
}

// The states that one entry of the whole gives the variables of the part.
CIntArray Project(const CPotential& whole, int index, const CPotential& part) {
  const CIntArray states = whole.IndexToConfig(index).value();
  CIntArray projected;
  for (const std::string& name : part.GetVariableNames()) {
    projected.push_back(states.GetAt(whole.FindVariable(name)));
  }
  return projected;
}

}  // namespace

TEST_CASE("The first variable varies fastest, and nothing lies outside the table") {
  CPotential table({{"A", "B"}, {2, 3}});
  table.SetValue({1, 2}, 0.5);
  table.SetValueAt(6, 1);
  CHECK(IsNear(table.GetValues(), {0, 0, 0, 0, 0, 0.5}));
  CHECK(table.IndexToConfig(3)->Equals({1, 1}));
  CHECK_FALSE(table.IndexToConfig(6));
  for (const CIntArray& unfit : {CIntArray{1}, CIntArray{2, 0}, CIntArray{0, -1}}) {
    CHECK(table.ConfigToIndex(unfit) == kNotFound);
    CHECK(table.GetValue(unfit) == 0);
  }
  CHECK_THROWS_AS(table.GetCardinality(2), std::invalid_argument);
  CHECK(CPotential({{"A", "B"}, {2}}).IsEmpty());

  CHECK_FALSE(table.RenameVariable("A", "B"));
  CHECK(table.RenameVariable("A", "C"));
  CHECK(table.VariablesText() == "C B ");
}

TEST_CASE("A table too large to count is refused, and leaves the potential as it was") {
  CPotential table({{"A"}, {65'536}});
  CHECK_THROWS_AS(table.Multiply(CPotential({{"B"}, {65'536}})), std::bad_alloc);
  CHECK(table.GetEntryCount() == 65'536);
}

TEST_CASE("Products and sums agree with a walk over every configuration") {
  CMersenneTwister random(1);
  for (int round = 0; round < 300; ++round) {
    const CPotential a = RandomTable(random);
    const CPotential b = RandomTable(random);
    CPotential product = a;
    product.Multiply(b);
    REQUIRE(product.VariablesText().starts_with(a.VariablesText()));

    CPotential sum = product;
    sum.SumOut(b.GetVariableName(0));
    CDoubleVector expected_product(product.GetEntryCount());
    CDoubleVector expected_sum(sum.GetEntryCount());
    for (int i = 0; i < product.GetEntryCount(); ++i) {
      const double entry = a.GetValue(Project(product, i, a)) * b.GetValue(Project(product, i, b));
      expected_product.Set(i, entry);
      expected_sum.AddAt(sum.ConfigToIndex(Project(product, i, sum)), entry);
    }
    CHECK(product.GetValues().Equals(expected_product));
    CHECK(sum.GetValues().Equals(expected_sum));
  }
}

TEST_CASE("In logarithms the algebra gives the logarithms of its plain results") {
  const auto in_logarithms = [](CPotential potential) {
    potential.TakeLogarithms();
    return potential;
  };
  const auto same = [](CPotential logarithms, const CPotential& plain) {
    CHECK(logarithms.HoldsLogarithms());
    logarithms.TakeExponentials();
    return logarithms.VariablesText() == plain.VariablesText() &&
           IsNear(logarithms.GetValues(), plain.GetValues(), 1e-9 * plain.Largest());
  };
  CMersenneTwister random(2);
  for (int round = 0; round < 100; ++round) {
    CPotential a = RandomTable(random);
    a.SetValueAt(random.RandomInt(0, a.GetEntryCount()), 0);  // Now and then past the end.
    const CPotential b = RandomTable(random);
    CPotential plain = a;
    plain.Multiply(b);
    CPotential logarithms = in_logarithms(a);
    logarithms.Multiply(b);  // Taken into logarithms on the way.
    CHECK(same(logarithms, plain));
    plain.SumOut(b.GetVariableName(0));
    logarithms.SumOut(b.GetVariableName(0));
    CHECK(same(logarithms, plain));
  }

  CNetwork net("A>X A>Y");
  net["X"].SetFunctionType(FunctionType::kOr);
  net["Y"].SetFunctionType(FunctionType::kAnd);
  CPotentialList plain{Table({{"X", "Y"}, {2, 2}}, {1, 0, 0, 2}), Table({{"A"}, {1}}, {10}),
                       Table({{"Y", "X"}, {2, 2}}, {0, 3, 5, 0})};
  CPotentialList logarithms;
  for (const CPotential& factor : plain) logarithms.push_back(in_logarithms(factor));
  CHECK(same(logarithms.CombineAll(net), plain.CombineAll(net)));

  CPotential values = Table({{"A"}, {3}}, {0, 1e-300, 2e-300});
  values.TakeLogarithms();
  values.TakeExponentials(values.Largest());
  CHECK(IsNear(values.GetValues(), {0, 0.5, 1}));
}

TEST_CASE("The algebra at its edges") {
  const CPotential a = Table({{"A"}, {2}}, {1, 3});
  const CPotential bc = Table({{"B", "C"}, {2, 2}}, {1, 2, 3, 4});
  const auto after = [&](auto operation) {
    CPotential result = a;
    operation(result);
    return result.VariablesText() + result.GetValues().ToString();
  };
  CHECK(after([&](CPotential& p) { p.Multiply({}); }) == "A (1,3)");
  CHECK(after([&](CPotential& p) { p.Multiply(p); }) == "A (1,9)");
  CHECK(after([&](CPotential& p) { p.MultiplyShared(bc); }) == "A (1,3)");
  CHECK(after([&](CPotential& p) { p.MultiplyByVariable(bc, "C"); }) == "A C (1,3,3,9)");
  CHECK(after([&](CPotential& p) { p.SumOut("a"); }) == "A (1,3)");
  CHECK(after([&](CPotential& p) { p.SumOut("A"); }) == "()");
  CHECK(after([&](CPotential& p) { p.Normalize(0); }) == "A (1,3)");
  CHECK(after([&](CPotential& p) { p.Normalize(2); }) == "A (0.5,1.5)");
  CPotential infinite = Table({{"A"}, {2}}, {HUGE_VAL, 1});
  infinite.Normalize(1);
  CHECK(infinite.GetValues().ToString() == "(inf,1)");
}

TEST_CASE("Combining gives a shared ordinary variable one state for both potentials") {
  CNetwork net("A>X");
  net["X"].SetFunctionType(FunctionType::kOr);
  CPotential factor = Table({{"X", "A"}, {2, 2}}, {1, 0, 0.2, 0.8});
  const CLogCapture trace(5);
  factor.Combine(factor, net.Variables("X,A"));
  CHECK(factor.VariablesText() == "X A ");
  CHECK(IsNear(factor.GetValues(), {1, 0, 0.04, 0.96}));
  CHECK_THROWS_AS(factor.Combine(CPotential({{"A"}, {2}}), net.Variables("X")),
                  std::invalid_argument);

  // Both sides are traced before, and the result after.
  REQUIRE(trace.Lines().size() == 17);
  CHECK(trace.Lines()[0] == "POTENTIAL: Before COMBINE 2 potentials");
  CHECK(trace.Lines()[6] == "X           \tA           \tvalue");
  CHECK(trace.Lines()[11] == "POTENTIAL: After COMBINE");
  CHECK(trace.Lines()[15] == "x0          \ta1          \t0.04");
}

TEST_CASE("A list combines on every shared functional variable at once, and multiplies the rest") {
  CNetwork net("A>X A>Y");
  net["X"].SetFunctionType(FunctionType::kOr);
  net["Y"].SetFunctionType(FunctionType::kAnd);
  CPotentialList factors{Table({{"X", "Y"}, {2, 2}}, {1, 0, 0, 2}), Table({{"A"}, {1}}, {10}),
                         Table({{"Y", "X"}, {2, 2}}, {0, 3, 5, 0})};
  CHECK(factors.HasDomain(CPotential({{"Y", "X"}, {2, 2}})));
  CHECK_FALSE(factors.HasDomain(CPotential({{"A"}, {2}})));

  const CPotential result = factors.CombineAll(net);
  CHECK(result.VariablesText() == "X Y A ");
  CHECK(IsNear(result.GetValues(), {30, 150, 0, 60}));
  CHECK(factors.empty());
}

TEST_CASE("A potential prints one line for each entry") {
  const CLogCapture log;
  const CPotential rain = Table({{"Rain"}, {2}}, {0.25, 1});
  rain.Print(3, "unheard");
  rain.Print(2, "title");
  CPotential().Print(2);
  CHECK(log.Lines() == CStringList{"title", "Rain        \tvalue", "rain0       \t0.25",
                                   "rain1       \t1", "value"});
}

TEST_CASE("The worked examples print their results") {
  const CLogCapture log;
  TestPotentialProducts();
  CHECK(log.Lines().back() == "a9          \t2740");
  TestPotentialFactorization();
  CHECK(log.HasLineWith("e0          \t1.2881"));
  CHECK(log.Lines().back() == "e1          \t-0.0393");
}
