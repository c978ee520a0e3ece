// Drawn networks taken through drawn sequences of edits, observations, learning and queries. After
// every step the lists and the arcs agree, and every engine gives what enumeration over the
// current tables and evidence gives, or they all refuse.
//
// Each sequence comes from one seed, which a failing check prints with the step.
// EDIT_SEQUENCE_SEED=n runs that sequence alone, and EDIT_SEQUENCE_DRAWS=n sets how many run.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bayesnet/inference/engines/gibbs_sampler.h"
#include "bayesnet/inference/engines/hetero_variable_elimination.h"
#include "bayesnet/inference/engines/variable_elimination.h"
#include "bayesnet/inference/junction_tree.h"
#include "bayesnet/inference/learning/structure_learner.h"
#include "bayesnet/model/evidence_scope.h"
#include "bayesnet/model/model_extension.h"
#include "tests/bayesnet/inference/engines/random_network.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/lists.h"
#include "util/text.h"

namespace {

constexpr uint32_t kDefaultSequences = 300;
constexpr double kExactTolerance = 1e-9;
// The sampler counts 900 sweeps; it is compared only where every entry it meets is at least this.
constexpr double kSamplingFloor = 0.05;
constexpr double kSamplingTolerance = 0.08;
constexpr int kMostStates = 6;
// Of all the variables' states together, which keeps enumeration quick.
constexpr int kMostWorlds = 2187;
constexpr int kRecordCount = 60;
constexpr int kRecordsWithGaps = 4;
constexpr char kRecordFile[] = "records.txt";

// The tables that an engine reads: sampling reads a variable's whole table; plain elimination the
// same, unless a variable that combines its parents lacks an entry of it, which then follows from
// the tables for each parent; the heterogeneous engine always those.
enum class Tables { kWhole, kWholeElseFunction, kPerParent };

std::string Text(const CProbabilityKey& key) { return key.ToString(); }

// Empty when all holds.
using CProblem = std::string;

// The index that the function gives two contributions, or -1 where it does not fit the states.
int Combine(FunctionType function, int a, int b, int state_count) {
  const bool is_binary = state_count == 2;
  switch (function) {
    case FunctionType::kMax:
      return std::max(a, b);
    case FunctionType::kMin:
      return std::min(a, b);
    case FunctionType::kOr:
      return is_binary ? a | b : -1;
    case FunctionType::kXor:
      return is_binary ? a ^ b : -1;
    case FunctionType::kAnd:
      return is_binary ? a & b : -1;
    case FunctionType::kCappedSum:
      return std::min(a + b, state_count - 1);
    case FunctionType::kCustom:
      return (a + b) % state_count;
    default:
      return -1;
  }
}

// Steps through every way of taking a position below each size, the last varying fastest.
bool Advance(std::vector<int>& positions, const std::vector<int>& sizes) {
  for (size_t i = positions.size(); i-- > 0; positions[i] = 0) {
    if (++positions[i] < sizes[i]) return true;
  }
  return false;
}

// Brute force over the connected variables, each in its evidence state or in any state.
class CEnumeration {
 public:
  CEnumeration(const CBayesNetModel& model, Tables tables) : model_(model), tables_(tables) {
    variables_ = model.GetConnectedVariables();
    for (const CVariable* variable : variables_) {
      allowed_.push_back(variable->GetStates(StateScope::kEvidenceOnly));
      sizes_.push_back(static_cast<int>(allowed_.back().size()));
    }
    for (CVariable* variable : variables_) {
      if (!AddFactor(*variable)) return;
    }
  }

  // The reason why there is no answer, if there is one.
  const std::string& Refusal() const { return refusal_; }

  // The probability of each configuration of the unobserved query variables with the evidence, in
  // the order of a potential over them; nothing after a refusal.
  std::optional<CDoubleVector> Joint(const CVariableList& query) const {
    if (!refusal_.empty()) return std::nullopt;
    CPotential joint(CTableShape::Of(query));
    double total = 0;
    if (std::ranges::find(sizes_, 0) != sizes_.end()) return joint.GetValues();
    std::vector<int> world(variables_.size());
    do {
      double probability = 1;
      for (const CFactor& factor : factors_) probability *= factor.At(world);
      total += probability;
      CIntArray cell;
      for (const CVariable* variable : query) {
        const size_t position = PositionOf(variable);
        cell.push_back(allowed_[position][world[position]]->GetIndex());
      }
      joint.SetValue(cell, joint.GetValue(cell) + probability);
    } while (Advance(world, sizes_));
    return query.empty() ? CDoubleVector{total} : joint.GetValues();
  }

  // As the engines give a posterior: nothing for impossible evidence.
  std::optional<CDoubleVector> Posterior(CVariable* variable) const {
    auto joint = Joint({variable});
    if (!joint || joint->Sum() == 0) return std::nullopt;
    joint->NormalizeTo(1);
    return joint;
  }

  // The smallest entry of a table that the enumeration reads.
  double SmallestEntry() const {
    double smallest = 1;
    for (const CFactor& factor : factors_) {
      for (double value : factor.values) smallest = std::min(smallest, value);
    }
    return smallest;
  }

 private:
  struct CFactor {
    std::vector<size_t> scope;  // Positions among the variables: the variable, then its parents.
    std::vector<int> sizes;
    std::vector<double> values;  // The last of the scope varying fastest.

    double At(const std::vector<int>& world) const {
      size_t cell = 0;
      for (size_t i = 0; i < scope.size(); ++i) cell = cell * sizes[i] + world[scope[i]];
      return values[cell];
    }
  };

  size_t PositionOf(const CVariable* variable) const {
    return std::ranges::find(variables_, variable) - variables_.begin();
  }

  std::optional<double> Stored(const CState* target, CStateList givens) {
    const CProbabilityKey key(target, std::move(givens));
    const auto value = model_.GetProbability(key);
    if (!value && refusal_.empty()) refusal_ = "missing " + Text(key);
    return value;
  }

  bool AddFactor(CVariable& variable) {
    CFactor factor;
    factor.scope.push_back(PositionOf(&variable));
    for (const CVariable* parent : variable.GetParents())
      factor.scope.push_back(PositionOf(parent));
    for (size_t position : factor.scope) factor.sizes.push_back(sizes_[position]);
    const bool combines = variable.CombinesParents() &&
                          (tables_ == Tables::kPerParent ||
                           (tables_ == Tables::kWholeElseFunction && !IsStoredWhole(factor)));
    if (combines && Combine(variable.GetFunctionType(), 0, 0, variable.GetStateCount()) < 0) {
      refusal_ = "the function does not fit " + variable.GetName();
      return false;
    }
    const bool is_complete = ForEachCell(factor, [&](const CState* target, CStateList givens) {
      const auto value =
          combines ? Combined(variable, *target, givens) : Stored(target, std::move(givens));
      if (value) factor.values.push_back(*value);
      return value.has_value();
    });
    if (!is_complete) return false;
    factors_.push_back(std::move(factor));
    return true;
  }

  // Calls `visit` with the target and the givens of every cell that the factor reads, as long as
  // it gives true.
  template <typename Visit>
  bool ForEachCell(const CFactor& factor, const Visit& visit) const {
    if (std::ranges::find(factor.sizes, 0) != factor.sizes.end()) return true;
    std::vector<int> cell(factor.scope.size());
    do {
      CStateList states;
      for (size_t i = 0; i < cell.size(); ++i) states.push_back(allowed_[factor.scope[i]][cell[i]]);
      const CState* target = states.front();
      states.erase(states.begin());
      if (!visit(target, std::move(states))) return false;
    } while (Advance(cell, factor.sizes));
    return true;
  }

  bool IsStoredWhole(const CFactor& factor) const {
    return ForEachCell(factor, [&](const CState* target, CStateList givens) {
      return model_.GetProbability(CProbabilityKey(target, std::move(givens))).has_value();
    });
  }

  // Each parent contributes one of the variable's states, by its own table; the function of the
  // contributions is the outcome.
  std::optional<double> Combined(const CVariable& variable, const CState& outcome,
                                 const CStateList& parents) {
    const int state_count = variable.GetStateCount();
    std::vector<std::vector<double>> contributions;
    for (const CState* parent : parents) {
      contributions.emplace_back();
      for (const CState* state : variable.GetStates()) {
        const auto value = Stored(state, {parent});
        if (!value) return std::nullopt;
        contributions.back().push_back(*value);
      }
    }
    double total = 0;
    std::vector<int> chosen(parents.size());
    const std::vector<int> sizes(parents.size(), state_count);
    do {
      double weight = 1;
      int combined = chosen.front();
      for (size_t i = 0; i < chosen.size(); ++i) {
        weight *= contributions[i][chosen[i]];
        if (i > 0) combined = Combine(variable.GetFunctionType(), combined, chosen[i], state_count);
      }
      if (combined == outcome.GetIndex()) total += weight;
    } while (Advance(chosen, sizes));
    return total;
  }

  const CBayesNetModel& model_;
  Tables tables_;
  CVariableList variables_;
  std::vector<CStateList> allowed_;
  std::vector<int> sizes_;
  std::vector<CFactor> factors_;
  std::string refusal_;
};

// The engine's result in the order of the query, whose variables it must have.
CDoubleVector InQueryOrder(const CPotential& result, const CVariableList& query) {
  CPotential ones(CTableShape::Of(query));
  for (int i = 0; i < ones.GetEntryCount(); ++i) ones.SetValueAt(i, 1);
  ones.Multiply(result);
  return ones.GetValues();
}

bool AreNear(const CDoubleVector& a, const CDoubleVector& b, double tolerance) {
  return a.GetCount() == b.GetCount() &&
         std::ranges::equal(a, b, [&](double x, double y) { return std::abs(x - y) <= tolerance; });
}

std::string Describe(const std::optional<CDoubleVector>& values) {
  return values ? values->ToString() : "nothing";
}

// Over the child records, which also lead to a hard-observed child.
bool HasCycle(const CVariableList& variables) {
  std::map<const CVariable*, int> marks;  // 1 while it is being visited, 2 after.
  const auto visit = [&](const auto& self, const CVariable* variable) -> bool {
    int& mark = marks[variable];
    if (mark == 1) return true;
    if (mark == 2) return false;
    mark = 1;
    for (const CVariable* child : variable->GetChildren()) {
      if (self(self, child)) return true;
    }
    marks[variable] = 2;
    return false;
  };
  return std::ranges::any_of(variables,
                             [&](const CVariable* variable) { return visit(visit, variable); });
}

// Each arc is recorded by both ends: as a child by the parent, and as a parent, live or set aside,
// by the child.
CProblem CheckListsAndArcs(const CBayesNetModel& model) {
  const CVariableList& connected = model.GetConnectedVariables();
  const CVariableList& unconnected = model.GetUnconnectedVariables();
  CVariableList listed = connected;
  listed.insert(listed.end(), unconnected.begin(), unconnected.end());
  std::multiset<std::pair<const CVariable*, const CVariable*>> as_children;
  std::multiset<std::pair<const CVariable*, const CVariable*>> as_parents;
  for (const CVariable* variable : listed) {
    if (std::ranges::count(listed, variable) != 1) return variable->GetName() + " is listed twice";
    // Observing a variable does not move it, even when that leaves it no arc of its own.
    const bool may_be_connected = variable->HasArcs() || variable->IsHardObserved();
    if (variable->HasArcs() ? !Contains(connected, variable)
                            : !may_be_connected && Contains(connected, variable)) {
      return variable->GetName() + " stands on the wrong list";
    }
    for (const CVariable* child : variable->GetChildren()) as_children.emplace(variable, child);
    CVariableList parents = variable->GetParents();
    const CVariableList set_aside = variable->GetParentsSetAside();
    parents.insert(parents.end(), set_aside.begin(), set_aside.end());
    for (const CVariable* parent : parents) {
      if (!Contains(listed, parent)) return variable->GetName() + " has a parent that has gone";
      as_parents.emplace(parent, variable);
    }
  }
  if (as_children != as_parents) return "parents and children differ";
  if (HasCycle(listed)) return "the arcs close a cycle";
  for (const CVariable* variable : model.GetAllVariables()) {
    if (!Contains(listed, variable)) return variable->GetName() + " is on no list";
  }
  return {};
}

// The lines of a snapshot without the evidence of its variables.
CStringList WithoutEvidence(CStringList lines) {
  for (std::string& line : lines) {
    if (const size_t end = line.rfind(" | "); end != std::string::npos) line.resize(end);
  }
  return lines;
}

CStringList Snapshot(const CBayesNetModel& model) {
  CStringList lines;
  for (const CVariable* variable : model.GetAllVariables()) {
    lines.push_back(variable->GetStatesText() + " | " + variable->GetParents().ToString() + " | " +
                    variable->GetParentsSetAside().ToString() + " | " +
                    variable->GetChildren().ToString() + " | " + variable->GetEvidenceText());
    for (const CProbabilityEntry& entry : variable->GetProbabilityEntries()) {
      lines.push_back(Text(entry.GetKey()) + FormatText("=%.17g/%d", entry.GetValue(),
                                                        static_cast<int>(entry.GetOrigin())));
    }
  }
  SortStringList(lines);
  lines.push_back(model.GetConnectedVariables().ToString());
  return lines;
}

// One drawn sequence over one drawn network.
class CEditSequence {
 public:
  explicit CEditSequence(uint32_t seed)
      : seed_(seed),
        random_(seed),
        net_(seed, {.with_functions = seed % 3 > 0, .with_zeros = seed % 2 == 0}),
        tree_(net_) {
    const CStringList records = DrawRecords();
    net_.GetObservationTable() = ObservationsOf(records);
    net_.SetInfo({.data_folder = folder_.Path()});
    folder_.Write(kRecordFile, JoinWithChar(records, '\n') + '\n');
    MakeSomeCustom();
    tree_.Compile();
  }

  // The first problem, with the step that it came after.
  CProblem Run() {
    const int step_count = random_.RandomInt(20, 50);
    for (int step = 0; step < step_count; ++step) {
      step_ = step;
      CProblem problem = TakeStep();
      if (problem.empty()) problem = CheckAll();
      if (!problem.empty()) return FormatText("step %d, %s: ", step, last_.c_str()) + problem;
    }
    return {};
  }

 private:
  // Steps

  CProblem TakeStep() {
    last_.clear();
    has_taken_from_graph_ = false;
    switch (random_.RandomInt(0, 25)) {
      case 0:
      case 1:
      case 2:
        return Observe(false);
      case 3:
        return Observe(true);
      case 4:
        last_ = "RestoreObservedVariables";
        net_.RestoreObservedVariables();
        observed_.clear();
        return {};
      case 5:
        return EndOneObservation();
      case 6:
      case 7:
        return SetSoftEvidence();
      case 8:
      case 9:
      case 10:
        return ChangeTable();
      case 11:
      case 12:
      case 13:
        return AddArc();
      case 14:
      case 15:
      case 16:
        return RemoveArc();
      case 17:
        return AddState();
      case 18:
        return ReplaceStates();
      case 19:
        return RemoveVariable();
      case 20:
        return SearchStructure();
      case 21:
      case 22:
      case 23:
        return LearnTables(random_.RandomInt(0, 2));
      default:
        return AskModel();
    }
  }

  CProblem Observe(bool replace) {
    const CStateList states = DrawStates(2);
    last_ = (replace ? "ReplaceObservations " : "ObserveStates ") + states.ToString();
    if (replace) {
      net_.RestoreObservedVariables();
      observed_.clear();
    }
    // What each marginal should be: the one that the tables give now, without soft evidence.
    std::vector<std::pair<CVariable*, std::optional<CDoubleVector>>> expected;
    std::optional<CEnumeration> enumeration;
    {
      CEvidenceOverride without;
      for (CVariable* variable : net_.GetConnectedVariables()) without.Set(*variable, nullptr);
      enumeration.emplace(net_, QueryTables());
    }
    for (const CState* state : states) {
      CVariable* variable = &state->GetOwner();
      if (variable->HasParents()) expected.emplace_back(variable, enumeration->Posterior(variable));
    }
    std::vector<std::pair<CVariable*, const CState*>> evidence;
    for (CVariable* variable : net_.GetConnectedVariables()) {
      if (!states.FindStateOf(*variable))
        evidence.emplace_back(variable, variable->GetEvidenceState());
    }
    replace ? net_.ReplaceObservations(states) : net_.ObserveStates(states);
    for (const auto& [variable, state] : evidence) {
      if (variable->GetEvidenceState() != state) {
        return "the evidence on " + variable->GetName() + " did not outlast the observation";
      }
    }
    for (const CState* state : states) {
      if (!net_.IsConnected(&state->GetOwner())) continue;
      observed_[&state->GetOwner()] = state;
      has_taken_from_graph_ = true;  // Its parents are set aside.
    }
    for (const auto& [variable, marginal] : expected) {
      for (const CProbabilityKey& key : CProbabilityQuery(variable).ExpandTargetStates()) {
        const auto entry = net_.GetProbabilityEntry(key);
        if (entry && entry->IsExplicit()) continue;
        const double wanted = marginal ? (*marginal)[key.GetTarget()->GetIndex()] : -1;
        const double stored = entry ? entry->GetValue() : -1;
        if (std::abs(wanted - stored) > kExactTolerance) {
          return FormatText("%s is %g, where the tables give %g %s", Text(key).c_str(), stored,
                            wanted, enumeration->Refusal().c_str());
        }
      }
    }
    return {};
  }

  CProblem EndOneObservation() {
    if (observed_.empty()) return {};
    auto chosen = observed_.begin();
    std::advance(chosen, random_.RandomInt(0, static_cast<int>(observed_.size()) - 1));
    last_ = "SetObserved(null) on " + chosen->first->GetName();
    chosen->first->SetObserved(nullptr);
    observed_.erase(chosen);
    has_taken_from_graph_ = true;
    return {};
  }

  CProblem SetSoftEvidence() {
    const CStateList states = DrawStates(2);
    last_ = "SetEvidence " + states.ToString();
    net_.SetEvidence(states);
    return {};
  }

  CProblem ChangeTable() {
    CVariable* variable = DrawVariable(net_.GetConnectedVariables());
    if (!variable) return {};
    std::vector<CProbabilityQuery> rows = RowsOf(*variable);
    // Rows without values are the administrator's first concern.
    if (random_.RandomInt(0, 1) == 0) {
      std::erase_if(rows, [&](const CProbabilityQuery& row) {
        return net_.GetConditionalProbabilities(row).is_complete;
      });
      if (rows.empty()) rows = RowsOf(*variable);
    }
    const CProbabilityQuery& row = rows[random_.RandomInt(0, static_cast<int>(rows.size()) - 1)];
    if (random_.RandomInt(0, 5) == 0) {
      const auto keys = row.ExpandTargetStates();
      const CProbabilityKey& key = keys[random_.RandomInt(0, static_cast<int>(keys.size()) - 1)];
      last_ = "RemoveProbability " + Text(key);
      net_.RemoveProbability(key);
    } else {
      last_ = "SetConditionalProbabilities " + row.ToString();
      net_.SetConditionalProbabilities(DrawRow(*variable), row, kFromCaller);
    }
    return {};
  }

  CProblem AddArc() {
    CVariable* parent = DrawVariable(net_.GetAllVariables());
    CVariable* child = DrawVariable(net_.GetAllVariables());
    if (!parent || !child) return {};
    last_ = "AddArc " + parent->GetName() + ">" + child->GetName();
    if (net_.AddArc(parent, child)) FillMissingRows({parent, child});
    return {};
  }

  CProblem RemoveArc() {
    std::vector<std::pair<CVariable*, CVariable*>> arcs;
    for (CVariable* parent : net_.GetConnectedVariables()) {
      for (CVariable* child : parent->GetChildren()) arcs.emplace_back(parent, child);
    }
    if (arcs.empty()) return {};
    const auto [parent, child] = arcs[random_.RandomInt(0, static_cast<int>(arcs.size()) - 1)];
    last_ = "RemoveArc " + parent->GetName() + ">" + child->GetName();
    if (!net_.RemoveArc(parent, child)) return "an arc that both ends record was refused";
    has_taken_from_graph_ = true;
    FillMissingRows({child});
    return {};
  }

  CProblem AddState() {
    CVariable* variable = DrawVariable(net_.GetAllVariables());
    if (!variable || variable->GetStateCount() >= kMostStates || IsLogical(*variable)) return {};
    if (WorldsWith(*variable, variable->GetStateCount() + 1) > kMostWorlds) return {};
    last_ = "AddState to " + variable->GetName();
    has_taken_from_graph_ = net_.IsConnected(variable);
    variable->AddState(std::to_string(variable->GetStateCount()));
    FillMissingRows(WithChildren(*variable));
    return {};
  }

  CProblem ReplaceStates() {
    CVariable* variable = DrawVariable(net_.GetAllVariables());
    if (!variable) return {};
    last_ = "DeleteAllStates of " + variable->GetName();
    has_taken_from_graph_ = net_.IsConnected(variable);
    variable->DeleteAllStates();
    observed_.erase(variable);
    int count = IsLogical(*variable) ? 2 : random_.RandomInt(2, kMostStates);
    while (count > 2 && WorldsWith(*variable, count) > kMostWorlds) --count;
    for (int i = 0; i < count; ++i) variable->AddState(std::to_string(i));
    FillMissingRows(WithChildren(*variable));
    return {};
  }

  // Often of an observed or functional variable, and often after taking its arcs away.
  CProblem RemoveVariable() {
    CVariableList candidates = net_.GetAllVariables();
    if (random_.RandomInt(0, 1) == 0) {
      std::erase_if(candidates, [](const CVariable* variable) {
        return !variable->IsHardObserved() && !variable->IsFunctional();
      });
    }
    CVariable* variable = DrawVariable(candidates);
    if (!variable) return {};
    const std::string name = variable->GetName();
    last_ = "RemoveVariable " + name;
    if (random_.RandomInt(0, 1) == 0) {
      last_ += " after its arcs";
      if (CProblem problem = RemoveArcsOf(*variable); !problem.empty()) return problem;
    }
    const bool may_go = !variable->HasArcs() && !variable->HasParentsSetAside();
    if (net_.RemoveVariable(name) != may_go) return "removal went wrong";
    if (may_go) observed_.erase(variable);
    return {};
  }

  CProblem RemoveArcsOf(CVariable& variable) {
    CVariableList parents = variable.GetParents();
    parents.AppendUnique(variable.GetParentsSetAside());
    has_taken_from_graph_ = has_taken_from_graph_ || !parents.empty() || variable.HasChildren();
    for (CVariable* parent : parents) {
      if (!net_.RemoveArc(parent, &variable)) return "an arc from a parent was refused";
    }
    for (CVariable* child : variable.GetChildren()) {
      if (!net_.RemoveArc(&variable, child)) return "an arc to a child was refused";
      FillMissingRows({child});
    }
    return {};
  }

  // One search over two or three variables, the first a candidate parent of the others.
  CProblem SearchStructure() {
    CVariableList members = net_.GetAllVariables();
    if (members.size() < 2) return {};
    for (int i = static_cast<int>(members.size()) - 1; i > 0; --i) {
      std::swap(members[i], members[random_.RandomInt(0, i)]);
    }
    members.resize(random_.RandomInt(2, std::min<int>(3, static_cast<int>(members.size()))));
    CTierList tiers = net_.GetTiers();
    tiers.assign({{members.front()}, CVariableList(members.begin() + 1, members.end())});
    net_.SetTiers(tiers);
    last_ = "HillClimbing over " + members.ToString();

    const bool is_observed =
        std::ranges::any_of(net_.GetAllVariables(), &CVariable::IsHardObserved);
    const CStringList before = Snapshot(net_);
    const CLogCapture log(0);
    const bool has_learned =
        CStructureLearner(net_).HillClimbing(ScoreType::kBayesianInformation, UseEM::kNo);
    if (is_observed) {
      if (has_learned || Snapshot(net_) != before)
        return "a search ran while variables were observed";
      if (!log.HasLineWith("Cannot learn the structure while variables are observed: ")) {
        return "the refusal was not logged";
      }
      return {};
    }
    if (!has_learned) return {};
    for (CVariable* variable : net_.GetConnectedVariables()) {
      for (const CProbabilityQuery& row : variable->GetTableRows()) {
        if (!net_.GetConditionalProbabilities(row).is_complete) {
          return "a search left the row " + row.ToString() + " without values";
        }
      }
    }
    return {};
  }

  // Learning refuses while a variable is observed, and changes nothing; else it leaves no row
  // without values, or, where EM fails, the tables as they were.
  CProblem LearnTables(int kind) {
    const bool is_observed = !net_.GetHardObservedVariables().empty();
    const CStringList before = Snapshot(net_);
    const CLogCapture log(0);
    bool has_learned = false;
    if (kind == 0) {
      last_ = "Learn";
      has_learned = net_.Learn();
    } else if (kind == 1) {
      last_ = "LoadObservationsAndLearn";
      has_learned = net_.LoadObservationsAndLearn({.file_name = kRecordFile});
    } else {
      last_ = "RunEMWithRestarts";
      has_learned = net_.RunEMWithRestarts(1);
    }
    if (is_observed) {
      if (has_learned || Snapshot(net_) != before)
        return "learning ran while variables were observed";
      if (!log.HasLineWith("Cannot learn the tables while variables are observed: ")) {
        return "the refusal was not logged";
      }
      return {};
    }
    // Each of EM's queries ends the soft evidence, as any query does.
    if (!has_learned) {
      return kind == 2 && WithoutEvidence(Snapshot(net_)) != WithoutEvidence(before)
                 ? "a failed EM changed the tables"
                 : "";
    }
    for (CVariable* variable : net_.GetConnectedVariables()) {
      for (const CProbabilityQuery& row : variable->GetTableRows()) {
        if (!net_.GetConditionalProbabilities(row).is_complete) {
          return "learning left the row " + row.ToString() + " without values";
        }
      }
    }
    return {};
  }

  // A query through the model, which replaces the evidence by its givens.
  CProblem AskModel() {
    CVariable* target = DrawVariable(Unobserved());
    if (!target) return {};
    CStateList givens = DrawStates(2);
    std::erase_if(givens, [&](const CState* state) { return &state->GetOwner() == target; });
    const CProbabilityQuery query(target, givens);
    last_ = "ComputeConditional " + query.ToString();
    net_.ReplaceEvidence(givens);
    const auto expected = CEnumeration(net_, QueryTables()).Posterior(target);
    const auto whole = CEnumeration(net_, Tables::kWhole).Posterior(target);
    const auto sampled = whole ? Sample(target) : std::nullopt;
    net_.ClearEvidence();
    const auto computed = net_.ComputeConditional(query);
    if (expected.has_value() != computed.has_value() ||
        (expected && !AreNear(*expected, *computed, kExactTolerance))) {
      return "the model gives " + Describe(computed) + ", enumeration " + Describe(expected);
    }
    if (sampled && !AreNear(*sampled, *whole, kSamplingTolerance)) {
      return "the sampler gives " + Describe(sampled) + ", enumeration " + Describe(whole);
    }
    return {};
  }

  // The sampler's posterior, where its tables let it wander everywhere.
  std::optional<CDoubleVector> Sample(CVariable* target) {
    const CEnumeration enumeration(net_, Tables::kWhole);
    if (!enumeration.Refusal().empty() || enumeration.SmallestEntry() < kSamplingFloor) {
      return std::nullopt;
    }
    const CRandomSeedOverride seed(seed_ * 64 + step_);
    auto posterior = CGibbsSampler(net_).GetPosterior(target);
    return posterior ? posterior : CDoubleVector();
  }

  // Checks after every step

  CProblem CheckAll() {
    for (const auto check : {&CEditSequence::CheckObservations, &CEditSequence::CheckEngines,
                             &CEditSequence::CheckBlankets, &CEditSequence::CheckTree}) {
      if (CProblem problem = (this->*check)(); !problem.empty()) return problem;
    }
    return CheckListsAndArcs(net_);
  }

  // Every observation lasts until it ends, on a root too.
  CProblem CheckObservations() {
    for (CVariable* variable : net_.GetAllVariables()) {
      const auto known = observed_.find(variable);
      const CState* state = known == observed_.end() ? nullptr : known->second;
      if (state ? variable->GetEvidenceState() != state : variable->IsHardObserved()) {
        return "the observation of " + variable->GetEvidenceText() + " is not as it was made";
      }
    }
    return {};
  }

  CProblem CheckEngines() {
    CVariableList query = Unobserved();
    for (int i = static_cast<int>(query.size()) - 1; i > 0; --i) {
      std::swap(query[i], query[random_.RandomInt(0, i)]);
    }
    query.resize(std::min<size_t>(query.size(), random_.RandomInt(0, 2)));
    // Plain elimination sums every variable out and is left with nothing.
    const bool has_evidence =
        std::ranges::any_of(net_.GetConnectedVariables(), &CVariable::HasEvidence);
    if (query.empty() && !has_evidence) return {};
    for (const Tables tables : {Tables::kWholeElseFunction, Tables::kPerParent}) {
      // A custom function cannot be applied to two contributions at a time: no model with one
      // goes to the heterogeneous engine.
      if (tables == Tables::kPerParent && net_.HasCustomFunctionVariable()) continue;
      const CEnumeration enumeration(net_, tables);
      auto expected = enumeration.Joint(query);
      if (expected && !query.empty() && expected->Sum() == 0) expected.reset();
      std::optional<CPotential> result;
      if (tables == Tables::kWholeElseFunction) {
        result = CVariableElimination(net_).Infer(query);
      } else {
        result = CHeteroVariableElimination(net_).Infer(query);
      }
      auto computed =
          result ? std::optional(InQueryOrder(*result, query)) : std::optional<CDoubleVector>();
      // Elimination leaves out the mass of a part of the network that holds neither query nor
      // evidence, which is 1 only where every row sums to 1. So a result is compared in
      // proportion, and a lone probability of the evidence only over such tables.
      const bool compares_values = !query.empty() || AreRowsDistributions(tables);
      if (expected && computed && !query.empty()) {
        expected->NormalizeTo(1);
        computed->NormalizeTo(1);
      }
      if (expected.has_value() != computed.has_value() ||
          (expected && compares_values && !AreNear(*expected, *computed, kExactTolerance))) {
        return FormatText("%s elimination over %s gives %s, enumeration %s (%s)",
                          tables == Tables::kPerParent ? "heterogeneous" : "plain",
                          query.ToString().c_str(), Describe(computed).c_str(),
                          Describe(expected).c_str(), enumeration.Refusal().c_str());
      }
    }
    return {};
  }

  // Of the rows that the engine may read. Plain elimination reads the whole rows of a variable
  // that combines its parents where they are stored, and the rows for each parent for the others.
  bool AreRowsDistributions(Tables tables) const {
    for (CVariable* variable : net_.GetConnectedVariables()) {
      std::vector<CProbabilityQuery> rows = variable->GetFamily().EnumerateParentConfigurations();
      if (variable->CombinesParents()) {
        std::erase_if(rows, [&](const CProbabilityQuery& row) {
          return tables == Tables::kPerParent || IsUnstored(row);
        });
        std::ranges::copy(variable->GetTableRows(), std::back_inserter(rows));
      }
      for (const CProbabilityQuery& row : rows) {
        const CStoredProbabilities stored = net_.GetConditionalProbabilities(row);
        if (!stored.is_complete || std::abs(stored.values.Sum() - 1) > kExactTolerance) {
          return false;
        }
      }
    }
    return true;
  }

  bool IsUnstored(const CProbabilityQuery& row) const {
    return std::ranges::all_of(net_.GetConditionalProbabilities(row).values,
                               [](double value) { return value == kMissingProbability; });
  }

  // The sampler's draw for each unobserved variable, with every other one in some state.
  CProblem CheckBlankets() {
    const CVariableList unobserved = Unobserved();
    CEvidenceOverride samples;
    for (CVariable* variable : unobserved) {
      samples.Set(*variable, variable->FindStateByIndex(
                                 random_.RandomInt(0, std::max(variable->GetStateCount() - 1, 0))));
    }
    CGibbsSampler sampler(net_);
    for (CVariable* variable : unobserved) {
      const auto expected = BlanketConditional(*variable);
      const auto computed = sampler.BlanketConditional(variable);
      if (expected.has_value() != computed.has_value() ||
          (expected && !AreNear(*expected, *computed, kExactTolerance))) {
        return "the sampler's draw of " + variable->GetName() + " is " + Describe(computed) +
               ", where it should be " + Describe(expected);
      }
    }
    return {};
  }

  // The variable's table times those of the connected variables whose tables take its state.
  std::optional<CDoubleVector> BlanketConditional(CVariable& variable) const {
    CDoubleVector weights(variable.GetStateCount());
    for (const CState* state : variable.GetStates()) {
      const auto own = StoredForState(variable, state);
      if (!own) return std::nullopt;
      double weight = *own;
      for (CVariable* other : net_.GetConnectedVariables()) {
        if (!Contains(other->GetParents(), &variable)) continue;
        const auto likelihood = StoredForState(*other, state);
        if (!likelihood) return std::nullopt;
        weight *= *likelihood;
      }
      weights.Set(state->GetIndex(), weight);
    }
    weights.NormalizeTo(1);
    return weights;
  }

  // The stored probability of the variable's evidence given its parents', where one of them may
  // take the supposed state instead.
  std::optional<double> StoredForState(const CVariable& variable, const CState* supposed) const {
    const auto current = [&](const CVariable& owner) {
      return &supposed->GetOwner() == &owner ? supposed : owner.GetEvidenceState();
    };
    CStateList givens;
    for (const CVariable* parent : variable.GetParents()) givens.push_back(current(*parent));
    const CState* target = current(variable);
    if (!target || Contains(givens, nullptr)) return std::nullopt;
    return net_.GetProbability(CProbabilityKey(target, givens));
  }

  // A compiled tree is that of the graph as it is now; one that lost part of its graph says that
  // it is not compiled.
  CProblem CheckTree() {
    if (tree_.IsCompiled()) {
      if (has_taken_from_graph_) return "the tree outlived the step";
      if (CProblem problem = CheckCompiledTree(); !problem.empty()) return problem;
    } else if (!tree_.GetCliques().empty() || !tree_.GetEliminationOrder().empty()) {
      return "a tree that is not compiled shows cliques";
    }
    if (!tree_.Compile()) return "the tree does not compile";
    return CheckCompiledTree();
  }

  CProblem CheckCompiledTree() const {
    const CVariableList& connected = net_.GetConnectedVariables();
    if (!tree_.GetEliminationOrder().HasSameMembers(connected)) return "the tree's order differs";
    for (const CClique& clique : tree_.GetCliques()) {
      for (const CVariable* variable : clique.variables) {
        if (!Contains(connected, variable)) return "a clique holds " + variable->GetName();
      }
    }
    for (CVariable* variable : connected) {
      const CVariableList family = variable->GetFamily().GetVariables();
      if (std::ranges::none_of(tree_.GetCliques(), [&](const CClique& clique) {
            return family.IsSubsetOf(clique.variables);
          })) {
        return "no clique holds the family of " + variable->GetName();
      }
    }
    return {};
  }

  // Drawing

  // Those of the engine that the model's queries go to.
  Tables QueryTables() const {
    if (net_.HasCustomFunctionVariable()) return Tables::kWholeElseFunction;
    return net_.HasFunctionalVariable() ? Tables::kPerParent : Tables::kWhole;
  }

  CVariable* DrawVariable(const CVariableList& variables) {
    if (variables.empty()) return nullptr;
    return variables[random_.RandomInt(0, static_cast<int>(variables.size()) - 1)];
  }

  // A state of each of up to so many connected variables.
  CStateList DrawStates(int most) {
    CStateList states;
    for (int i = random_.RandomInt(1, most); i > 0; --i) {
      const CVariable* variable = DrawVariable(net_.GetConnectedVariables());
      if (!variable || !variable->HasStates() || states.FindStateOf(*variable)) continue;
      states.push_back(
          variable->FindStateByIndex(random_.RandomInt(0, variable->GetStateCount() - 1)));
    }
    return states;
  }

  CVariableList Unobserved() const {
    CVariableList unobserved = net_.GetConnectedVariables();
    std::erase_if(unobserved, [](const CVariable* variable) {
      return variable->HasEvidence() || !variable->HasStates();
    });
    return unobserved;
  }

  CDoubleVector DrawRow(const CVariable& variable) {
    CDoubleVector row(variable.GetStateCount());
    for (double& value : row) value = 0.2 + random_.NextReal();
    if (seed_ % 2 == 0 && random_.RandomInt(0, 2) == 0) {
      row.Set(random_.RandomInt(0, row.GetCount() - 1), 0);
    }
    row.NormalizeTo(1);
    return row;
  }

  // The number of configurations of all the variables, were this one to have so many states.
  int WorldsWith(const CVariable& changed, int state_count) const {
    int worlds = 1;
    for (const CVariable* variable : net_.GetAllVariables()) {
      worlds *= std::max(variable == &changed ? state_count : variable->GetStateCount(), 1);
    }
    return worlds;
  }

  // A functional variable in three becomes custom, and loses its whole table, which plain
  // elimination then builds from the tables for its parents.
  void MakeSomeCustom() {
    for (CVariable* variable : net_.GetAllVariables()) {
      if (!variable->IsFunctional() || random_.RandomInt(0, 2) > 0) continue;
      variable->SetFunctionType(FunctionType::kCustom);
      if (variable->GetParents().size() < 2) continue;
      for (const CProbabilityQuery& row : variable->GetFamily().EnumerateParentConfigurations()) {
        for (const CProbabilityKey& key : row.ExpandTargetStates()) net_.RemoveProbability(key);
      }
    }
  }

  static bool IsLogical(const CVariable& variable) {
    const FunctionType function = variable.GetFunctionType();
    return function >= FunctionType::kOr && function <= FunctionType::kAnd;
  }

  static CVariableList WithChildren(CVariable& variable) {
    CVariableList variables{&variable};
    variables.AppendUnique(variable.GetChildren());
    return variables;
  }

  // Both kinds of table of a variable that combines its parents.
  static std::vector<CProbabilityQuery> RowsOf(CVariable& variable) {
    std::vector<CProbabilityQuery> rows = variable.GetFamily().EnumerateParentConfigurations();
    if (variable.CombinesParents()) {
      for (const CProbabilityQuery& row : variable.GetTableRows()) rows.push_back(row);
    }
    return rows;
  }

  // What the administrator would give a new arc or state, most of the time.
  void FillMissingRows(const CVariableList& variables) {
    if (random_.RandomInt(0, 9) == 0) return;
    for (CVariable* variable : variables) {
      if (!variable->HasStates()) continue;
      for (const CProbabilityQuery& row : RowsOf(*variable)) {
        if (net_.GetConditionalProbabilities(row).is_complete) continue;
        net_.SetConditionalProbabilities(DrawRow(*variable), row, kFromCaller);
      }
    }
  }

  // Records drawn from the network as it starts, parents first, as the lines of a file. A few lack
  // a value.
  CStringList DrawRecords() {
    CVariableList order;
    CVariableList waiting = net_.GetAllVariables();
    while (!waiting.empty()) {
      for (CVariable* variable : CVariableList(waiting)) {
        const CVariableList parents = variable->GetParents();
        const auto is_placed = [&](CVariable* parent) { return Contains(order, parent); };
        if (!std::ranges::all_of(parents, is_placed)) continue;
        order.push_back(variable);
        std::erase(waiting, variable);
      }
    }
    CStringList lines{JoinWithChar(net_.GetVariableNames(), ',')};
    for (int record = 0; record < kRecordCount; ++record) {
      CStateList drawn;
      for (CVariable* variable : order) {
        CStateList givens;
        for (CVariable* parent : variable->GetParents())
          givens.push_back(drawn.FindStateOf(*parent));
        CDoubleVector row =
            net_.GetConditionalProbabilities(CProbabilityQuery(variable, givens)).values;
        if (row.Sum() <= 0) row.Fill(1);
        row.NormalizeTo(1);
        drawn.push_back(variable->FindStateByIndex(row.IndexOfCumulative(random_.NextReal())));
      }
      CStringArrayEx cells;
      for (const CVariable* variable : net_.GetAllVariables()) {
        const CState* state = drawn.FindStateOf(*variable);
        cells.push_back(state ? state->GetName() : "*");
      }
      if (record < kRecordsWithGaps) cells[random_.RandomInt(0, cells.GetCount() - 1)] = "*";
      lines.push_back(JoinWithChar(cells, ','));
    }
    return lines;
  }

  uint32_t seed_;
  CTempFolder folder_;
  CMersenneTwister random_;
  CRandomNetwork net_;
  CJunctionTree tree_;
  std::map<CVariable*, const CState*> observed_;  // Hard observations made, and not ended.
  int step_ = 0;
  std::string last_;  // The step taken, when it did anything.
  // The step removed an arc, set parents aside or gave them back, or changed a connected
  // variable's states.
  bool has_taken_from_graph_ = false;
};

}  // namespace

TEST_CASE("Every engine agrees with enumeration through any sequence of edits") {
  // A custom variable's value is the sum of the contributions, modulo its number of states.
  CModelExtension extension;
  for (int i = 1; i <= 7; ++i) {
    extension.Register(
        FormatText("V%d", i),
        [](const CVariable& variable, const CState& target, const CStateList& states) {
          int sum = 0;
          for (const CState* state : states) sum += state->GetIndex();
          return target.HasIndex(sum % variable.GetStateCount());
        },
        "sum modulo the states");
  }
  const CModelExtensionScope scope(extension);
  ForEachSeed("EDIT_SEQUENCE_SEED", kDefaultSequences,
              [](uint32_t seed) { CHECK(CEditSequence(seed).Run() == ""); });
}
