#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classifier/category_parameters.h"
#include "classifier/data_folder.h"
#include "classifier/interest_list.h"
#include "classifier/page_document.h"
#include "classifier/word_counts.h"
#include "util/keyed_table.h"

class CArchiveReader;
class CArchiveWriter;
class CBayesNetModel;
class CState;
class CVariable;

enum class Verbose { kNo, kYes };
enum class Refresh { kNo, kYes };
enum class WordTable { kLeave, kWrite };

// The states of a network's class variable.
using CClassStates = CPerClass<const CState*>;

// The warning, at level 0, that LoadModelRecord lowered counts in a file. Once for each file.
void LogLoweredCounts(const std::string& path);

// "<Gambling>" for the network named "Gambling". No word can have such a name.
std::string ClassVariableName(const CBayesNetModel& network);

// What one content category has learned from its good and bad pages, and how it scores a page.
class CCategoryModel : public CDataFolderObject {
 public:
  using WordMap = CKeyedTable<CWordCounts, &CWordCounts::word>;

  explicit CCategoryModel(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const CCategoryParameters& Parameters() const { return parameters_; }
  void SetParameters(const CCategoryParameters& parameters) { parameters_ = parameters; }
  void LogParameters(int level) const;

  // Only enabled categories are scored. This is the administrator's choice, and is not saved.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Hierarchy

  // Empty for a root category.
  const std::string& ParentName() const { return parent_name_; }
  void SetParentName(std::string name) { parent_name_ = std::move(name); }

  // Borrowed, in the fixed category order.
  std::span<const CCategoryModel* const> SubCategories() const { return sub_categories_; }

  // False when that would make a category its own ancestor.
  bool AddSubCategory(CCategoryModel& child);

  // Counts. A pointer to a word's record is valid until the next word is added.

  int DocumentCount(PageClass side) const { return counts_.documents[side]; }
  const WordMap& Words() const { return counts_.words; }
  bool HasNoWords() const { return counts_.words.empty(); }
  const CWordCounts* FindWord(std::string_view word) const { return counts_.words.Find(word); }
  CWordCounts& FindOrAddWord(std::string_view word) { return counts_.words.FindOrAdd(word, word); }
  void ResetCounts() { counts_ = {}; }

  // Training

  // An address counts as one document however often it is trained, and no word's count exceeds
  // the number of documents.
  void AddDocument(std::string_view url, std::span<const std::string> words, PageClass side);
  void TrainDocument(const CPageDocument& page, PageClass side) {
    AddDocument(page.Url(), page.Tokens(), side);
  }

  // For training aside while this model goes on scoring: a model with the same folder, names and
  // parameters and nothing learned; and the way to take over what that has learned.
  CCategoryModel UntrainedCopy() const;
  void TakeCountsFrom(CCategoryModel&& trained) { counts_ = std::move(trained.counts_); }

  // Scoring

  // P(bad | page). Nothing when the page has no telling words, or fewer than MinVars.
  std::optional<double> ScoreDocument(const CPageDocument& page, Verbose verbose) const;

  // ScoreDocument, verbose while one of the logger's outputs is on.
  std::optional<double> ClassifyDocument(const CPageDocument& page) const;

  // P(word | good) and P(word | bad).
  CClassProbabilities WordProbabilities(const CWordCounts& word) const;

  // With a double-count ratio r of 0 or more, a word at least r times as frequent in bad pages
  // counts double, up to their number. With a negative one, a word at least -r times as frequent
  // in good pages counts half.
  int64_t AdjustBadCount(const CWordCounts& word) const;

  // P(good) and P(bad) from the words of a page.
  static CClassProbabilities NaiveBayesScore(const CInterestingVariableList& words);
  static CClassProbabilities ChiSquareScore(const CInterestingVariableList& good_leaning,
                                            const CInterestingVariableList& bad_leaning);

  // The network form: a class variable, with a child for each word that has been scored through it.

  // Leaves the network with nothing but the class variable, good and bad equally likely.
  static void BuildNetwork(CBayesNetModel& network);

  // Both store the word's two distributions. False when the network lacks the word.
  void AddWordToNetwork(CBayesNetModel& network, const CWordCounts& word, CVariable& variable,
                        CClassStates states) const;
  bool TrainNetworkWord(CBayesNetModel& network, const CWordCounts& word) const;

  // ScoreDocument with the probabilities that the network holds; words new to it are added.
  std::optional<double> ClassifyWithNetwork(const CPageDocument& page, CBayesNetModel& network,
                                            Refresh refresh, Verbose verbose) const;

  // Files. False means that a file could not be opened or created; later errors and damaged files
  // throw CFileError. A file is replaced whole or not at all.

  void StoreModelRecord(CArchiveWriter& archive) const;

  // The model keeps its own name. A count below 0 is damage. A word's count above its side's number
  // of pages, which training never writes, is lowered to that number; gives how many words were.
  int LoadModelRecord(CArchiveReader& archive);

  bool WriteModelFile(const std::string& path) const;
  bool ReadModelFile(const std::string& path);        // Logs lowered counts, as LogLoweredCounts.
  bool ExportWordCsv(const std::string& path) const;  // False after any error.

  // Into the data folder. A model without words writes nothing and returns false. A word table that
  // cannot be written is logged, and leaves the result true.
  bool SaveModel(WordTable word_table, const std::string& suffix = {}) const;

 private:
  struct Counts {
    CPerClass<int> documents;
    CPerClass<CWordSet> trained_urls;  // Since the model was read.
    WordMap words;
  };

  // Whether this is the category or one of its sub-categories, at any depth.
  bool IsWithin(const CCategoryModel& category) const;

  // The probabilities that a page of this side holds the word, and that it lacks it.
  std::pair<double, double> WordDistribution(const CWordCounts& word, PageClass side) const;

  // The model's significant words: all of them, or those of a page in the page's order.
  std::vector<const CWordCounts*> SignificantWords() const;
  std::vector<const CWordCounts*> KnownWords(const CPageDocument& page) const;

  std::optional<double> ScoreWords(std::span<const CInterestingVariable> words,
                                   const CPageDocument& page, Verbose verbose) const;

  std::string name_;
  CCategoryParameters parameters_;
  bool enabled_ = true;
  std::string parent_name_;
  const CCategoryModel* parent_ = nullptr;
  std::vector<const CCategoryModel*> sub_categories_;
  Counts counts_;
};
