#pragma once

enum class InferenceMethod { kVariableElimination = 1, kGibbsSampling = 3 };
enum class StructureSearch { kGreedy = 1, kHillClimbing = 2 };
enum class EMInitialisation { kUniform = 0, kRandom = 1, kNone = 2 };

// The weight that a Dirichlet prior gives one cell of a variable's table.
enum class DirichletPrior {
  kOne = 0,
  kByFrequency = 1,  // The equivalent sample size times the cell's share of the records.
  kUniform = 2,      // The equivalent sample size, spread evenly over the table.
};

// Any other number scores as kDirichlet does.
enum class ScoreType {
  kDirichlet = 0,
  kLogLikelihood = 1,
  kConditionalLogLikelihood = 2,
  kBayesianInformation = 3,
  kMutualInformation = 4,
  kDescriptionLength = 5,
  kNone = 6,
  kTestSet = 7,
};

// The fixed limits, thresholds and choices of method of the network engine.
struct CEngineSettings {
  // Reading data
  int max_observation_states = 40;  // A column with more distinct values gets no states.
  int min_values_per_state = 5;     // Discretising needs this many.

  // Inference
  InferenceMethod inference_method = InferenceMethod::kVariableElimination;
  int gibbs_samples = 1000;

  // Estimates
  bool add_prior_to_counts = false;
  DirichletPrior dirichlet_prior = DirichletPrior::kUniform;
  double equivalent_sample_size = 5.0;

  // EM
  double em_tolerance = 0.0001;  // A relative change of the score up to this is convergence.
  int em_max_iterations = 100;
  ScoreType em_score_type = ScoreType::kConditionalLogLikelihood;
  EMInitialisation em_initialisation = EMInitialisation::kUniform;
  int parameter_count_factor = 5;  // Records simulated for each parameter of a variable.

  // Structure and scores
  StructureSearch structure_search = StructureSearch::kGreedy;
  bool normalise_scores = true;     // Divide a model's score by the sample size.
  double probability_floor = 1e-9;  // The least probability whose logarithm is taken.
};

inline constexpr CEngineSettings kEngineSettings;

constexpr double GetEquivalentSampleSize() { return kEngineSettings.equivalent_sample_size; }
