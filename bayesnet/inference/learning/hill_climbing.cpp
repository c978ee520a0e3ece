/*
 * Climbs from the arcs a child already has: each round tries to drop the parents that aren't
 * fixed, then to add one candidate, and outside the fixed ones a change stays only if it beats the
 * best score so far. Trials are made on the model itself, so a refused one is undone and the
 * parameters are learned again before the next. The children take turns on the same model, so
 * later ones meet the arcs that earlier ones left.
 */
#include "bayesnet/inference/learning/parent_search.h"
#include "util/logger.h"

namespace {

constexpr int kProgressLevel = 2;

// Here, false always means that the search has failed.
class CHillClimb : public CParentSearch {
 public:
  using CParentSearch::CParentSearch;

  bool Run() {
    if (!AdoptScore()) return false;
    GetLogger().Printf(kProgressLevel, "HILL CLIMBING: Old score for %s=%g", ChildName(),
                       ScoreToLog());
    // next_ never goes back, so no candidate is tried twice. A round that changes nothing ends the
    // climb.
    do {
      has_removed_ = has_added_ = false;
      if (!RemovalPass() || !AdditionPass()) return false;
    } while ((has_removed_ || has_added_) && next_ < Candidates().size());
    return true;
  }

 private:
  bool RemovalPass() {
    for (CVariable* parent : Child().GetParents()) {
      if (!IsFixed(parent) && !TryRemoving(parent)) return false;
    }
    return true;
  }

  // Goes on from the last candidate that was offered, until one stays.
  bool AdditionPass() {
    for (; !has_added_ && next_ < Candidates().size(); ++next_) {
      CVariable* candidate = Candidates()[next_];
      if (Child().IsParent(*candidate)) continue;
      // Stopping here leaves next_ in place, so this candidate is first in line if the next
      // removal pass makes room. Fixed candidates skip the room check.
      if (!IsFixed(candidate) && !HasRoomBeside(Child().GetParents())) break;
      if (!TryAdding(candidate)) return false;
    }
    return true;
  }

  bool TryRemoving(CVariable* parent) {
    // An arc that can't be removed is no failure, so the pass goes on to the next parent.
    if (!Model().RemoveArc(parent, &Child())) return true;
    if (!Relearn()) return false;
    if (!AdoptScoreIfBetter()) {
      // The tables were just learned without this arc, so putting it back calls for another
      // relearning.
      Model().AddArcFirst(parent, &Child());
      return Relearn();
    }
    GetLogger().Printf(kProgressLevel,
                       "HILL CLIMBING: Removed relation from %s, New score for %s=%g",
                       parent->GetName().c_str(), ChildName(), ScoreToLog());
    has_removed_ = true;
    return true;
  }

  bool TryAdding(CVariable* candidate) {
    if (!Model().AddArc(candidate, &Child())) return true;
    if (!Relearn()) return false;
    if (IsFixed(candidate)) {
      AdoptScore();  // The arc stays whatever it scores, but the next candidate must beat that.
      GetLogger().Printf(kProgressLevel, "HILL CLIMBING: Added relation from %s to %s",
                         candidate->GetName().c_str(), ChildName());
    } else if (AdoptScoreIfBetter()) {
      GetLogger().Printf(kProgressLevel,
                         "HILL CLIMBING: Added relation from %s to %s with score: %g",
                         candidate->GetName().c_str(), ChildName(), ScoreToLog());
    } else {
      Model().RemoveArc(candidate, &Child());
      return Relearn();
    }
    has_added_ = true;
    return true;
  }

  const char* ChildName() const { return Child().GetName().c_str(); }
  double ScoreToLog() const { return BestScore().value_or(0); }

  size_t next_ = 0;  // Among the candidates.
  bool has_removed_ = false;
  bool has_added_ = false;
};

}  // namespace

bool CStructureLearner::HillClimbing(ScoreType score, UseEM use_em) {
  if (!HasNoObservations(model_, "structure")) return false;
  if (!Relearn(model_, use_em)) return false;
  for (CVariable* child : model_.GetTiers().GetAllVariables()) {
    if (!CHillClimb(Data(), score, use_em, *child).Run()) return false;
  }
  return RelearnFinally(model_, use_em);
}
