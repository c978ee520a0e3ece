#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bayesnet/model/data/case_record.h"
#include "bayesnet/model/data/observation_table.h"
#include "bayesnet/model/probability_query.h"
#include "util/keyed_table.h"

// Rows of an observation table, both ends included. A negative end is open.
struct CRowRange {
  static constexpr int kOpen = -1;

  int first = kOpen;
  int last = kOpen;

  bool operator==(const CRowRange&) const = default;
};

// One element for each state of the target.
struct CConditionalEstimate {
  CDoubleVector probabilities;
  CDoubleVector counts;
};

struct CJointFrequency {
  double frequency;
  double weight;  // Of the matching records.
};

// Observations coded for a list of borrowed variables. Equal records share one row, whose weight is
// the sum of theirs. Records are read back decoded: a state that EM filled in is just that state.
class CCaseTable {
 public:
  struct Occurrence {
    int position;  // Among all the records added.
    double weight;
  };

  struct IncompleteRecord {
    CVariableList missing;
    CStateList observed;
  };

  struct TargetRecord {
    const CState* target = nullptr;  // Null when the record lacks it.
    CStateList evidence;
  };

  struct Completions {
    std::vector<CStateList> configurations;  // Of the missing variables.
    CStateList observed;
  };

  explicit CCaseTable(CVariableList columns) : columns_(std::move(columns)) {}
  CCaseTable(const CCaseTable& other) : columns_(other.columns_) { Copy(other); }
  CCaseTable& operator=(const CCaseTable&) = delete;

  // Both take all but the columns, which must stand in the same order in the two tables.
  void Copy(const CCaseTable& other);
  void CopyIfSameColumns(const CCaseTable& other);

  void Clear();  // The columns stay.

  // Columns

  const CVariableList& GetColumns() const { return columns_; }
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  CVariable* GetColumnVariable(int column) const;   // Null outside the columns.
  int FindColumn(const CVariable& variable) const;  // By name; kNotFound without one.

  // Records that differed only in this variable then share a row.
  void RemoveColumn(const CVariable& variable);

  // Adding records

  // Refuses a record of the wrong length, and one without a time in a time-keyed table.
  bool AddRecord(const CIntVector& record, double weight, std::optional<TimeValue> time = {});

  // Replaces the contents. A cell stands for the state of that name or, when it is a number, for
  // the state whose interval holds it; any other is missing. The range is clamped to the rows.
  // False when there are none.
  bool FillFromObservations(const CObservationTable& table, CRowRange range = {});

  // Rows. Outside them, reads give nothing or 0.

  int GetRecordCount() const { return static_cast<int>(records_.rows.size()); }
  bool IsEmpty() const { return records_.rows.empty(); }
  std::optional<CIntVector> GetRecord(int row) const;
  double GetWeight(int row) const { return HasRow(row) ? RowAt(row).weight : 0; }
  CDoubleVector GetWeights() const;
  double GetTotalWeight() const { return records_.total_weight; }

  int CountCompleteRecords() const;  // The rows without a missing value, linked ones included.
  bool HasMissingValueWithZeroSecondValue() const;
  void Dump(int level) const;

  // Occurrences: the records as they were added, one by one

  int GetOccurrenceCount() const { return static_cast<int>(records_.added.size()); }
  std::optional<CIntVector> GetRecordByOccurrence(int position) const;

  const std::string& GetKeyType() const { return records_.key_type; }
  bool IsTimeKeyed() const;
  TimeValue GetRecordTime(int position) const;  // 0 unless the table is time-keyed.

  // In a time-keyed table all of them; otherwise the first, with the weight of the whole row.
  std::vector<Occurrence> FindOccurrences(int row) const;

  // The linked table, in which EM keeps the expected completions of the incomplete records

  CCaseTable* GetExpectedTable() { return linked_.get(); }
  const CCaseTable* GetExpectedTable() const { return linked_.get(); }
  CCaseTable& ResetExpectedTable();
  void DeleteLinkedTable() { linked_.reset(); }

  // A record as states. Only the columns of variables with arcs count.

  CStateList GetEvidence(const CIntVector& record) const;
  TargetRecord SplitRecordAtTarget(const CIntVector& record, int target_column) const;

  // Both give nothing when no such column is missing.
  std::optional<IncompleteRecord> SplitRecord(const CIntVector& record) const;
  std::optional<Completions> GetCompletions(const CIntVector& record) const;

  // Estimates. When the linked table has records, they stand in for the incomplete ones. There is
  // no estimate for a variable that is not a column, or without a matching record.

  std::optional<CConditionalEstimate> EstimateConditional(const CProbabilityQuery& query) const;
  std::optional<CJointFrequency> JointFrequency(const CStateConfiguration& configuration) const;

 private:
  struct Row {
    std::string key;
    CIntVector record;
    double weight = 0;
    std::vector<int> positions = {};
  };

  struct AddedRecord {
    int row;
    double weight;
    TimeValue time;
  };

  struct Records {
    CKeyedTable<Row, &Row::key> rows;
    std::vector<AddedRecord> added;
    std::string key_type;
    double total_weight = 0;
  };

  bool HasRow(int row) const { return row >= 0 && row < GetRecordCount(); }
  const Row& RowAt(int row) const { return records_.rows.begin()[row]; }
  bool HasOccurrence(int position) const {
    return position >= 0 && position < GetOccurrenceCount();
  }
  bool LacksConnectedValue(const CIntVector& record) const;

  template <typename Visit>
  void ForEachCountedRow(Visit visit) const;

  CVariableList columns_;
  Records records_;
  std::unique_ptr<CCaseTable> linked_;
};

// The weight that the Dirichlet prior gives one cell of the variable's table, for a cell with this
// share of the records.
double GetDirichletPriorWeight(const CVariable& variable, double frequency);
