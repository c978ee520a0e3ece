#pragma once

#include <optional>

#include "bayesnet/inference/learning/observed_variables.h"
#include "bayesnet/inference/learning/structure_learner.h"

// What the structure searches share.

// Learns the parameters again after a change of arcs. Without EM, the case table covers all the
// variables of the tiers, so that those without arcs can be weighed as candidates.
bool Relearn(CBayesNetModel& model, UseEM use_em);

// The same at the end of a search, when only the connected variables matter.
bool RelearnFinally(CBayesNetModel& model, UseEM use_em);

// The search for the parents of one variable, the child.
class CParentSearch {
 public:
  CParentSearch(const CScoringData& data, ScoreType score_type, UseEM use_em, CVariable& child);

 protected:
  CBayesNetModel& Model() const { return data_.model; }
  CVariable& Child() const { return child_; }
  const CVariableList& Candidates() const { return candidates_; }
  bool IsFixed(const CVariable* candidate) const;
  bool HasRoomBeside(const CVariableList& parents) const;

  bool Relearn() const { return ::Relearn(Model(), use_em_); }

  // The child's score under its best parents so far. Nothing until it has been scored.
  std::optional<double> BestScore() const { return best_score_; }

  // Both score the child as it stands, and give true when they take that as the best score: the
  // first whenever it can be scored, the second only when it beats the best.
  bool AdoptScore();
  bool AdoptScoreIfBetter();

 private:
  std::optional<double> Score() const;
  CDoubleVector MarginalCounts() const;

  CScoringData data_;
  ScoreType score_type_;
  UseEM use_em_;
  CVariable& child_;
  CVariableList candidates_;
  std::optional<double> best_score_;
};
