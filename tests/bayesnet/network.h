#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bayesnet/model/model.h"
#include "util/text.h"

// A model that is written down, and asked, in short texts:
//
//   CNetwork net("A>B B>C D");  // Arcs, and a lone variable, each with the states 0 and 1.
//   net.Set("p(B|A=0)", {0.9, 0.1});
//   net.ComputeConditional(net.Query("p(C|A=1)"));
//
// A name that the model does not know throws.
class CNetwork : public CBayesNetModel {
 public:
  explicit CNetwork(std::string_view graph = {}) { Connect(graph); }

  // The states are called 0, 1, 2 and so on.
  CVariable& Add(std::string_view name, int state_count = 2);

  // Adds the variables that are not there yet.
  void Connect(std::string_view graph);

  void Set(std::string_view query, const CDoubleVector& values,
           CProbabilitySource source = kFromCaller);

  // The rows of a variable's whole table, with the first parent varying slowest.
  void SetTable(std::string_view name, std::initializer_list<CDoubleVector> rows);

  CVariable& operator[](std::string_view name) const;
  CVariableList Variables(std::string_view names) const;  // "A,B"
  CStateList States(std::string_view states) const;       // "A=0,B=1"
  CProbabilityKey Key(std::string_view text) const { return ParseKey(text).value(); }
  CProbabilityQuery Query(std::string_view text) const {
    return ParseProbabilityQuery(text).value();
  }
};

// Every stored probability of the model, exactly, with its origin, in the order stored.
CStringList StoredEntries(const CBayesNetModel& model);

// The first line is the header, as in a data file with commas.
CObservationTable ObservationsOf(const CStringList& lines);

// Whether there is a vector, and it has these elements.
bool IsNear(const std::optional<CDoubleVector>& actual, const CDoubleVector& expected,
            double tolerance = 1e-12);
