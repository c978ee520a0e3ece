/*
 * Learns a model's arcs either by the search that the engine settings select or by drawing them
 * directly from a fixed target. The searches read their limits from the model's tiers, which
 * LearnWithTarget replaces for the length of one search.
 */
#include "bayesnet/inference/learning/structure_learner.h"

#include "bayesnet/inference/learning/parent_search.h"

namespace {

constexpr int kTargetAndOneOther = 2;

// Null unless there is exactly one fixed variable.
CVariable* TargetOf(const CTierList& tiers) {
  const CVariableList& fixed = tiers.GetFixedVariables();
  return fixed.size() == 1 ? fixed.front() : nullptr;
}

CVariableList VariablesBesides(const CVariable* target, const CTierList& tiers) {
  CVariableList others = tiers.GetAllVariables();
  std::erase(others, target);
  return others;
}

}  // namespace

bool CStructureLearner::LoadTestData(std::string_view file_name) {
  // The new table takes the place of any earlier one before the file is read, so a failed load
  // also loses the earlier table.
  if (!model_.LoadDataFile(file_name, test_table_.emplace())) test_table_.reset();
  return test_table_.has_value();
}

std::optional<double> CStructureLearner::ScoreModel(ScoreType type) const {
  const auto score = GetModelScoreFunction(type)(Data());
  if (!score || !kEngineSettings.normalise_scores) return score;
  return *score / ScoringSampleSize(model_);
}

bool CStructureLearner::Learn(ScoreType score, UseEM use_em) {
  return (this->*GetSearchFunction(kEngineSettings.structure_search))(score, use_em);
}

CStructureLearner::SearchFunction CStructureLearner::GetSearchFunction(StructureSearch search) {
  return search == StructureSearch::kGreedy ? &CStructureLearner::GreedyParentSearch
                                            : &CStructureLearner::HillClimbing;
}

bool CStructureLearner::LearnWithTarget() {
  // A copy, because SetTiers below replaces the model's own tiers. They are put back whether or
  // not the search succeeds.
  const CTierList kept = model_.GetTiers();
  CVariable* target = TargetOf(kept);
  if (!target) return false;

  // Standing in two tiers, the others are candidates for each other.
  const CVariableList others = VariablesBesides(target, kept);
  CTierList tiers(
      {.functional = kept.GetParentLimits().functional, .ordinary = kTargetAndOneOther});
  // Candidates come from the tiers before the last one that holds a variable. Each of the others
  // thus gets the target and the rest of the others, while the target, in the first tier, gets
  // none.
  tiers.assign({{target}, others, others});
  tiers.SetFixedVariables({target});

  model_.SetTiers(tiers);
  const bool has_learned = Learn(ScoreType::kMutualInformation, UseEM::kNo);
  model_.SetTiers(kept);
  return has_learned;
}

bool CStructureLearner::BuildNaiveBayes() {
  CVariable* target = TargetOf(model_.GetTiers());
  // Both checks come before ClearArcs, so that a refusal leaves the existing arcs in place.
  if (!target || !HasNoObservations(model_, "structure")) return false;
  model_.ClearArcs();
  for (CVariable* other : VariablesBesides(target, model_.GetTiers())) model_.AddArc(target, other);
  return model_.LearnUsingTiers({}, UseTiers::kNo);
}
