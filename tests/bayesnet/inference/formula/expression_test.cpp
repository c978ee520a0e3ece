/*
 * Evaluates formulas through CExpression and compares the results with values known beforehand.
 * Random formulas are grown as trees that compute their own value alongside their text, which
 * tests precedence and grouping together. Fixed cases then cover the functions, the reading of
 * variables and evidence, formulas without a value, and very deep nesting.
 */
#include "bayesnet/inference/formula/expression.h"

#include <cmath>
#include <functional>

#include "tests/bayesnet/network.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"

namespace {

// A formula grown as a tree, with its value, and written with no more brackets than it needs.
struct Tree {
  // Listed from the loosest to the tightest, since TextWithin compares them by order.
  enum Binding { kSum, kProduct, kAtom };

  std::string text;
  double value;
  Binding binding = kAtom;

  std::string TextWithin(int outer) const { return binding < outer ? "(" + text + ")" : text; }
};

Tree Joined(const Tree& a, const char* sign, const Tree& b, double value, Tree::Binding binding) {
  // The right operand has to bind one step tighter, because operators of equal rank group from the
  // left: 8-(3-2) keeps its brackets, while (8-3)-2 is written without them.
  return {a.TextWithin(binding) + sign + b.TextWithin(binding + 1), value, binding};
}

Tree RandomTree(CMersenneTwister& random, int depth) {
  if (depth == 0) {
    const int number = random.RandomInt(1, 9);
    return {std::to_string(number), static_cast<double>(number)};
  }
  // One operand has at least half the depth, so trees do not all stay shallow. The two draws are
  // separate statements, which fixes their order and so the formulas that a seed yields.
  const Tree a = RandomTree(random, random.RandomInt(depth / 2, depth - 1));
  const Tree b = RandomTree(random, random.RandomInt(0, depth - 1));
  const Tree choices[] = {
      Joined(a, "+", b, a.value + b.value, Tree::kSum),
      Joined(a, " - ", b, a.value - b.value, Tree::kSum),
      Joined(a, "*", b, a.value * b.value, Tree::kProduct),
      Joined(a, "/", b, a.value / b.value, Tree::kProduct),
      {"(" + a.text + ")", a.value},
      {"atan(" + a.text + ")", std::atan(a.value)},
      {"pow(" + a.text + "," + b.text + ")", std::pow(a.value, b.value)},
  };
  return choices[random.RandomInt(0, std::size(choices) - 1)];
}

}  // namespace

TEST_CASE("Random formulas evaluate as their own trees do") {
  const CNetwork net;
  CMersenneTwister random(1);
  for (int trial = 0; trial < 3000; ++trial) {
    const Tree tree = RandomTree(random, 1 + trial % 6);
    // A NaN, as from 0/0, is unequal even to itself, so the comparison below could not succeed.
    if (std::isnan(tree.value)) continue;
    CAPTURE(tree.text);
    // Exact equality is fair here: the tree did the same operations on doubles in the same order.
    REQUIRE(CExpression(net, tree.text).Evaluate() == tree.value);
  }
}

TEST_CASE("Each function and operator computes what its name says") {
  // The remainder works on whole numbers of 32 bits. 7.9%2.5 is 7%2 = 1, and 4294967301, which is
  // 2^32 + 5, counts as 5, so that %3 gives 2.
  const struct {
    std::string_view formula;
    double value;
  } kCases[] = {
      {"log(exp(2))", 2},      {"log10(1000)", 3},      {"sqrt(abs(7-16))", 3},
      {"sin(acos(0.6))", 0.8}, {"cos(asin(0.8))", 0.6}, {"tan(atan(5))", 5},
      {"7.9%2.5", 1},          {"(0-7)%4", -3},         {"4294967301%3", 2},
      {"2147483648%(0-1)", 0}, {"exp(99)%7", 0},        {" 2+3", 5},
  };
  const CNetwork net;
  for (const auto& row : kCases) {
    CAPTURE(row.formula);
    CHECK(CExpression(net, row.formula).Evaluate() == doctest::Approx(row.value));
  }
  // Checked apart from the table because Approx takes a difference, and that of two infinities is
  // NaN.
  CHECK(CExpression(net, "1/0").Evaluate() == HUGE_VAL);
}

TEST_CASE("A variable stands for its evidence of the moment, or else for its number of states") {
  CNetwork net;
  net.Add("Cold", 3);
  net.Connect("Cold>Angina Cold>12");
  const CExpression expression(net, "COLD*12");
  // A variable called 12 exists, yet 12 is read as the number: 3 states times 12.
  CHECK(expression.Evaluate() == 36);
  CHECK(TestExpressions(net).front() == doctest::Approx(3 - 4 / std::log(3)));
  net.SetEvidence(net.States("Cold=1"));
  CHECK(expression.Evaluate() == 12);
  CHECK(JoinAsText(expression.GetTokens(), " ", std::mem_fn(&CExprToken::ToText)) == "Cold 12 ");
}

TEST_CASE("A faulty formula has no value, and one that does not compile says why") {
  // The formulas with an empty error compile and yet have no value. In 7%0.5, for one, the divisor
  // is cut down to 0.
  const struct {
    std::string_view formula;
    std::string_view error;
  } kCases[] = {
      {"", ""},
      {"-A", ""},
      {"pow(2)", ""},
      {"7%0.5", ""},
      {"(A+1", "cannot find a matching token for ("},
      {"A+1)", "cannot find a matching token for )"},
      {"A+Lone", "cannot find variable Lone"},
  };
  const CNetwork net("A>B Lone");
  for (const auto& row : kCases) {
    CAPTURE(row.formula);
    const CExpression expression(net, row.formula);
    CHECK(expression.GetError() == row.error);
    CHECK(expression.Evaluate() == std::nullopt);
  }
}

TEST_CASE("Brackets nest to any depth") {
  // A reader that called itself once per bracket could run out of stack at this depth.
  const std::string formula = std::string(100'000, '(') + "7" + std::string(100'000, ')');
  CHECK(CExpression(CNetwork(), formula).Evaluate() == 7);
}
