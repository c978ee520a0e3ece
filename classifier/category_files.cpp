/*
 * Writes a category's model to a binary file, reads it back, and exports its words as a CSV table.
 * A record holds a header, the name, the page counts and the significant words with theirs;
 * StoreModelRecord and LoadModelRecord must agree on that order. Loading rejects negative counts
 * with CArchiveError, but lowers those above the page counts and lets ReadModelFile log one
 * warning for the file.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "classifier/archive.h"
#include "classifier/category_model.h"
#include "platform/code_page.h"
#include "util/lists.h"
#include "util/logger.h"
#include "util/text_file.h"

namespace {

// A model record opens with eight of these. What no parameter uses holds the filler.
struct CHeaderEntry {
  int32_t whole = 123;
  double real = 123456789.0;
  // Only a view: after reading it points into the archive's bytes, so a header must not outlive
  // its reader.
  std::string_view text{};
};

using CHeader = std::array<CHeaderEntry, 8>;

// An empty word and its two counts.
constexpr size_t kLeastWordSize = 1 + 4 + 4;

// Places each parameter by its position in the header, which ToParameters must mirror. Members and
// entries left out here, such as the last two entries, get the filler.
CHeader ToHeader(const CCategoryParameters& p, std::string_view parent_name) {
  return {{{p.max_vars, p.superbad_threshold, parent_name},
           {p.min_vars, p.bad_threshold},
           {static_cast<int32_t>(p.testing_algorithm), p.good_threshold},
           {static_cast<int32_t>(p.training_algorithm), p.double_count_ratio},
           {p.flags},
           {p.reserved}}};
}

CCategoryParameters ToParameters(const CHeader& header) {
  return {.max_vars = header[0].whole,
          .min_vars = header[1].whole,
          .superbad_threshold = header[0].real,
          .bad_threshold = header[1].real,
          .good_threshold = header[2].real,
          .double_count_ratio = header[3].real,
          .testing_algorithm = TestingAlgorithm{header[2].whole},
          .training_algorithm = TrainingAlgorithm{header[3].whole},
          .flags = header[4].whole,
          .reserved = header[5].whole};
}

void WriteHeader(CArchiveWriter& archive, const CHeader& header) {
  for (const CHeaderEntry& entry : header) {
    archive.WriteInt(entry.whole);
    archive.WriteDouble(entry.real);
    archive.WriteString(entry.text);
  }
}

CHeader ReadHeader(CArchiveReader& archive) {
  CHeader header;
  for (CHeaderEntry& entry : header) {
    // Braces evaluate from left to right, which keeps the reads in file order; the arguments of a
    // plain call would not. ReadCounts relies on this too.
    entry = {archive.ReadInt(), archive.ReadDouble(), archive.ReadString()};
  }
  return header;
}

void WriteCounts(CArchiveWriter& archive, CPerClass<int> counts) {
  archive.WriteInt(counts.good);
  archive.WriteInt(counts.bad);
}

CPerClass<int> ReadCounts(CArchiveReader& archive) {
  const CPerClass<int> counts{archive.ReadInt(), archive.ReadInt()};
  if (counts.good < 0 || counts.bad < 0) throw CArchiveError("A count is negative");
  return counts;
}

// True when a count had to be lowered.
bool LowerTo(CPerClass<int>& pages, CPerClass<int> most) {
  const CPerClass<int> lowered{std::min(pages.good, most.good), std::min(pages.bad, most.bad)};
  // The exchange stores the lowered counts and returns the old ones for the comparison. With at
  // most {100, 100}, {120, 5} becomes {100, 5} and the result is true.
  return std::exchange(pages, lowered) != lowered;
}

}  // namespace

std::vector<const CWordCounts*> CCategoryModel::SignificantWords() const {
  std::vector<const CWordCounts*> words;
  for (const CWordCounts& word : counts_.words) {
    // The pointers lead into counts_.words and hold only while that list is unchanged.
    if (word.IsSignificant()) words.push_back(&word);
  }
  return words;
}

void CCategoryModel::StoreModelRecord(CArchiveWriter& archive) const {
  WriteHeader(archive, ToHeader(parameters_, parent_name_));
  archive.WriteString(name_);
  WriteCounts(archive, counts_.documents);

  // Collected first because the number of words is written ahead of them.
  const std::vector<const CWordCounts*> words = SignificantWords();
  archive.WriteCount(words.size());
  for (const CWordCounts* word : words) {
    archive.WriteString(word->word);
    WriteCounts(archive, word->pages);
  }
}

void LogLoweredCounts(const std::string& path) {
  GetLogger().Printf(0, "WARNING: Word counts above their numbers of pages were lowered in %s",
                     path.c_str());
}

// Adds to the words already present, so the caller has to reset the counts first, as ReadModelFile
// does. Returns how many words had a count lowered.
int CCategoryModel::LoadModelRecord(CArchiveReader& archive) {
  const CHeader header = ReadHeader(archive);
  parameters_ = ToParameters(header);
  parent_name_ = header[0].text;
  enabled_ = (parameters_.flags & CCategoryParameters::kEnabledFlag) != 0;
  // Read only to move past it; name_ stays as it is.
  archive.ReadString();  // The name.
  counts_.documents = ReadCounts(archive);

  // A word takes at least 9 bytes, so 900 remaining bytes allow a count of 100 at most. This
  // bounds the Reserve below, whatever number the file holds.
  const size_t word_count = archive.ReadCount(kLeastWordSize);
  counts_.words.Reserve(word_count);
  int lowered = 0;
  for (size_t i = 0; i < word_count; ++i) {
    const std::string_view word = archive.ReadString();
    CPerClass<int> pages = ReadCounts(archive);
    // Comes before the significance test, so that the test sees the counts that will be stored.
    if (LowerTo(pages, counts_.documents)) ++lowered;
    // Insignificant words are dropped. If a word occurs twice, its later counts replace the
    // earlier ones.
    if (CWordCounts::IsSignificant(pages)) FindOrAddWord(word).pages = pages;
  }
  return lowered;
}

bool CCategoryModel::WriteModelFile(const std::string& path) const {
  CArchiveWriter archive;
  StoreModelRecord(archive);
  return archive.Save(path);
}

bool CCategoryModel::ReadModelFile(const std::string& path) {
  // Done before the file is opened, so the earlier counts are reset even when this returns false.
  ResetCounts();
  auto archive = CArchiveReader::Open(path);
  if (!archive) return false;
  const int lowered = LoadModelRecord(*archive);
  archive->ExpectEnd();
  if (lowered > 0) LogLoweredCounts(path);
  return true;
}

bool CCategoryModel::ExportWordCsv(const std::string& path) const {
  const std::vector<const CWordCounts*> words = SignificantWords();
  CStringIntList order;
  // The lower-case key serves only for sorting; the index leads back to the word as it is spelled.
  for (int i = 0; i < std::ssize(words); ++i) order.push_back({ToLower(words[i]->word), i});
  order.SortByKey();

  const auto [good_pages, bad_pages] = counts_.documents;
  std::string table = FormatText("name,good(%d),bad(%d)\n", good_pages, bad_pages);
  for (const auto& [key, i] : order) {
    table += words[i]->word + FormatText(",%d,%d\n", words[i]->pages.good, words[i]->pages.bad);
  }
  return WriteTextFile(path, table);
}

// The word table is only for people to read. The model file has been replaced by now, and the
// content file must follow it, so a table that is open elsewhere must not stop the save.
bool CCategoryModel::SaveModel(WordTable word_table, const std::string& suffix) const {
  // A model without words writes nothing and returns false, so an existing file stays. The table
  // is tried only once the model file is written.
  if (HasNoWords() || !WriteModelFile(ModelFilePath(DataFolder(), name_, suffix))) return false;
  if (word_table == WordTable::kWrite) {
    const std::string table_path = WordCsvPath(DataFolder(), name_, suffix);
    if (!ExportWordCsv(table_path)) {
      GetLogger().Printf(0, "WARNING: Cannot write the word table %s", table_path.c_str());
    }
  }
  return true;
}
