// Copying one model into another. Variables and states are matched by name.

#include "bayesnet/model/model.h"

namespace {

void CopyDefinition(const CVariable& source, CBayesNetModel& model) {
  CVariable* copy = model.AddVariable(source.GetName(), {.user_values = source.GetUserValues(),
                                                         .distribution = &source.GetDistribution(),
                                                         .reuse = true});
  // A variable that could not be added is left out, and CopyVariables later skips its entries when
  // it finds no copy by that name.
  if (!copy) return;
  copy->SetFunctionType(source.GetFunctionType());
  for (const CState* state : source.GetStates()) {
    copy->AddState(state->GetName(), state->GetInterval());
  }
}

// A row that no record matches keeps its starting values, so that the tables stay complete.
void EstimateAnew(CBayesNetModel& model) {
  // Taken before the loop below removes the initial entries from the model. Entries of origins
  // that the loop does not list stay where they are.
  const auto starting_values = model.GetProbabilitiesByOrigin(Origin::kInitial);
  for (const Origin origin : {Origin::kCounted, Origin::kEM, Origin::kDerived, Origin::kInitial}) {
    model.RemoveProbabilitiesByOrigin(origin);
  }
  model.SetParametersFromCounts(Origin::kCounted);
  for (const CProbabilityEntry& entry : starting_values) {
    // A counted value takes precedence. If only one of two rows was matched by records, that row
    // keeps its counted values and the other gets its starting values back.
    if (model.GetProbabilityEntry(entry.GetKey())) continue;
    model.SetProbability(entry.GetValue(), entry.GetKey(), {Origin::kInitial, kFromCaller.tag});
  }
}

}  // namespace

void CBayesNetModel::CopyFrom(const CBayesNetModel& other) {
  // Reset would otherwise empty the very model that is being copied.
  if (&other == this) return;
  Reset();
  // The order matters: arcs and table columns are matched to variables that must already exist,
  // and the estimate at the end of CopyCaseData needs the arcs to know each variable's parents.
  CopyVariables(other);
  CopyArcs(other);
  CopyCaseData(other);
}

void CBayesNetModel::CopyVariables(const CBayesNetModel& other) {
  SetModified();
  const CVariableList sources = other.GetAllVariables();
  // An entry names other variables' states, so all of those must be there first.
  for (const CVariable* source : sources) CopyDefinition(*source, *this);
  for (const CVariable* source : sources) {
    CVariable* copy = FindVariable(source->GetName());
    if (copy) copy->CopyProbabilityEntriesFrom(*source, *this);
  }
}

void CBayesNetModel::CopyArcs(const CBayesNetModel& other) {
  SetModified();
  // The walk goes over this model's variables, and those that the other model lacks keep their
  // arcs as they are.
  for (CVariable* parent : GetAllVariables()) {
    const CVariable* source = other.FindVariable(parent->GetName());
    if (!source) continue;
    for (const CRelation& arc : source->GetChildRelations()) {
      AddArc(parent, FindVariable(arc.to->GetName()), arc.tag);
    }
  }
}

void CBayesNetModel::CopyCaseData(const CBayesNetModel& other) {
  // Without a case table there is nothing to count, and the probabilities copied with the
  // variables stand.
  if (!other.case_table_) return;
  SetModified();
  CVariableList columns;
  for (const CVariable* column : other.case_table_->GetColumns()) {
    columns.push_back(FindVariable(column->GetName()));
  }
  // FindVariable gives null for a column that has no counterpart here. The table is copied with
  // all its columns or not at all, and any present table and parameters then stay.
  if (Contains(columns, nullptr)) return;

  auto table = std::make_unique<CCaseTable>(std::move(columns));
  table->Copy(*other.case_table_);
  // The new table is filled before it replaces the old one, and it must be in place before
  // EstimateAnew counts from it.
  case_table_ = std::move(table);
  EstimateAnew(*this);
}
