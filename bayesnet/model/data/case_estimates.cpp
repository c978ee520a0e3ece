/*
 * Turns the weighted rows of a case table into conditional and joint frequencies. Both estimates
 * translate states into a CRecordPattern of column codes, then add up the weights of the matching
 * rows that ForEachCountedRow supplies. That visitor decides whether incomplete rows count
 * themselves or give way to the linked table's completions. The prior changes the probabilities
 * and leaves the reported counts raw.
 */
#include <algorithm>
#include <utility>

#include "bayesnet/model/data/case_table.h"
#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/variable.h"

namespace {

// The codes that a record must have in some of its columns.
class CRecordPattern {
 public:
  // Nothing when the variable of one of the states is not a column.
  static std::optional<CRecordPattern> For(const CStateList& states, const CCaseTable& table) {
    CRecordPattern pattern;
    // Without states the pattern stays empty and matches every record, so a query without givens
    // counts all the visited rows.
    for (const CState* state : states) {
      const int column = table.FindColumn(state->GetOwner());
      if (column == kNotFound) return std::nullopt;
      pattern.cells_.push_back({column, state->GetIndex()});
    }
    return pattern;
  }

  bool Matches(const CIntVector& record) const {
    return std::ranges::all_of(cells_, [&](Cell cell) { return record[cell.column] == cell.code; });
  }

 private:
  struct Cell {
    int column;
    int code;
  };

  std::vector<Cell> cells_;
};

}  // namespace

bool CCaseTable::LacksConnectedValue(const CIntVector& record) const {
  for (int column = 0; column < GetColumnCount(); ++column) {
    if (record[column] == kMissingCode && columns_[column]->HasArcs()) return true;
  }
  return false;
}

// EM completes connected variables only, so a row that lacks nothing else still counts as itself.
template <typename Visit>
void CCaseTable::ForEachCountedRow(Visit visit) const {
  // With no completions at hand, rows count as they are, missing values included.
  if (!linked_ || linked_->IsEmpty()) {
    for (const Row& row : records_.rows) visit(row);
    return;
  }
  // The as_const gives both pointers the same type, which the braced list needs.
  for (const Records* records : {&records_, &std::as_const(linked_->records_)}) {
    for (const Row& row : records->rows) {
      if (!LacksConnectedValue(row.record)) visit(row);
    }
  }
}

std::optional<CConditionalEstimate> CCaseTable::EstimateConditional(
    const CProbabilityQuery& query) const {
  const CVariable* target = query.GetTarget();
  const int column = target ? FindColumn(*target) : kNotFound;
  const auto givens = CRecordPattern::For(query.GetGivens(), *this);
  if (column == kNotFound || !givens) return std::nullopt;

  CDoubleVector counts(target->GetStateCount());
  ForEachCountedRow([&](const Row& row) {
    if (givens->Matches(row.record)) counts.AddAt(row.record[column], row.weight);
  });
  // Tested before the prior is added, so a prior alone never makes an estimate.
  if (counts.Sum() == 0) return std::nullopt;

  CDoubleVector probabilities = counts;
  if (kEngineSettings.add_prior_to_counts) {
    // With counts 3 and 1 and a prior weight of 1, the cells become 4 and 2 and the probabilities
    // 2/3 and 1/3.
    probabilities.AddScalar(GetDirichletPriorWeight(*target, 1));
  }
  probabilities.NormalizeTo(1);
  return CConditionalEstimate{std::move(probabilities), std::move(counts)};
}

std::optional<CJointFrequency> CCaseTable::JointFrequency(
    const CStateConfiguration& configuration) const {
  const auto pattern = CRecordPattern::For(configuration.GetStates(), *this);
  if (!pattern) return std::nullopt;

  double total = 0;
  double matched = 0;
  ForEachCountedRow([&](const Row& row) {
    total += row.weight;
    if (pattern->Matches(row.record)) matched += row.weight;
  });
  // A configuration without matches gives nothing, not a frequency of 0. When 4 of a total weight
  // of 10 match, the result is 0.4 with weight 4.
  if (total == 0 || matched == 0) return std::nullopt;
  return CJointFrequency{matched / total, matched};
}

double GetDirichletPriorWeight(const CVariable& variable, double frequency) {
  switch (kEngineSettings.dirichlet_prior) {
    case DirichletPrior::kByFrequency:
      return GetEquivalentSampleSize() * frequency;
    case DirichletPrior::kUniform:
      // Spreads the sample size evenly over the cells: 12 over 3 states and 2 parent
      // configurations gives 2 each.
      return GetEquivalentSampleSize() /
             (variable.GetStateCount() * variable.GetParents().ConfigurationCount());
    default:
      return 1;
  }
}
