#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bayesnet/model/data/case_table.h"
#include "bayesnet/model/data/observation_table.h"
#include "bayesnet/model/numeric/random_generator.h"
#include "bayesnet/model/potential.h"
#include "bayesnet/model/tier_list.h"
#include "bayesnet/model/variable.h"
#include "util/string_map.h"
#include "util/text.h"

class CTestStatistics;
struct CEMCase;

struct CModelInfo {
  std::string name = {};
  std::string description = {};
  std::string data_folder = {};
};

struct CVariableOptions {
  CUserValues user_values = {};
  const CDistribution* distribution = nullptr;  // Decides the kind, and is copied.
  bool reuse = false;                           // Return a variable that has the name already.
};

// Whether an arc is refused when it exists already or would close a cycle.
enum class ArcCheck { kOn, kOff };

// Whether a computed probability is also stored, as a derived one.
enum class StoreResult { kNo, kYes };

// Whether a model without variables takes them from the columns of its data.
enum class LoadColumns { kNo, kYes };

inline constexpr double kMissingProbability = -1;

struct CStoredProbabilities {
  CDoubleVector values;  // kMissingProbability where none is stored.
  bool is_complete = true;
};

// Where the observations come from. The records are row numbers, or dates or times when the file
// has them; an empty one sets no limit.
struct CDataSource {
  std::string file_name = {};
  std::string first_record = {};
  std::string last_record = {};
};

struct CEstimate {
  double probability;
  double weight;  // Of the records that it rests on.
};

struct CCoverage {
  int stored_percent;
  int non_uniform_percent;  // Stored, and not as a mere starting value.
};

// Which rows of the tables to fill. Explicit probabilities stay either way.
enum class Fill { kMissing, kAll };

// Whether the case table covers the variables of the model's tiers, or the connected ones.
enum class UseTiers { kNo, kYes };

struct CLearnOptions {
  LoadColumns auto_load = LoadColumns::kNo;
  bool drop_em_estimates = false;
  bool discretize = false;
};

struct CEMResult {
  double score;
  // Of the observed values of the records, which EM cannot lower: when it fell, both are the ones
  // before that.
  double observed_log_likelihood = 0;
  bool needs_retry = false;
};

// One Bayesian network, with the data that it learns from. It owns its variables. Inference and
// learning see only the connected ones: those with a parent or a child.
//
// A model has no lock, and even a query changes it for a while: use it on one thread at a time.
class CBayesNetModel {
 public:
  using ParsedText = std::variant<CProbabilityKey, CProbabilityQuery, CVariableFamily>;

  CBayesNetModel() = default;
  CBayesNetModel(const CBayesNetModel&) = delete;
  CBayesNetModel& operator=(const CBayesNetModel&) = delete;

  // The whole model (model.cpp)

  void Init(CModelInfo info);  // Also resets the model, and logs a welcome.
  void SetInfo(CModelInfo info) { info_ = std::move(info); }
  const std::string& GetName() const { return info_.name; }
  const std::string& GetDescription() const { return info_.description; }
  const std::string& GetDataFolder() const { return info_.data_folder; }
  std::string GetFilePath(std::string_view file_name) const;

  // Drops the variables, tiers and data. The info and the parent limits stay.
  void Reset();

  // Of the model or any of its variables. An edit that is refused counts too.
  bool IsModified() const;
  void SetModified() { is_modified_ = true; }
  void ClearModified();

  // Variables (model.cpp)

  // Without reuse, the new variable takes the name over from an older one, which stays in the
  // model. Null for a distribution of an unknown kind.
  CVariable* AddVariable(std::string_view name, const CVariableOptions& options = {});

  // Refused for a variable with arcs. All that mentions the variable goes with it.
  bool RemoveVariable(std::string_view name);

  // Null when there is none.
  CVariable* FindVariable(std::string_view name) const;
  CVariable* FindConnectedVariable(std::string_view name) const;
  CVariable* FindUnconnectedVariable(std::string_view name) const;
  CVariable* FindConnectedVariableNoCase(std::string_view name) const;
  const CState* FindState(std::string_view text) const;  // "X=a"

  // When there is none, the first sets `variable` to null and the second leaves it as it is.
  bool LookupVariable(std::string_view name, CVariable*& variable) const;
  bool TryGetVariable(std::string_view name, CVariable*& variable) const;

  // Those that can be found by name, in the order in which the names were first added.
  CVariableList GetAllVariables() const;
  CStringList GetVariableNames() const;

  // Each in the order in which its variables came to be so.
  const CVariableList& GetConnectedVariables() const { return connected_; }
  const CVariableList& GetUnconnectedVariables() const { return unconnected_; }
  int GetConnectedCount() const { return static_cast<int>(connected_.size()); }
  int GetListedVariableCount() const { return static_cast<int>(variables_.size()); }
  bool IsConnected(const CVariable* variable) const;

  // Of the connected variables.
  CVariableList GetRootVariables() const;
  bool HasFunctionalVariable() const;
  bool HasCustomFunctionVariable() const;
  bool HasSecondUserValue() const;
  int ParameterCount() const;

  // Arcs and links (model_arcs.cpp). A null end gives false.

  bool AddArc(CVariable* parent, CVariable* child, RelationTag tag = nullptr,
              ArcCheck check = ArcCheck::kOn);
  bool AddArcFirst(CVariable* parent, CVariable* child, RelationTag tag = nullptr);
  // Also takes back a parent that a hard-observed child has set aside.
  bool RemoveArc(CVariable* parent, CVariable* child, RelationTag tag = nullptr);
  void ClearArcs();

  // Moves the variable to the list that its relations call for. The second is for the end of a
  // hard observation, which gives back arcs that the tables were for already.
  void UpdateConnection(CVariable* variable);
  void UpdateConnectionAfterObservation(CVariable* variable);

  // Changes whenever the graph of the connected variables may have changed: an arc, a list, a hard
  // observation, or a connected variable's states. Links and stored values do not count.
  unsigned GetGraphVersion() const { return graph_version_; }
  void NoteGraphChange() {
    ++graph_version_;
    ++tables_version_;
  }
  void NoteObservationChange() { ++graph_version_; }  // A hard observation begins or ends.

  // Whenever what a query reads, apart from evidence and hard observations, may have changed: a
  // stored probability, a function, a name, or the graph. A marginal stored for an observation
  // keeps the count of these changes beside it.
  void NoteTablesChange() { ++tables_version_; }

  bool AddUndirectedLink(CVariable* a, CVariable* b);  // False when they are linked already.
  void ClearUndirectedLinks();

  // Evidence on the connected variables (model_evidence.cpp). Of two states of one variable, the
  // first counts.

  void SetEvidence(const CStateList& states);
  void ClearEvidence();
  void ReplaceEvidence(const CStateList& states);
  void RestoreObservedVariables();  // Gives hard-observed variables their parents back.
  CVariableList GetHardObservedVariables() const;  // Connected ones first.

  // Stored probabilities (model_probabilities.cpp). A key without a target is never stored.

  std::optional<double> GetProbability(const CProbabilityKey& key) const;
  std::optional<CProbabilityEntry> GetProbabilityEntry(const CProbabilityKey& key) const;
  void SetProbability(double value, const CProbabilityKey& key, CProbabilitySource source);
  void RemoveProbability(const CProbabilityKey& key);

  // One value for each key, or for each state of the target. Values that are lacking count as 0.
  void SetProbabilitiesByKeys(const CDoubleVector& values, const std::vector<CProbabilityKey>& keys,
                              CProbabilitySource source);
  void SetConditionalProbabilities(const CDoubleVector& values, const CProbabilityQuery& query,
                                   CProbabilitySource source);
  CStoredProbabilities LookupProbabilities(const std::vector<CProbabilityKey>& keys) const;
  CStoredProbabilities GetConditionalProbabilities(const CProbabilityQuery& query) const;

  std::vector<CProbabilityEntry> GetProbabilitiesByOrigin(Origin origin) const;
  bool HasGivenProbabilityMentioning(const CVariable* variable) const;  // An explicit one.
  void RemoveProbabilitiesMentioning(const CVariableList& variables,
                                     ExplicitEntries explicit_entries);
  void RemoveProbabilitiesMentioningVariable(CVariable* variable, ExplicitEntries explicit_entries);
  void RemoveProbabilitiesByOrigin(Origin origin);

  // Derives P(x|y) from P(y|x), or the reverse, across each arc. True when it stored something.
  bool CompleteByBayesRule();

  // Fills the rows that lack exactly one value. True when it stored something.
  bool CompleteBySumRuleOnce();
  void CompleteBySumRule();

  // Stored probabilities as potentials (model_potentials.cpp)

  // Makes the family's table, in which a variable with evidence has only that state. After false,
  // the entries that are not stored are 0. The table's labels need the model to stay alive.
  bool FillPotentialFromTables(const CVariableFamily& family, CPotential& potential) const;
  // The same with the values that `value_of` gives, or nothing.
  using ValueOf = std::function<std::optional<double>(const CProbabilityKey& key)>;
  bool FillPotentialFrom(const CVariableFamily& family, CPotential& potential,
                         const ValueOf& value_of) const;

  // Stores nothing when the potential has a variable from outside the family.
  void SetProbabilitiesFromPotential(const CPotential& potential, const CVariableFamily& family,
                                     CProbabilitySource source);

  // The name of that state, or of the variable's evidence. Empty when there is none.
  std::string StateLabel(std::string_view variable_name, int state) const;
  CPotential::LabelCallback StateLabeler() const;

  // Probability texts (model_parsing.cpp): the key "p(X=a|Y=b)", the query "p(X|Y=b)" or "p(X)",
  // and the family "p(X|Y,Z)". Each reader takes its own form only, and only names that it knows.

  std::optional<ParsedText> ParseQuery(std::string_view text) const;
  std::optional<CProbabilityKey> ParseKey(std::string_view text) const;
  std::optional<CProbabilityQuery> ParseProbabilityQuery(std::string_view text) const;
  std::optional<CVariableFamily> ParseFamily(std::string_view text) const;

  // An empty record, or no effect, for a text that does not parse.
  CProbabilityKey KeyFromText(std::string_view text) const;
  CProbabilityQuery QueryFromText(std::string_view text) const;
  CVariableFamily FamilyFromText(std::string_view text) const;
  void SetConditionalProbabilitiesFromText(const CDoubleVector& values, std::string_view text,
                                           CProbabilitySource source);

  // Tiers (model_tiers.cpp). As text, a tier is a line such as "!A,B", where A is fixed.

  CTierList& GetTiers() { return tiers_; }
  const CTierList& GetTiers() const { return tiers_; }
  void SetTiers(const CTierList& tiers);

  // At an unknown name it returns false, with the earlier tiers and the old fixed variables.
  bool ParseTiers(CTierList& tiers, const CStringList& lines) const;
  static CStringList TiersToText(const CTierList& tiers);

  // The roots, then the variables whose parents are all placed, and so on.
  void BuildTiersByDepth(CTierList& tiers) const;

  // The connected variables, those in a tier first.
  CVariableList GetTierOrderedVariables() const;

  // Data (model_data.cpp)

  const CDataSource& GetDataSource() const { return data_source_; }
  void SetDataSource(CDataSource source) { data_source_ = std::move(source); }
  CObservationTable& GetObservationTable() { return observations_; }
  const CObservationTable& GetObservationTable() const { return observations_; }

  bool HasCaseTable() const { return case_table_ != nullptr; }
  CCaseTable* GetCaseTable() { return case_table_.get(); }
  const CCaseTable* GetCaseTable() const { return case_table_.get(); }

  // A new, empty case table over the variables of the tiers or, without any, the connected ones.
  CCaseTable& BuildCaseTable(const CTierList* tiers = nullptr);

  // Builds the case table and codes the data source's range of rows into it.
  bool LoadVariablesFromObservations(LoadColumns auto_load, const CTierList* tiers,
                                     const CObservationTable& table);
  CRowRange GetRecordRange(const CObservationTable& table) const;

  // From the case table. Without one they give 0 or nothing.
  double GetSampleSize() const;
  std::optional<CEstimate> EstimateProbability(const CProbabilityKey& key) const;
  std::optional<CConditionalEstimate> EstimateConditional(const CProbabilityQuery& query) const;
  std::optional<CJointFrequency> JointFrequency(const CStateConfiguration& configuration) const;
  void DumpCaseTable(int level) const;

  // Reports (model_reports.cpp)

  static std::string FormatProbabilityVector(const CDoubleVector& values);  // "(0.250000,*)"
  void DumpLocalTables(int level) const;
  void ReportMissingProbabilities(int level) const;

  // Distinct complete records per 100 configurations of the network. Nothing without a case table.
  std::optional<int> CompleteRecordRatio() const;

  // How much of the tables is filled. Nothing when they have no entries.
  std::optional<CCoverage> ProbabilityCoverage() const;

  // Everything from here on is defined in bayesnet/inference.

  // Queries (model_queries.cpp). Each replaces the model's evidence by its own and leaves none.

  std::optional<double> ComputeJoint(const CStateConfiguration& configuration);
  std::optional<CPotential> ComputeJointPotential(const CStateConfiguration& evidence,
                                                  const CVariableList& variables);
  std::optional<CDoubleVector> ComputeConditional(const CProbabilityQuery& query,
                                                  StoreResult store = StoreResult::kNo);
  std::optional<double> ComputeConditionalForKey(const CProbabilityKey& key,
                                                 StoreResult store = StoreResult::kNo);
  void DumpJointTable(int level);

  // Hard evidence: each variable is cut off from its parents, and keeps as its table the marginal
  // that the tables give now (an explicit one stays; one observed already keeps its own). Such
  // evidence outlasts the queries, until the observation ends. The evidence on the other
  // variables stays as it was.
  void ObserveStates(const CStateList& states);
  void ReplaceObservations(const CStateList& states);

  // Simulating and checking records (model_records.cpp)

  // Draws each column on its own from its variable's marginal, as the tables give it now; the arcs
  // play no part.
  void SimulateObservations(CCaseTable& table, int record_count);

  // Logs how well each row's other cells predict the target. False unless that is a column of the
  // case table.
  bool CompareOnObservations(const CVariable* target, const CObservationTable& table,
                             CRowRange rows = {});

  // Copying (model_copy.cpp). Tiers and observations are not copied.

  void CopyFrom(const CBayesNetModel& other);  // Resets the model, then takes the three steps.
  void CopyVariables(const CBayesNetModel& other);
  void CopyArcs(const CBayesNetModel& other);
  void CopyCaseData(const CBayesNetModel& other);  // Also estimates the tables anew from it.

  // Functional variables (factorization.cpp). These fail for any other variable.

  // From the tables for the single parents. The givens must hold one state of each parent.
  std::optional<double> ComputeFactorization(const CProbabilityKey& key) const;
  std::optional<CDoubleVector> ComputeFactorizationDistribution(
      const CProbabilityQuery& query) const;

  // To the connected variables of the same names. After false, what was copied so far stays.
  bool CopyFunctionalTables(CVariable& variable, CBayesNetModel& destination) const;

  // Learning parameters (learning/parameters.cpp)

  void SetUniformParameters(Fill fill = Fill::kMissing);
  void SetRandomParameters(Fill fill = Fill::kMissing);
  void InitParameters(Fill fill = Fill::kMissing);  // One of these, by the engine's settings.
  void SetParametersFromCounts(Origin origin, Fill fill = Fill::kMissing);

  // Drops the derived probabilities, estimates the missing ones from the observations, and gives
  // starting values to the rest. False, and the tables as they were, when the observations have
  // columns but no rows. While a variable is hard-observed, these three and RunEMWithRestarts log
  // it and give false at once, changing nothing: learning would see the variable cut off from its
  // parents, and its observed state in place of the records.
  bool Learn(CLearnOptions options = {}, const CTierList* tiers = nullptr);
  bool LearnUsingTiers(CLearnOptions options, UseTiers use_tiers);

  // A file that cannot be read is logged, and learning goes on without it.
  bool LoadObservationsAndLearn(CDataSource source, CLearnOptions options = {},
                                UseTiers use_tiers = UseTiers::kNo);

  // Reads a file of the data folder into the table, with a column for each variable.
  bool LoadDataFile(std::string_view file_name, CObservationTable& table) const;

  // The key's probability with each of the states given as well, averaged by their probabilities.
  std::optional<double> ExpectedValue(const CProbabilityKey& key, const CStateList& states) const;

  // EM (learning/em.cpp, learning/em_sketch.cpp)

  // One run from the present parameters. Nothing without an expected table, or when inference or
  // the score of an iteration fails. A fall in the likelihood of the observed values ends the run
  // with a retry.
  std::optional<CEMResult> RunEM(std::vector<CEMCase> cases, const CVariableList& hidden);

  // Keeps the run that leaves the observed values most likely: the first starts from the present
  // parameters, the others from random ones. A run that keeps falling is given up, as a failure. If
  // any record is incomplete, estimates replace the explicit probabilities too. The tables and the
  // expected table stay as they were when no run leaves the observed values as likely as they do,
  // and when every run failed, which gives false. Refused while a variable is hard-observed, as
  // Learn is.
  bool RunEMWithRestarts(int restart_count);

  // Both only log their iterations, and give a log likelihood of 0. The second simulates records.
  static double RunEMSketch(const CCaseTable& table);
  double RunEMSketchForVariable(CVariable& variable);

  // Scores over the case table (learning/likelihoods.cpp). Likelihoods are natural logarithms, and
  // nothing without a case table or a probability that they need. Information is in bits.

  std::optional<double> JointLogLikelihood();
  std::optional<double> ConditionalLogLikelihood(CVariable& variable) const;  // 0 without arcs.
  std::optional<double> DirichletScore(CVariable& variable) const;

  double NegativeEntropy(const CVariableFamily& family) const;
  double NegativeConditionalEntropy(const CVariableFamily& family) const;
  double FamilyMutualInformation(const CVariableFamily& family) const;
  double PairMutualInformation(CVariable* x, CVariable* y) const;  // 0 for a null one.
  double MutualInformation(CVariable& variable) const;             // With its parents.

  // Makes the targets the fixed first tier, and each other variable a tier of its own, those that
  // tell most about the targets first (learning/tier_order.cpp).
  void OrderTiersByMutualInformation(CVariableList variables, CVariableList targets,
                                     CTierList& tiers) const;

  // Scores over a test table (learning/test_set.cpp)

  // The share of the rows in which the other cells predict the target's. Nothing for a target
  // without arcs or a table without rows. Each prediction is logged and added to the results.
  std::optional<double> TestSetScore(CVariable& target, const CObservationTable& test_table,
                                     CTestStatistics* results = nullptr);

  // Without a target, the mean over the connected variables.
  std::optional<double> TestSetScoreAll(CVariable* target, const CObservationTable& test_table,
                                        CTestStatistics* results = nullptr);

 private:
  void AddVariablesForColumns(const CObservationTable& table);
  bool MayReuseMarginals() const;
  void StoreCurrentMarginal(CVariable& variable, bool may_reuse);

  CModelInfo info_;
  std::vector<std::unique_ptr<CVariable>> variables_;
  COrderedMap<CVariable*> by_name_;
  CVariableList connected_;
  CVariableList unconnected_;
  int next_index_ = 0;
  CObservationTable observations_;
  std::unique_ptr<CCaseTable> case_table_;
  CDataSource data_source_;
  CTierList tiers_;
  CRandomGenerator random_;
  bool is_modified_ = false;
  unsigned graph_version_ = 0;
  unsigned tables_version_ = 0;
};
