// Evidence too unlikely for plain products of doubles: the engines still answer, as enumeration in
// logarithms does.
//
// Each drawn network comes from one seed, which a failing check prints. UNLIKELY_EVIDENCE_SEED=n
// runs that draw alone.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "bayesnet/inference/engines/gibbs_sampler.h"
#include "bayesnet/inference/engines/hetero_variable_elimination.h"
#include "bayesnet/inference/engines/variable_elimination.h"
#include "tests/bayesnet/inference/engines/random_network.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"

using doctest::Approx;

namespace {

constexpr char kSeedVariable[] = "UNLIKELY_EVIDENCE_SEED";
constexpr uint32_t kDraws = 40;

// The engine is built anew for each call, on the net as it stands, so evidence has to be set
// before this is called.
template <typename Engine>
std::optional<CDoubleVector> PosteriorBy(CNetwork& net, std::string_view name) {
  return Engine(net).GetPosterior(&net[name]);
}

// Each entry within a billionth of itself, or else of a tiny amount.
bool IsClose(const std::optional<CDoubleVector>& actual, const std::vector<double>& expected,
             double floor = 1e-20) {
  // A missing posterior and one of the wrong length both count as a mismatch, which also keeps the
  // indexing below within the vector.
  if (!actual || actual->GetCount() != static_cast<int>(expected.size())) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    // The floor matters where an expected entry is tiny: for 1e-15 the relative part allows 1e-24
    // and the default floor 1e-20. With a floor of 0, an expected 0 has to be met exactly.
    if (std::abs((*actual)[static_cast<int>(i)] - expected[i]) > 1e-9 * expected[i] + floor) {
      return false;
    }
  }
  return true;
}

// The class C with so many children, each observed in state 1, which is 0.1 likely under C=0 and
// 0.11 under C=1.
void BuildClassWithChildren(CNetwork& net, int children) {
  // With 350 children the evidence has probability 1e-350 under C=0 and about 3e-336 under C=1.
  // Both lie below the least positive double, about 4.9e-324, so a plain product gives 0 for
  // either class and loses their ratio.
  net.Add("C");
  net.SetTable("C", {{0.5, 0.5}});
  for (int i = 0; i < children; ++i) {
    const std::string name = FormatText("F%d", i);
    net.AddArc(&net["C"], &net.Add(name));
    net.SetTable(name, {{0.9, 0.1}, {0.89, 0.11}});
    net[name].SetEvidenceState(net[name].FindStateByIndex(1));
  }
}

// A root R over the class C, whose children F1 .. Fn are all observed. R and C have moderate
// tables; the children's entries range down to 1e-300.
class CUnlikelyNetwork : public CNetwork {
 public:
  // Everything comes from the one generator in a fixed order, so the seed settles the whole
  // network. Adding, dropping or moving a draw changes the network that a seed printed earlier
  // stands for.
  explicit CUnlikelyNetwork(uint32_t seed) : random_(seed) {
    has_root_ = random_.RandomInt(0, 1) == 1;
    CVariable& c = Add("C", random_.RandomInt(2, 3));
    if (has_root_) {
      AddArc(&Add("R", random_.RandomInt(2, 3)), &c);
      SetModerateTable((*this)["R"].GetFamily());
    }
    // C's table waits until the arc from R is in place, because its rows are enumerated from the
    // family and have to cover each state of R.
    SetModerateTable(c.GetFamily());
    // About one draw in twelve gets 500 children; the others get 1 to 60.
    const int children = random_.RandomInt(0, 11) == 0 ? 500 : random_.RandomInt(1, 60);
    for (int i = 1; i <= children; ++i) AddChild(FormatText("F%d", i));
  }

  bool HasRoot() const { return has_root_; }

  // The posterior of R or C, from the logarithms of the joint of R, C and the evidence.
  std::vector<double> Enumerate(std::string_view name) const {
    // Sums the joint over the other variable while staying in logarithms, and leaves them only
    // after the largest has been taken out. The result is indexed by the states of the named
    // variable.
    const CVariable& c = (*this)["C"];
    const int roots = has_root_ ? (*this)["R"].GetStateCount() : 1;
    const CVariable& target = (*this)[name];
    std::vector<double> logs(target.GetStateCount(), -std::numeric_limits<double>::infinity());
    for (int r = 0; r < roots; ++r) {
      for (int k = 0; k < c.GetStateCount(); ++k) {
        const double joint = LogJoint(r, k);
        double& sum = logs[name == "C" ? k : r];
        const double high = std::max(sum, joint);
        // Both terms are then minus infinity, and subtracting one from the other would put a NaN
        // into the sum.
        if (high == -std::numeric_limits<double>::infinity()) continue;
        // Taking out the larger logarithm makes one exponential 1 and the other at most 1. Two
        // terms of -1000 give -1000 + log(1 + 1) = -999.3, whereas exp(-1000) by itself is already
        // 0. A sum still at minus infinity adds exp of minus infinity, which is 0, and becomes the
        // joint.
        sum = high + std::log(std::exp(sum - high) + std::exp(joint - high));
      }
    }
    // Relative to the largest, the total is at least 1, so the division holds up however small the
    // evidence is. Logarithms of -1000 and -1000 + log 3 become 1/3 and 1, and then 0.25 and 0.75.
    const double high = *std::ranges::max_element(logs);
    double total = 0;
    for (const double log : logs) total += std::exp(log - high);
    std::vector<double> posterior;
    for (const double log : logs) posterior.push_back(std::exp(log - high) / total);
    return posterior;
  }

 private:
  double Log(std::string_view key) const { return std::log(GetProbability(Key(key)).value()); }

  // Needs evidence on every child of C, since each one's evidence state is dereferenced; AddChild
  // sees to that. Without a root, r is ignored and R's term is 0, the logarithm of 1, which is why
  // Enumerate then runs r over a single value.
  double LogJoint(int r, int k) const {
    const std::string given_root = has_root_ ? FormatText("|R=%d", r) : "";
    double joint = has_root_ ? Log(FormatText("p(R=%d)", r)) : 0;
    joint += Log(FormatText("p(C=%d%s)", k, given_root.c_str()));
    for (const CVariable* child : (*this)["C"].GetChildren()) {
      joint += Log(FormatText("p(%s=%d|C=%d)", child->GetName().c_str(),
                              child->GetEvidenceState()->GetIndex(), k));
    }
    return joint;
  }

  void SetModerateTable(const CVariableFamily& family) {
    for (const CProbabilityQuery& row : family.EnumerateParentConfigurations()) {
      CDoubleVector values(row.GetTarget()->GetStateCount());
      // At least 0.2 before scaling, so that no entry of R or C comes near 0 and the extremes stem
      // from the children.
      for (double& value : values) value = 0.2 + random_.NextReal();
      values.NormalizeTo(1);
      SetConditionalProbabilities(values, row, kFromCaller);
    }
  }

  // Entries 10^-300u for uniform u, and one of them 1 so that none is too small once scaled.
  void AddChild(const std::string& name) {
    CVariable& child = Add(name, random_.RandomInt(2, 3));
    AddArc(&(*this)["C"], &child);
    for (const CProbabilityQuery& row : child.GetFamily().EnumerateParentConfigurations()) {
      CDoubleVector values(child.GetStateCount());
      for (double& value : values) value = std::pow(10.0, -300 * random_.NextReal());
      // The row now sums to between 1 and its number of states, at most 3, so scaling leaves even
      // 1e-300 at about 3e-301 or more, still a normal double.
      values.Set(random_.RandomInt(0, values.GetCount() - 1), 1);
      values.NormalizeTo(1);
      SetConditionalProbabilities(values, row, kFromCaller);
    }
    child.SetEvidenceState(child.FindStateByIndex(random_.RandomInt(0, child.GetStateCount() - 1)));
  }

  CMersenneTwister random_;
  bool has_root_ = false;
};

}  // namespace

TEST_CASE_TEMPLATE("Evidence too unlikely for plain products still gives a posterior", Engine,
                   CVariableElimination, CHeteroVariableElimination) {
  SUBCASE("many children, each a little more likely under one class") {
    CNetwork net;
    BuildClassWithChildren(net, 350);
    const double odds = std::pow(1.1, 350);
    // The even prior cancels, leaving the odds of 1.1^350, about 3e14. C=0 is thus expected at
    // about 3e-15, where the default floor of 1e-20 would let through an error of some millionths
    // of the entry; hence the floor of 0.
    CHECK(IsClose(PosteriorBy<Engine>(net, "C"), {1 / (1 + odds), odds / (1 + odds)}, 0));
  }
  SUBCASE("two observations of 1e-200 each") {
    CNetwork net("A>B A>C");
    net.SetTable("A", {{0.2, 0.8}});
    for (const char* child : {"B", "C"}) {
      net.SetTable(child, {{1 - 1e-200, 1e-200}, {1 - 1e-200, 1e-200}});
    }
    net.SetEvidence(net.States("B=1,C=1"));
    // The evidence has probability 1e-400 under either state of A, so it cancels and the prior has
    // to come back unchanged.
    CHECK(IsClose(PosteriorBy<Engine>(net, "A"), {0.2, 0.8}, 0));
  }
}

TEST_CASE_TEMPLATE(
    "A likelihood too small for plain products, the same for every state, changes nothing", Engine,
    CVariableElimination, CHeteroVariableElimination) {
  // Functional variables among them, whose factors are then combined in logarithms too.
  for (uint32_t seed = 0; seed < 100; ++seed) {
    CAPTURE(seed);
    CRandomNetwork net(seed, {.with_functions = true, .with_zeros = seed % 3 == 0});
    const CVariableList query = net.DrawEvidenceAndQuery();
    if (query.empty()) continue;
    // Enumerated before the extra children exist; they multiply each entry by the same factor, so
    // the normalised table still holds once they are added.
    CPotential expected = net.Enumerate(query).table;
    expected.Normalize(1);

    CVariable& parent = *net.GetConnectedVariables()[seed % net.GetConnectedVariables().size()];
    for (int i = 0; i < 3; ++i) {
      CVariable& child = net.Add(FormatText("U%d", i));
      net.AddArc(&parent, &child);
      for (const CProbabilityQuery& row : child.GetFamily().EnumerateParentConfigurations()) {
        net.SetConditionalProbabilities({1 - 1e-300, 1e-300}, row, kFromCaller);
      }
      // Three observations of 1e-300 each bring the likelihood down by 1e-900, whatever the state
      // of the parent.
      child.SetEvidenceState(child.FindStateByIndex(1));
    }
    const auto result = Engine(net).GetJoint(query);
    // An expected table that sums to 0 has no posterior to give, so the engine has to return
    // nothing, not a table of zeros.
    if (expected.Sum() == 0) {
      CHECK_FALSE(result);
      continue;
    }
    CHECK(result.has_value());
    if (!result) continue;
    // The engine may list the variables in an order of its own. Multiplying its result into a
    // table of ones laid out in the order of the query lines the entries up with the expected
    // ones.
    CPotential ordered(CTableShape::Of(query));
    for (int i = 0; i < ordered.GetEntryCount(); ++i) ordered.SetValueAt(i, 1);
    ordered.Multiply(*result);
    CHECK(IsNear(ordered.GetValues(), expected.GetValues(), 1e-9));
  }
}

TEST_CASE("The probability of unlikely evidence is the nearest double, or 0 below the least") {
  CNetwork net("A>B A>C");
  net.SetTable("A", {{0.2, 0.8}});
  // Neither child depends on the state of A, so the joint is simply b times c.
  const auto joint = [&](double b, double c) {
    net.SetTable("B", {{1 - b, b}, {1 - b, b}});
    net.SetTable("C", {{1 - c, c}, {1 - c, c}});
    return net.ComputeJoint(CStateConfiguration(net.States("B=1,C=1")));
  };
  CHECK(joint(1e-150, 1e-150).value() == Approx(1e-300).epsilon(1e-12));
  CHECK(joint(1e-160, 1e-160).value() == Approx(1e-320).epsilon(1e-3));  // Below the normal ones.
  // The product of 1e-400 is below the least double, and the answer is a value of 0, not the lack
  // of one.
  CHECK(joint(1e-200, 1e-200).value() == 0);
  CHECK(joint(0.5, 0.5).value() == 0.25);
}

TEST_CASE("Every engine agrees with enumeration in logarithms however unlikely the evidence") {
  int extreme = 0;  // Posteriors with an entry below a millionth.
  int largest = 0;  // Draws with 500 children.
  for (const uint32_t seed : DrawnSeeds(kSeedVariable, kDraws)) {
    INFO(ReplaySetting(kSeedVariable, seed));
    CUnlikelyNetwork net(seed);
    if (net["C"].GetChildren().size() == 500) ++largest;
    for (const char* name : {"C", "R"}) {
      // The loop variable is a plain pointer, so one side has to be a std::string for the
      // characters to be compared.
      if (name == std::string("R") && !net.HasRoot()) continue;
      CAPTURE(name);
      const std::vector<double> expected = net.Enumerate(name);
      if (std::ranges::min(expected) < 1e-6) ++extreme;
      CHECK(IsClose(PosteriorBy<CVariableElimination>(net, name), expected));
      CHECK(IsClose(PosteriorBy<CHeteroVariableElimination>(net, name), expected));
      // Ties the sampler's draws to the seed as well, so that a replay repeats its estimate. That
      // estimate is random, hence the wide margin of 0.1.
      const CRandomSeedOverride draws(seed);
      CHECK(IsNear(PosteriorBy<CGibbsSampler>(net, name), CDoubleVector(expected), 0.1));
    }
  }
  // A replayed draw need not hold either extreme. Over the full set, the two counts show that the
  // checks above really met the hard cases.
  if (IsReplaying(kSeedVariable)) return;
  CHECK(extreme > 0);
  CHECK(largest > 0);
}
