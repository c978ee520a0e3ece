/*
 * Builds a test model from short texts and turns results into forms that a test can compare.
 * Variable and state names pass through one check, so an unknown one throws instead of yielding a
 * null pointer, while Connect creates the variables it does not find. Set and SetTable both end in
 * SetConditionalProbabilities, so the variables and arcs that they name must exist first.
 */
#include "tests/bayesnet/network.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tests/support/temp_folder.h"

namespace {

template <typename Pointer>
Pointer Known(Pointer found, std::string_view name) {
  if (!found) throw std::invalid_argument("unknown: " + std::string(name));
  return found;
}

}  // namespace

CVariable& CNetwork::Add(std::string_view name, int state_count) {
  CVariable& variable = *AddVariable(name);
  for (int i = 0; i < state_count; ++i) variable.AddState(std::to_string(i));
  return variable;
}

void CNetwork::Connect(std::string_view graph) {
  // The parent starts as null for each path, so "A>B B>C D" makes the arcs A to B and B to C,
  // finds B again the second time, and leaves D alone.
  for (const std::string& path : SplitTokens(graph, " ")) {
    CVariable* parent = nullptr;
    for (const std::string& name : SplitTokens(path, ">")) {
      CVariable* child = FindVariable(name) ? FindVariable(name) : &Add(name);
      // Nothing is rolled back here: variables and arcs from earlier in the text stay in the
      // model.
      if (parent && !AddArc(parent, child)) throw std::invalid_argument("refused: " + path);
      parent = child;
    }
  }
}

void CNetwork::Set(std::string_view query, const CDoubleVector& values, CProbabilitySource source) {
  SetConditionalProbabilities(values, Query(query), source);
}

void CNetwork::SetTable(std::string_view name, std::initializer_list<CDoubleVector> rows) {
  const auto queries = (*this)[name].GetFamily().EnumerateParentConfigurations();
  // Rows and parent configurations pair up by position. A row too many makes at() throw, after the
  // rows before it have been set; with too few, the remaining configurations are not touched.
  for (size_t i = 0; const CDoubleVector& row : rows) {
    SetConditionalProbabilities(row, queries.at(i++), kFromCaller);
  }
}

CVariable& CNetwork::operator[](std::string_view name) const {
  return *Known(FindVariable(name), name);
}

CVariableList CNetwork::Variables(std::string_view names) const {
  CVariableList variables;
  for (const std::string& name : SplitTokens(names, ",")) variables.push_back(&(*this)[name]);
  return variables;
}

CStateList CNetwork::States(std::string_view states) const {
  CStateList found;
  for (const std::string& text : SplitTokens(states, ",")) {
    found.push_back(Known(FindState(text), text));
  }
  return found;
}

CObservationTable ObservationsOf(const CStringList& lines) {
  const CTempFolder folder;
  CObservationTable table;
  // LoadFile takes a path, so the lines go through a file, joined without a final newline.
  if (!table.LoadFile(folder.Write("data.csv", JoinWithChar(lines, '\n')), {})) {
    throw std::invalid_argument("the lines do not load");
  }
  return table;
}

bool IsNear(const std::optional<CDoubleVector>& actual, const CDoubleVector& expected,
            double tolerance) {
  // The bound is inclusive, so a tolerance of 0 asks for equal values, and a NaN on either side
  // never matches.
  const auto is_near = [&](double a, double b) { return std::abs(a - b) <= tolerance; };
  return actual && std::ranges::equal(*actual, expected, is_near);
}

// Every stored probability of the model, exactly, with its origin, in the order stored.
CStringList StoredEntries(const CBayesNetModel& model) {
  CStringList lines;
  for (const CVariable* variable : model.GetAllVariables()) {
    for (const CProbabilityEntry& entry : variable->GetProbabilityEntries()) {
      std::ostringstream line;
      // Seventeen significant digits tell any two doubles apart; 0.1 reads 0.10000000000000001.
      line.precision(17);
      line << entry.GetKey().ToString() << '=' << entry.GetValue() << " origin "
           << static_cast<int>(entry.GetOrigin());
      lines.push_back(line.str());
    }
  }
  return lines;
}
