/*
 * Maps a score type to the function that works it out, for a whole model or for one variable. The
 * per-variable terms share one signature, so that Sum can add up any of them over the connected
 * variables or over a variable and its children. The marginal functions work from bare counts
 * instead of a stored table. A term that gives nothing makes the whole sum nothing.
 */
#include "bayesnet/inference/learning/scores.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "bayesnet/inference/learning/score_terms.h"

namespace {

using Score = std::optional<double>;

// A name's position is the numeric value of its ScoreType, since GetScoreName indexes with it. A
// new type must therefore take the same place in both.
constexpr std::array kScoreNames = {
    "Likelihood Using Dirichlet Priors (Penalizes Complexity)",
    "Log Likelihood",
    "Conditional Log Likelihood",
    "Bayesian Information Criterion (Penalizes Complexity)",
    "Mutual Information",
    "Minimal Description Length (Penalizes Complexity)",
    "Dont Keep Score",
};

// One variable's terms

Score Dirichlet(const CScoringData& data, CVariable& variable) {
  return data.model.DirichletScore(variable);
}

Score ConditionalLogLikelihood(const CScoringData& data, CVariable& variable) {
  return data.model.ConditionalLogLikelihood(variable);
}

// Half the logarithm of the sample size: 100 records cost about 2.3 for each parameter, and a
// single record costs nothing.
double CostPerParameter(const CBayesNetModel& model) {
  return std::log(ScoringSampleSize(model)) / 2;
}

Score BayesianInformation(const CScoringData& data, CVariable& variable) {
  const Score likelihood = ConditionalLogLikelihood(data, variable);
  if (!likelihood) return std::nullopt;
  return *likelihood - CostPerParameter(data.model) * variable.ParameterCount();
}

// Multiplying by the sample size turns a value per record into a total, which the penalties in
// DescriptionLength can be subtracted from.
double Information(const CBayesNetModel& model, CVariable& variable) {
  return ScoringSampleSize(model) * model.MutualInformation(variable);
}

Score MutualInformation(const CScoringData& data, CVariable& variable) {
  return Information(data.model, variable);
}

// The information, less what it takes to write down the table, the parents and the states.
Score DescriptionLength(const CScoringData& data, CVariable& variable) {
  // The lower bounds of 1, here and on the variables, keep both logarithms below from falling
  // under zero.
  const double states = std::max(variable.GetStateCount(), 1);
  const double variables = std::max(data.model.GetConnectedCount(), 1);
  // The last probability of a row follows from the others, so 3 states under 4 parent
  // configurations give 4 * (3 - 1) = 8 free parameters.
  const double free_parameters = variable.ParentConfigurationCount() * (states - 1);
  const double family_size = variable.GetParents().size() + 1;
  return Information(data.model, variable) - (free_parameters * CostPerParameter(data.model) +
                                              family_size * std::log(variables) + std::log(states));
}

Score TestSet(const CScoringData& data, CVariable& variable) {
  return data.test_table ? data.model.TestSetScore(variable, *data.test_table) : std::nullopt;
}

// Sums of terms

Score Sum(VariableScoreFunction term, const CScoringData& data, const CVariableList& variables) {
  double sum = 0;
  for (CVariable* variable : variables) {
    const Score score = term(data, *variable);
    // A partial sum would look like a valid score of fewer terms, so one missing term ends it. An
    // empty list sums to 0.
    if (!score) return std::nullopt;
    sum += *score;
  }
  return sum;
}

template <VariableScoreFunction Term>
Score WithChildren(const CScoringData& data, CVariable& variable) {
  // This is a copy, so putting the variable in front leaves the model's own list of children
  // alone.
  CVariableList variables = variable.GetChildren();
  variables.insert(variables.begin(), &variable);
  return Sum(Term, data, variables);
}

template <VariableScoreFunction Term>
Score OverModel(const CScoringData& data) {
  return Sum(Term, data, data.model.GetConnectedVariables());
}

Score LogLikelihood(const CScoringData& data) { return data.model.JointLogLikelihood(); }

// Terms from marginal counts

double MarginalLogLikelihood(const CDoubleVector& counts) {
  // Only the copy is normalised, because the raw counts are still needed as weights: counts of 3
  // and 1 give 3 * log(0.75) + log(0.25), about -2.25.
  CDoubleVector probabilities = counts;
  probabilities.NormalizeTo(1);
  return RowLogLikelihood(counts, probabilities);
}

double MarginalDirichlet(const CVariable& variable, const CDoubleVector& counts) {
  const double total = counts.Sum();
  std::vector<CJointFrequency> cells;
  for (const double count : counts) {
    // RowDirichletScore expects only states that were seen. Skipping zeros also means that counts
    // which are all 0 are never divided by their total, and score 0.
    if (count != 0) cells.push_back({.frequency = count / total, .weight = count});
  }
  return RowDirichletScore(variable, cells);
}

// The share of the test rows that hold the commonest state.
Score MarginalTestSet(const CScoringData& data, CVariable& variable, const CDoubleVector& counts) {
  CCaseTable tests(CVariableList{&variable});
  if (!data.test_table || !tests.FillFromObservations(*data.test_table)) return std::nullopt;
  const auto observed = tests.EstimateConditional(CProbabilityQuery(&variable));
  // The state is chosen by the counts passed in, not by the test table. With counts of 7 and 3 the
  // first state is chosen, and if it holds 40 of a test weight of 100, the score is 0.4.
  return observed ? observed->counts[counts.ArgMax()] / tests.GetTotalWeight() : 0;
}

}  // namespace

std::string GetScoreName(ScoreType type) {
  // A negative value would turn into a huge index, so the single comparison below covers both
  // ends.
  const auto index = static_cast<size_t>(type);
  return index < kScoreNames.size() ? kScoreNames[index] : "";
}

CStringList GetScoreNames(std::optional<std::string_view> extra_name) {
  CStringList names(kScoreNames.begin(), kScoreNames.end());
  if (extra_name) names.emplace_back(*extra_name);
  return names;
}

// OverModel takes the terms without children: every connected variable gets its own turn, and
// adding children would count them again. Types not listed, kTestSet among them, use the Dirichlet
// score.
ModelScoreFunction GetModelScoreFunction(ScoreType type) {
  switch (type) {
    case ScoreType::kLogLikelihood:
      return LogLikelihood;
    case ScoreType::kConditionalLogLikelihood:
      return OverModel<ConditionalLogLikelihood>;
    case ScoreType::kBayesianInformation:
      return OverModel<BayesianInformation>;
    case ScoreType::kMutualInformation:
      return OverModel<MutualInformation>;
    case ScoreType::kDescriptionLength:
      return OverModel<DescriptionLength>;
    default:
      return OverModel<Dirichlet>;
  }
}

// The joint likelihood is computed for the model as a whole, so for one variable both likelihood
// types use the conditional term.
VariableScoreFunction GetVariableScoreFunction(ScoreType type) {
  switch (type) {
    case ScoreType::kLogLikelihood:
    case ScoreType::kConditionalLogLikelihood:
      return ConditionalLogLikelihood;
    case ScoreType::kBayesianInformation:
      return BayesianInformation;
    case ScoreType::kMutualInformation:
      return WithChildren<MutualInformation>;
    case ScoreType::kDescriptionLength:
      return WithChildren<DescriptionLength>;
    case ScoreType::kTestSet:
      return TestSet;
    default:
      return Dirichlet;
  }
}

double ScoringSampleSize(const CBayesNetModel& model) {
  // Below 1 the logarithm in CostPerParameter would be negative and the penalty would become a
  // reward. Callers also divide by this number.
  return std::max(model.GetSampleSize(), 1.0);
}

std::optional<double> ScoreFromMarginal(ScoreType type, const CScoringData& data,
                                        CVariable& variable, const CDoubleVector& counts) {
  switch (type) {
    case ScoreType::kLogLikelihood:
    case ScoreType::kConditionalLogLikelihood:
      return MarginalLogLikelihood(counts);
    case ScoreType::kBayesianInformation:
      // The penalty is the one that BayesianInformation subtracts, so that the two results differ
      // only in their likelihoods.
      return MarginalLogLikelihood(counts) -
             CostPerParameter(data.model) * variable.ParameterCount();
    case ScoreType::kMutualInformation:
    case ScoreType::kDescriptionLength:
      return GetVariableScoreFunction(type)(data, variable);  // These measure from the marginal.
    case ScoreType::kTestSet:
      return MarginalTestSet(data, variable, counts);
    default:
      return MarginalDirichlet(variable, counts);
  }
}
