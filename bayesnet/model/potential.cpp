/*
 * Keeps the table as one flat vector of entries and translates between a position in it and a
 * configuration of states. ZeroEntries decides from the shape how many entries exist, and Init
 * installs them together with shape and labels. Access by configuration goes through
 * ConfigToIndex, so a configuration that does not fit ends at the bounds check of the access by
 * index. Names are matched by linear search, and where one occurs twice.
 */
#include "bayesnet/model/potential.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "platform/code_page.h"
#include "util/logger.h"
#include "util/number_text.h"

namespace {

std::string PrintedCell(const std::string& text) { return FormatText("%-12s\t", text.c_str()); }

}  // namespace

std::string DefaultStateLabel(std::string_view variable_name, int state) {
  return ToLower(variable_name) + std::to_string(state);
}

std::vector<double> CPotential::ZeroEntries(const CTableShape& shape) {
  const auto has_no_states = [](int cardinality) { return cardinality <= 0; };
  if (shape.names.empty() || std::ranges::any_of(shape.cardinalities, has_no_states)) return {};

  // Indices are ints, so the count must fit one as well as the vector's own limit.
  const size_t limit = std::min<size_t>(INT_MAX, std::vector<double>().max_size());
  size_t count = 1;
  for (const int cardinality : shape.cardinalities) {
    // Dividing keeps the test itself from overflowing. With a limit of 2147483647, a count of
    // 65536 and a cardinality of 32768, the quotient is 65535 and this throws. The check above has
    // ruled out a zero divisor.
    if (count > limit / cardinality) throw std::bad_array_new_length();
    count *= cardinality;
  }
  return std::vector<double>(count);
}

void CPotential::Init(CTableShape shape, LabelCallback labels) {
  if (shape.names.size() != shape.cardinalities.size()) shape = {};
  // Comes before any member changes, so a table that is too large throws and leaves the potential
  // as it was.
  entries_ = ZeroEntries(shape);
  shape_ = std::move(shape);
  // Calling an empty std::function would throw, so the default takes its place.
  labels_ = labels ? std::move(labels) : DefaultStateLabel;
}

void CPotential::Clear() { Init({}, labels_); }

std::string CPotential::VariablesText() const {
  return JoinAsText(shape_.names, "", [](const std::string& name) { return name + ' '; });
}

// Lists a repeated name once, at its first appearance: A, B, A gives just A.
CStringList CPotential::GetDuplicateVariables() const {
  CStringList duplicates;
  for (const std::string& name : shape_.names) {
    const bool is_repeated = std::ranges::count(shape_.names, name) > 1;
    if (is_repeated && !Contains(duplicates, name)) duplicates.push_back(name);
  }
  return duplicates;
}

// Renaming a variable to its own name also returns false, since that name is present.
bool CPotential::RenameVariable(std::string_view old_name, std::string_view new_name) {
  const int position = FindVariable(old_name);
  if (position == kNotFound || HasVariable(new_name)) return false;
  shape_.names[position] = new_name;
  return true;
}

CPotential::VariableSplit CPotential::SplitVariables(const CPotential& other) const {
  VariableSplit split;
  for (int i = 0; i < other.GetVariableCount(); ++i) {
    (HasVariable(other.shape_.names[i]) ? split.shared : split.lacking).push_back(i);
  }
  return split;
}

CStringList CPotential::CommonVariables(const CPotential& other) const {
  CStringList names;
  for (const std::string& name : other.shape_.names) {
    if (HasVariable(name)) names.push_back(name);
  }
  return names;
}

bool CPotential::SharesVariables(const CPotential& other) const {
  return std::ranges::any_of(other.shape_.names, [&](auto& name) { return HasVariable(name); });
}

// Works from the last variable to the first, which makes the first vary fastest. With
// cardinalities 2 and 3, configuration (1, 2) gives 2, then 2 * 2 + 1 = 5.
int CPotential::ConfigToIndex(const CIntArray& configuration) const {
  if (entries_.empty() || configuration.GetCount() != GetVariableCount()) return kNotFound;
  int index = 0;
  for (int i = GetVariableCount() - 1; i >= 0; --i) {
    if (configuration[i] < 0 || configuration[i] >= shape_.cardinalities[i]) return kNotFound;
    index = index * shape_.cardinalities[i] + configuration[i];
  }
  return index;
}

// Undoes ConfigToIndex by taking remainders, first variable first: 5 gives 5 % 2 = 1, then 2 % 3 =
// 2.
std::optional<CIntArray> CPotential::IndexToConfig(int index) const {
  if (!HasEntry(index)) return std::nullopt;
  CIntArray configuration;
  for (const int cardinality : shape_.cardinalities) {
    configuration.push_back(index % cardinality);
    index /= cardinality;
  }
  return configuration;
}

double CPotential::GetValue(const CIntArray& configuration) const {
  return GetValueAt(ConfigToIndex(configuration));
}

void CPotential::SetValueAt(int index, double value) {
  if (HasEntry(index)) entries_[index] = value;
}

void CPotential::SetValue(const CIntArray& configuration, double value) {
  SetValueAt(ConfigToIndex(configuration), value);
}

void CPotential::Print(int level, std::string_view title) const {
  if (!GetLogger().Wants(level)) return;
  std::string text = JoinAsText(shape_.names, "", PrintedCell) + "value\n";
  // Ends at the first index past the table, where IndexToConfig gives nullopt.
  for (int index = 0; const auto configuration = IndexToConfig(index); ++index) {
    for (int i = 0; i < GetVariableCount(); ++i) {
      text += PrintedCell(GetStateLabel(shape_.names[i], (*configuration)[i]));
    }
    text += FormatDouble(entries_[index], TrailingZeros::kCut) + '\n';
  }
  if (!title.empty()) GetLogger().Write(level, title);
  GetLogger().Write(level, text);
}
