#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bayesnet/model/numeric/arrays.h"
#include "bayesnet/model/probability_entry.h"
#include "bayesnet/model/relation.h"
#include "bayesnet/model/state.h"
#include "bayesnet/model/variable_family.h"
#include "util/keyed_table.h"

class CBayesNetModel;
class CDistribution;
class CObservationTable;

// A functional variable has one table for each parent. Each parent contributes one of the
// variable's states, and the function combines the indices of these.
enum class FunctionType {
  kNone = 0,
  kMax = 1,
  kMin = 2,
  kOr = 3,  // The three logical functions need exactly two states.
  kXor = 4,
  kAnd = 5,
  kCappedSum = 6,
  kCustom = 7,  // Registered with the model extension under the variable's name.
};

enum class DiscretizationMode { kNone = 0, kEqualWidth = 1, kEqualFrequency = 2 };

struct CUserValues {
  int first = 0;
  int second = 0;  // Not zero for a variable whose values are expected to be missing.
};

struct CStatePair {
  const CState* first;
  const CState* second;
};

// A node of a network. It owns its states and the probabilities stored for them, and borrows the
// variables that it is related to. Names are compared byte for byte; what is not found is null.
class CVariable {
 public:
  CVariable(std::string_view name, int index, CUserValues user_values);
  CVariable(const CVariable&) = delete;
  CVariable& operator=(const CVariable&) = delete;
  virtual ~CVariable() = default;

  virtual const CDistribution& GetDistribution() const = 0;

  // Name and settings

  const std::string& GetName() const { return name_; }
  void SetName(std::string_view name);
  int GetIndex() const { return index_; }  // Unique within the model.
  CUserValues GetUserValues() const { return user_values_; }
  int GetSecondUserValue() const { return user_values_.second; }
  void SetSecondUserValue(int value) { Change(user_values_.second, value); }

  // Raised by changes to the settings, states, relations and explicit probabilities.
  bool IsModified() const { return is_modified_; }
  void SetModified(bool is_modified) { is_modified_ = is_modified; }

  // States

  // A state of that name that is there already only takes the interval.
  CState& AddState(std::string_view name, CState::Interval interval = {});

  // The evidence goes too, and so does every probability that mentions the states: wherever it is
  // held in the model that lists the variable, or, outside a model, by the variable, its parents
  // and its children.
  void DeleteAllStates();

  int GetStateCount() const { return static_cast<int>(states_.size()); }
  bool HasStates() const { return !states_.empty(); }
  CStateList GetStates(StateScope scope = StateScope::kAll) const;
  CStringArrayEx GetStateNames() const;
  std::string GetStatesText() const;  // "X=a,b,c"

  const CState* FindState(std::string_view name) const;
  const CState* FindStateByIndex(int index) const;
  const CState* FindStateByValue(double x) const;  // The first whose interval holds it.

  DiscretizationMode GetDiscretizationMode() const { return discretization_mode_; }
  void SetDiscretizationMode(DiscretizationMode mode) { Change(discretization_mode_, mode); }

  // Gives the states intervals that divide the numbers in the column of this variable's name.
  // Without a mode, a second state or enough numbers, it returns false and changes nothing.
  bool Discretize(const CObservationTable& table);

  // Evidence

  const CState* GetEvidenceState() const { return evidence_; }
  bool HasEvidence() const { return evidence_ != nullptr; }
  CStringArrayEx GetEvidenceStateNames() const;
  std::string GetEvidenceText() const;  // "X=a", or "X" without evidence.

  // Null clears the evidence. Does nothing while the variable is hard-observed.
  void SetEvidenceState(const CState* state);

  // Hard evidence: the variable also has no parents, until null gives them back and, in a model,
  // moves it to the list that its arcs call for. A parent added meanwhile is set aside with the
  // others. A root has none to set aside, yet it too keeps the state until null ends it.
  void SetObserved(const CState* state);
  // Stays true when the parents set aside go meanwhile, so that the observation can still end.
  bool IsHardObserved() const { return is_hard_observed_; }
  bool HasParentsSetAside() const { return !saved_parents_.empty(); }
  CVariableList GetParentsSetAside() const;

  // Relations. These change one end only; the model's operations change both.

  void AddChildRelation(CVariable& child, RelationTag tag = nullptr);
  void AddChildRelationFirst(CVariable& child, RelationTag tag = nullptr);
  void RemoveChildRelation(const CVariable& child, RelationTag tag = nullptr);
  void AddParentRelation(CVariable& parent, RelationTag tag = nullptr);
  void AddParentRelationFirst(CVariable& parent, RelationTag tag = nullptr);
  void RemoveParentRelation(const CVariable& parent, RelationTag tag = nullptr);  // Or set aside.
  void AddLink(CVariable& other, RelationTag tag = nullptr);
  void RemoveLinksTo(const CVariable& other);
  bool RemoveArcsWith(const CVariable& other);  // Whatever the tags. True when there were some.
  void RemoveSavedParent(const CVariable& parent);
  void ClearLinks();
  void ClearAllRelations();

  // What the other variable is to this one, through relations with exactly this tag.

  bool IsParent(const CVariable& other, RelationTag tag = nullptr) const;
  bool IsParentSetAside(const CVariable& other, RelationTag tag = nullptr) const;
  bool IsChild(const CVariable& other, RelationTag tag = nullptr) const;
  bool IsLinked(const CVariable& other, RelationTag tag = nullptr) const;
  bool IsAdjacent(const CVariable& other, RelationTag tag = nullptr) const;
  bool IsAncestor(const CVariable& other, RelationTag tag = nullptr) const;
  bool IsDescendant(const CVariable& other, RelationTag tag = nullptr) const;

  // The graph around the variable, whatever the tags

  bool HasParents() const { return !parents_.empty(); }
  bool HasChildren() const { return !children_.empty(); }
  bool HasArcs() const { return HasParents() || HasChildren(); }
  bool HasLinks() const { return !links_.empty(); }
  const CRelationList& GetChildRelations() const { return children_; }

  CVariableList GetParents() const;
  CVariableList GetChildren() const;
  CVariableList GetLinkedVariables() const;
  CVariableList GetNeighbours();           // Itself, its parents, children and linked variables.
  CVariableList GetMarkovBlanket() const;  // Its parents, children and their other parents.
  CVariableFamily GetFamily();

  // The rows and keys of the variable's own table: for one that combines its parents, a row for
  // each state of each parent; else a row for each configuration of the parents.
  std::vector<CProbabilityQuery> GetTableRows();
  std::vector<CProbabilityKey> GetTableKeys();

  // Both count a variable without states as having one, and stop at the largest int.
  int ParentConfigurationCount() const;
  int ParameterCount() const;

  // The first parent varies slowest. Both are empty without parents.
  std::vector<CStateList> EnumerateParentConfigurations() const;
  std::vector<CStateList> EnumerateOwnStateCombinations() const;  // One own state for each parent.

  // Functional variables

  FunctionType GetFunctionType() const { return function_type_; }
  void SetFunctionType(FunctionType type);
  bool IsFunctional() const { return function_type_ != FunctionType::kNone; }

  // Without parents there is nothing to combine, and inference takes the variable as ordinary.
  bool CombinesParents() const { return IsFunctional() && HasParents(); }

  // Null when the function is none or custom, or does not fit the states.
  const CState* CombineStates(const CState& a, const CState& b) const;

  // Whether CombineStates gives a state for every two states: OR, XOR and AND do only for two.
  bool CombinesEveryTwoStates() const;

  // Whether the function combines the states into the target. False for no states.
  bool IsFunctionValue(const CState& target, const CStateList& states) const;

  // The pairs of states that combine into the target; nothing when some pair does not combine.
  std::optional<std::vector<CStatePair>> FunctionTable(const CState& target) const;

  // Stored probabilities

  // Leaves an explicit value as it is, unless the new one is explicit too.
  void SetProbabilityEntry(double value, const CProbabilityKey& key, CProbabilitySource source);

  // Both are valid until an entry is added or removed.
  std::span<const CProbabilityEntry> GetProbabilityEntries() const {
    return {entries_.begin(), entries_.end()};
  }
  const CProbabilityEntry* FindProbabilityEntry(std::string_view key_text) const;
  std::optional<CProbabilityEntry> GetProbabilityEntry(const CProbabilityKey& key) const;

  // An unconditional probability that is not stored is the mean of the distribution, if one is set.
  std::optional<double> GetProbability(const CProbabilityKey& key) const;

  bool HasGivenEntryMentioning(const CVariable* variable) const;  // "Given" means explicit.

  void RemoveProbabilityEntry(const CProbabilityKey& key);
  void RemoveAllProbabilityEntries();
  void RemoveProbabilityEntriesByOrigin(Origin origin);
  void RemoveProbabilityEntriesMentioning(const CVariableList& variables,
                                          ExplicitEntries explicit_entries);

  // Fills each row that lacks exactly one value so that it sums to 1. True when there was one.
  bool CompleteBySumRule();

  // Takes over those entries of the source whose variables and states the model knows by name.
  void CopyProbabilityEntriesFrom(const CVariable& source, const CBayesNetModel& model);

 private:
  friend class CBayesNetModel;  // Which tells the variable that it lists it.

  template <typename Field, typename Value>
  void Change(Field& field, const Value& value) {
    if (field == value) return;
    field = value;
    is_modified_ = true;
  }

  void NoteStatesChange();
  void NoteTablesChange();
  CRelationList& ParentsToAddTo();
  bool Reaches(const CVariable& goal, RelationTag tag, CRelationList CVariable::*relations,
               CVariable* CRelation::*far_end) const;
  void RemoveEntriesIf(const std::function<bool(const CProbabilityEntry&)>& should_go);
  bool CompleteRow(const CProbabilityQuery& row);

  std::string name_;
  int index_;
  CUserValues user_values_;
  FunctionType function_type_ = FunctionType::kNone;
  DiscretizationMode discretization_mode_ = DiscretizationMode::kNone;
  std::vector<std::unique_ptr<CState>> states_;
  CRelationList children_;
  CRelationList parents_;
  CRelationList links_;          // From the other variable to this one.
  CRelationList saved_parents_;  // The parents, while the variable is hard-observed.
  const CState* evidence_ = nullptr;
  bool is_hard_observed_ = false;
  CKeyedTable<CProbabilityEntry, &CProbabilityEntry::GetKeyText> entries_;
  bool is_modified_ = false;
  CBayesNetModel* model_ = nullptr;  // The model that lists the variable, if any.
  // The model's tables version when it stored this variable's marginal for an observation, if it
  // may use that marginal again.
  std::optional<unsigned> marginal_version_;
};
