#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bayesnet/model/numeric/arrays.h"
#include "bayesnet/model/numeric/vector.h"
#include "bayesnet/model/variable_family.h"

class CBayesNetModel;

std::string DefaultStateLabel(std::string_view variable_name, int state);  // "rain1"

// A table with one number for each combination of the states of some variables, which it knows by
// name only. The first variable varies fastest. Without variables there are no entries. Reads
// outside the table give 0, and writes outside it are ignored.
//
// An operation whose table is too large to count in an int, or to allocate, throws std::bad_alloc.
class CPotential {
 public:
  using LabelCallback = std::function<std::string(std::string_view variable_name, int state)>;

  // Positions among the variables of another potential.
  struct VariableSplit {
    CIntArray shared;
    CIntArray lacking;
  };

  CPotential() = default;
  explicit CPotential(CTableShape shape, LabelCallback labels = {}) {
    Init(std::move(shape), std::move(labels));
  }

  // All entries are 0. A shape whose two lists differ in length gives no variables.
  void Init(CTableShape shape, LabelCallback labels = {});
  void Assign(const CPotential& other) { *this = other; }
  void Clear();  // The labels stay.

  // Variables

  bool IsEmpty() const { return shape_.names.empty(); }
  int GetVariableCount() const { return shape_.names.GetCount(); }
  const CStringArrayEx& GetVariableNames() const { return shape_.names; }
  const CIntArray& GetCardinalities() const { return shape_.cardinalities; }
  std::string VariablesText() const;  // "A B "

  // Both throw std::invalid_argument for a position outside the variables.
  const std::string& GetVariableName(int i) const { return shape_.names.GetAt(i); }
  int GetCardinality(int i) const { return shape_.cardinalities.GetAt(i); }

  int FindVariable(std::string_view name) const { return shape_.names.Find(name); }
  bool HasVariable(std::string_view name) const { return FindVariable(name) != kNotFound; }
  CStringList GetDuplicateVariables() const;

  // False when the old name is absent or the new one present.
  bool RenameVariable(std::string_view old_name, std::string_view new_name);

  // Which of the other's variables this potential has, in the other's order.
  VariableSplit SplitVariables(const CPotential& other) const;
  CStringList CommonVariables(const CPotential& other) const;
  bool SharesVariables(const CPotential& other) const;

  // Entries. A configuration holds one state index for each variable.

  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  int ConfigToIndex(const CIntArray& configuration) const;  // kNotFound when it does not fit.
  std::optional<CIntArray> IndexToConfig(int index) const;

  double GetValueAt(int index) const { return HasEntry(index) ? entries_[index] : 0; }
  double GetValue(const CIntArray& configuration) const;
  CDoubleVector GetValues() const { return CDoubleVector(entries_); }
  long double Sum() const;
  double Largest() const;  // Minus infinity without entries.
  void SetValueAt(int index, double value);
  void SetValue(const CIntArray& configuration, double value);

  // Logarithms. A potential may hold the natural logarithms of its values instead, which no
  // product or sum underflows; the algebra below then works on them as such. A product with a
  // potential of values takes their logarithms first.

  bool HoldsLogarithms() const { return holds_logarithms_; }
  void TakeLogarithms();                     // Nothing when it holds them already.
  void TakeExponentials(double offset = 0);  // Each value becomes exp(logarithm - offset).

  // Algebra. New variables come after this potential's own, in the other's order.

  // Nothing when that, or the sum of the entries, is 0, and when that sum is not finite.
  void Normalize(double total);

  // Summing out the last variable leaves no entries: the total is lost.
  void SumOut(std::string_view name);

  // A potential without variables counts as 1.
  void Multiply(const CPotential& other);
  void MultiplyShared(const CPotential& other);  // Nothing unless they share a variable.

  // Multiplies, but takes on only the other's variables at these positions, or the one of this
  // name. Further variables that this potential lacks are read at their first state.
  void ExtendMultiply(const CPotential& other, const CIntArray& positions);
  void MultiplyByVariable(const CPotential& other, std::string_view name);

  // Multiplies, except that each potential contributes a state of its own to every functional
  // variable in the list, and that variable's function combines the two. Throws
  // std::invalid_argument when either potential lacks one of them.
  void Combine(const CPotential& other, const CVariableList& variables);

  // Printing

  const LabelCallback& GetLabelCallback() const { return labels_; }
  std::string GetStateLabel(std::string_view name, int state) const { return labels_(name, state); }
  void Print(int level, std::string_view title = {}) const;

 private:
  bool HasEntry(int index) const { return index >= 0 && index < GetEntryCount(); }
  int StrideOf(int position) const;
  CTableShape ShapeWithout(int position) const;
  void MergeContributions(const CVariable& variable);
  void StartInFormOf(const CPotential& other);  // For a table of zeros fresh from Init.

  static std::vector<double> ZeroEntries(const CTableShape& shape);

  CTableShape shape_;
  std::vector<double> entries_;
  LabelCallback labels_ = DefaultStateLabel;
  bool holds_logarithms_ = false;
};

class CPotentialList : public CValueList<CPotential> {
 public:
  using CValueList::CValueList;

  // Both give a potential without variables for an empty list.
  CPotential ProductOfAll() const;

  // Combines the members on the functional variables that they share, and empties the list.
  CPotential CombineAll(const CBayesNetModel& model);

  // Moves the members that have this variable into a list of their own.
  CPotentialList TakeMentioning(std::string_view name);

  // Whether a member has the same variables, in the same order and with the same cardinalities.
  bool HasDomain(const CPotential& potential) const;

  void PrintAll(int level) const;
};

// Each works through a fixed example, and prints its tables at level 2.
void TestPotentialProducts();
void TestPotentialFactorization();
