#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/model.h"
#include "util/text.h"

// The numbers by which structures and parameters are compared. Higher is better, and a score that
// cannot be worked out, for lack of records or of probabilities, is nothing.

// Empty for a type without a name.
std::string GetScoreName(ScoreType type);

// In the order of the types, and then the extra name if there is one.
CStringList GetScoreNames(std::optional<std::string_view> extra_name = {});

struct CScoringData {
  CBayesNetModel& model;
  const CObservationTable* test_table = nullptr;  // Only the test-set score needs it.
};

using ModelScoreFunction = std::optional<double> (*)(const CScoringData& data);
using VariableScoreFunction = std::optional<double> (*)(const CScoringData& data,
                                                        CVariable& variable);

// Over the connected variables, and not yet divided by the sample size.
ModelScoreFunction GetModelScoreFunction(ScoreType type);
VariableScoreFunction GetVariableScoreFunction(ScoreType type);

// The sample size as the scores use it: at least 1.
double ScoringSampleSize(const CBayesNetModel& model);

// What a variable without arcs would score if it had a table of its own, made from these counts.
// Unlike its ordinary score, this can be compared with what it scores under a parent.
std::optional<double> ScoreFromMarginal(ScoreType type, const CScoringData& data,
                                        CVariable& variable, const CDoubleVector& counts);
