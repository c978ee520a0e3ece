#pragma once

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
  bool RemoveArc(CVariable* parent, CVariable* child, RelationTag tag = nullptr);
  void ClearArcs();

  // Moves the variable to the list that its relations call for.
  void UpdateConnection(CVariable* variable);

  bool AddUndirectedLink(CVariable* a, CVariable* b);  // False when they are linked already.
  void ClearUndirectedLinks();

  // Evidence on the connected variables (model_evidence.cpp). Of two states of one variable, the
  // first counts.

  void SetEvidence(const CStateList& states);
  void ClearEvidence();
  void ReplaceEvidence(const CStateList& states);
  void RestoreObservedVariables();  // Gives hard-observed variables their parents back.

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

  // Hard evidence: each variable is cut off from its parents, and keeps its marginal as its table.
  void ObserveStates(const CStateList& states);
  void ReplaceObservations(const CStateList& states);

  // Simulating and checking records (model_records.cpp)

  // Draws each column on its own from its variable's marginal; the arcs play no part.
  void SimulateObservations(CCaseTable& table, int record_count);

  // Logs how well each row's other cells predict the target. False unless that is a column of the
  // case table.
  bool CompareOnObservations(const CVariable* target, const CObservationTable& table,
                             CRowRange rows = {});

 private:
  void AddVariablesForColumns(const CObservationTable& table);
  void StoreMarginalIfMissing(CVariable& variable);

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
};
