#include "bayesnet/inference/learning/parent_search.h"

namespace {

// Here, false always means that relearning has failed.
class CGreedySearch : public CParentSearch {
 public:
  using CParentSearch::CParentSearch;

  bool Run() { return ChooseFixedParents() && ChooseBestParents(); }

 private:
  // Unless one of them has an arc, the child has no score yet, and so takes its best candidate.
  bool ChooseFixedParents() {
    bool has_added = false;
    for (CVariable* candidate : Candidates()) {
      if (IsFixed(candidate) && HasRoomBeside(chosen_)) has_added |= Choose(candidate);
    }
    if (!has_added) return true;
    if (!Relearn()) return false;
    AdoptScore();
    return true;
  }

  bool ChooseBestParents() {
    while (HasRoomBeside(chosen_)) {
      CVariable* best = nullptr;
      for (CVariable* candidate : Candidates()) {
        if (Contains(chosen_, candidate) || !Model().AddArc(candidate, &Child())) continue;
        if (!Relearn()) return false;
        if (AdoptScoreIfBetter()) best = candidate;
        Model().RemoveArc(candidate, &Child());
      }
      if (!best) break;
      Choose(best);
    }
    return true;
  }

  // A refused arc uses up a place too. True when the arc is added.
  bool Choose(CVariable* parent) {
    chosen_.push_back(parent);
    return Model().AddArc(parent, &Child());
  }

  CVariableList chosen_;
};

}  // namespace

bool CStructureLearner::GreedyParentSearch(ScoreType score, UseEM use_em) {
  if (!HasNoObservations(model_, "structure")) return false;
  model_.ClearArcs();
  if (use_em == UseEM::kNo && !Relearn(model_, use_em)) return false;
  const CTierList& tiers = model_.GetTiers();
  for (CVariable* child : tiers.GetAllVariables()) {
    if (!CGreedySearch(Data(), score, use_em, *child).Run()) return false;
    if (!child->HasParents() && tiers.IsOutsideFirstTier(child)) return false;
  }
  return RelearnFinally(model_, use_em);
}
