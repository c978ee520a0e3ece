/*
 * Checks how a classifier loads and saves its content file, model files and word tables, byte for
 * byte and under damage. Record puts together one category's bytes by hand, and the tests cut,
 * extend or alter them. For drawn files, CDrawnContentFile notes where its counts and lengths
 * stand, Changed alters one of them, and CPlainReader works out separately what the file still
 * holds. Both sides go through Describe, so that plain texts are compared. Other tests make a
 * chosen step of saving fail and look at what is left on disk.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <span>

#include "platform/whole_file.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"

using namespace std::string_literals;

namespace {

constexpr std::string_view kContentFile = "ContentFiltering.ed1";

// 123456789.0 and an empty text.
const std::string kFiller = "\0\0\0\x54\x34\x6F\x9D\x41\0"s;

// clang-format off
std::string Record(const std::string& name, const std::string& parent, const std::string& words,
                   const std::string& pages = "\x0C\0\0\0" "\x1E\0\0\0"s) {
  // Eight entries of a 4-byte integer, an 8-byte double and a text, all little-endian, then the
  // name, the two page counts and the words. The texts passed in bring their own length byte, such
  // as \1A for A. The s suffix on joined literals makes a std::string that keeps its zero bytes; a
  // plain literal would end at the first one.
  return "\x28\0\0\0" "\xCD\xCC\xCC\xCC\xCC\xCC\xEC\x3F"s + parent +  // MaxVars 40, superbad 0.9
         "\3\0\0\0"   "\x66\x66\x66\x66\x66\x66\xE6\x3F" "\0"         // MinVars 3, bad 0.7
         "\1\0\0\0"   "\x33\x33\x33\x33\x33\x33\xD3\x3F" "\0"         // chi-square, good 0.3
         "\2\0\0\0"   "\0\0\0\0\0\0\x08\xC0"             "\0"s +      // primed, ratio -3
         "\2\0\0\0"s + kFiller + "\x0B\0\0\0"s + kFiller +            // flags 2, reserved 11
         "\x7B\0\0\0"s + kFiller + "\x7B\0\0\0"s + kFiller +
         name + pages + words;                                        // 12 good, 30 bad pages
}

// The word casino has 0 good and 5 bad pages, free has 3 good and 0 bad. Weighed as good plus
// twice bad that is 10 and 3, both above the limit of 2, so both words survive loading and saving.
const std::string kTwoWords = "\2\0\0\0"
                              "\6casino" "\0\0\0\0" "\5\0\0\0"
                              "\4free"   "\3\0\0\0" "\0\0\0\0"s;
// clang-format on

const std::string kRoot = "\2\0\0\0"s + "\1A" + Record("\1A", "\0"s, kTwoWords);
// kRoot claims two categories and holds one, so it becomes a whole file only with the second that
// is added here. Each name stands twice, before the record and within it.
const std::string kContent = kRoot + "\3A-B" + Record("\3A-B", "\1A", kTwoWords);

struct CDataFolder : CTempFolder {
  CDataFolder() { classifier.SetDataFolder(Path()); }

  bool Load(std::string_view bytes) {
    Write(kContentFile, bytes);
    return classifier.LoadModels();
  }

  CContentClassifier classifier;
};

// A content file of drawn categories, which knows where each of its counts and lengths stands.
class CDrawnContentFile {
 public:
  // A count is 4 bytes wide, a length 1, or 2 after its FF.
  struct Field {
    size_t offset;
    size_t width;
  };

  explicit CDrawnContentFile(CMersenneTwister& random) : random_(random) {
    const int categories = random_.RandomInt(1, 4);
    Count(categories);
    for (int i = 0; i < categories; ++i) Category(FormatText("C%d", i));
  }

  const std::string& Bytes() const { return archive_.Bytes(); }
  const std::vector<Field>& Fields() const { return fields_; }

 private:
  void Count(int value) {
    fields_.push_back({archive_.Bytes().size(), 4});
    archive_.WriteInt(value);
  }

  void Text(const std::string& text) {
    // The position is noted before the text is written. For a long text it lies past the FF mark:
    // 300 is written as FF 2C 01, and the field is the last two bytes, so a change keeps the mark.
    if (text.size() < 0xFF) fields_.push_back({archive_.Bytes().size(), 1});
    if (text.size() >= 0xFF) fields_.push_back({archive_.Bytes().size() + 1, 2});
    archive_.WriteString(text);
  }

  void Category(const std::string& name) {
    Text(name);
    for (int entry = 0; entry < 8; ++entry) {
      archive_.WriteInt(random_.RandomInt(0, 60));
      archive_.WriteDouble(random_.NextReal());
      Text(entry == 0 && random_.RandomInt(0, 1) ? "C0" : "");
    }
    Text(name);
    const CPerClass<int> documents{random_.RandomInt(0, 9), random_.RandomInt(0, 9)};
    Count(documents.good);
    Count(documents.bad);
    const int words = random_.RandomInt(0, 5);
    Count(words);
    for (int i = 0; i < words; ++i) {
      // About one word in ten takes the longer length form. The others have at most three equal
      // letters out of a to c, so repeated words and the empty word can turn up.
      const int length = random_.RandomInt(0, 9) == 0 ? 300 : random_.RandomInt(0, 3);
      Text(std::string(length, static_cast<char>('a' + random_.RandomInt(0, 2))));
      Count(random_.RandomInt(0, documents.good + 1));
      Count(random_.RandomInt(0, documents.bad + 1));
    }
  }

  CMersenneTwister& random_;
  CArchiveWriter archive_;
  std::vector<Field> fields_;
};

// Changes the field to another value of the same width: a little up or down, or anything.
std::string Changed(std::string bytes, CDrawnContentFile::Field field, CMersenneTwister& random) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + field.offset, field.width);
  const auto down = static_cast<uint32_t>(random.Next32() % (uint64_t{value} + 1));
  // A count of 0 less 1 becomes FFFFFFFF, which reads as -1. For a length of 0 the mask below
  // leaves FF, the mark of a longer length, so what follows is read as part of it.
  const uint32_t kChanges[] = {value - 1, value + 1, value - down, random.Next32()};
  uint32_t changed = kChanges[random.RandomInt(0, 3)];
  if (field.width < 4) changed &= (1u << (8 * field.width)) - 1;
  // The drawn value may equal the old one, as when down is 0; flipping the lowest bit makes it
  // differ and still fit.
  if (changed == value) changed ^= 1;
  std::memcpy(bytes.data() + field.offset, &changed, field.width);
  return bytes;
}

// What a category holds, in one text, as the classifier has loaded it or as the bytes say.
std::string Describe(const std::string& name, const std::string& parent, std::span<const int> ints,
                     std::span<const double> reals, CPerClass<int> documents,
                     const std::map<std::string, CPerClass<int>>& words) {
  std::string text = name + " < " + parent + " |";
  for (const int whole : ints) text += FormatText(" %d", whole);
  for (const double real : reals) {
    text += FormatText(" %llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(real)));
  }
  text += FormatText(" | %d %d |", documents.good, documents.bad);
  for (const auto& [word, pages] : words) {
    text += FormatText(" %s:%d:%d", word.c_str(), pages.good, pages.bad);
  }
  return text;
}

std::string Describe(const CCategoryModel& category) {
  const CCategoryParameters& p = category.Parameters();
  const int ints[] = {p.max_vars,
                      p.min_vars,
                      static_cast<int>(p.testing_algorithm),
                      static_cast<int>(p.training_algorithm),
                      p.flags,
                      p.reserved};
  const double reals[] = {p.superbad_threshold, p.bad_threshold, p.good_threshold,
                          p.double_count_ratio};
  std::map<std::string, CPerClass<int>> words;
  for (const CWordCounts& word : category.Words()) words[word.word] = word.pages;
  return Describe(
      category.Name(), category.ParentName(), ints, reals,
      {category.DocumentCount(PageClass::kGood), category.DocumentCount(PageClass::kBad)}, words);
}

// Reads a content file by its format, plainly: the categories whose records it holds whole, and
// whether it is damaged.
class CPlainReader {
 public:
  explicit CPlainReader(std::string_view bytes) : bytes_(bytes) {
    try {
      // A category is added only when Category has returned, so one that is cut short leaves
      // nothing, while those before it stay. Bytes left over at the end are damage too, but take
      // nothing back.
      for (int32_t left = Counted(); left > 0; --left) categories_.push_back(Category());
      is_damaged_ = at_ != bytes_.size();
    } catch (const Damage&) {
      is_damaged_ = true;
    }
  }

  bool IsDamaged() const { return is_damaged_; }
  const CStringList& Categories() const { return categories_; }

 private:
  struct Damage {};

  template <typename Number>
  Number Read() {
    if (bytes_.size() - at_ < sizeof(Number)) throw Damage();
    Number number{};
    std::memcpy(&number, bytes_.data() + at_, sizeof number);
    at_ += sizeof number;
    return number;
  }

  int32_t Counted() {
    const auto count = Read<int32_t>();
    if (count < 0) throw Damage();
    return count;
  }

  std::string Text() {
    // One byte holds lengths up to 254. FF leads to two more bytes, and FFFF in those to four
    // more. FFFE in the two bytes is refused, so a text of 65534 needs the longest form.
    size_t length = Read<uint8_t>();
    if (length == 0xFF) length = Read<uint16_t>();
    if (length == 0xFFFE) throw Damage();
    if (length == 0xFFFF) length = Read<uint32_t>();
    if (bytes_.size() - at_ < length) throw Damage();
    at_ += length;
    return std::string(bytes_.substr(at_ - length, length));
  }

  std::string Category() {
    const std::string name = Text();
    int ints[8];
    double reals[8];
    std::string parent;
    for (int entry = 0; entry < 8; ++entry) {
      ints[entry] = Read<int32_t>();
      reals[entry] = Read<double>();
      const std::string text = Text();
      if (entry == 0) parent = text;
    }
    Text();
    // Braces evaluate their parts from left to right, so good is read before bad. Parentheses
    // would leave the order open.
    const CPerClass<int> documents{Counted(), Counted()};
    std::map<std::string, CPerClass<int>> words;
    for (int32_t left = Counted(); left > 0; --left) {
      const std::string word = Text();
      // Counts are lowered before they are weighed. In a category of 2 good pages, a word with 3
      // good and 0 bad becomes 2 and 0, weighs 2 and is dropped. A later entry of the same word
      // replaces the earlier, but only if it is itself significant. The weight is taken in 64
      // bits, as twice a large count overflows 32.
      const CPerClass<int> pages{std::min(Counted(), documents.good),
                                 std::min(Counted(), documents.bad)};
      if (pages.good + 2 * int64_t{pages.bad} > 2) words[word] = pages;
    }
    const int kept_ints[] = {ints[0], ints[1], ints[2], ints[3], ints[4], ints[5]};
    const double kept_reals[] = {reals[0], reals[1], reals[2], reals[3]};
    return Describe(name, parent, kept_ints, kept_reals, documents, words);
  }

  std::string_view bytes_;
  size_t at_ = 0;
  CStringList categories_;
  bool is_damaged_ = false;
};

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) hex += FormatText("%02X", static_cast<unsigned char>(byte));
  return hex;
}

CStringList Sorted(CStringList texts) {
  std::ranges::sort(texts);
  return texts;
}

}  // namespace

TEST_CASE_FIXTURE(CDataFolder,
                  "A file with a count or length changed loads all it holds, or fails") {
  int loads = 0;
  int refusals = 0;
  ForEachSeed("CONTENT_FILE_SEED", 600, [&](uint32_t seed) {
    CMersenneTwister random(seed);
    const CDrawnContentFile drawn(random);
    const auto field = drawn.Fields()[random.RandomInt(0, std::ssize(drawn.Fields()) - 1)];
    const std::string bytes = Changed(drawn.Bytes(), field, random);
    CAPTURE(field.offset);
    CAPTURE(Hex(bytes));
    const CPlainReader plain(bytes);
    CHECK(Load(bytes) == !plain.IsDamaged());
    CStringList loaded;
    for (const auto& category : classifier.Categories()) loaded.push_back(Describe(*category));
    // Compared for damaged files too, as the whole categories before the damage must have been
    // kept. Both lists are sorted, so the order of loading does not matter.
    CHECK(Sorted(loaded) == Sorted(plain.Categories()));
    ++(plain.IsDamaged() ? refusals : loads);
  });
  // Both ways are well drawn, unless one seed is replayed.
  CHECK((loads + refusals == 1 || (loads > 60 && refusals > 60)));
}

TEST_CASE_FIXTURE(CDataFolder, "A content file is read and written byte for byte") {
  REQUIRE(Load(kContent));
  CCategoryModel& root = *classifier.FindCategory("A");
  CHECK(root.Parameters() == CCategoryParameters{40, 3, 0.9, 0.7, 0.3, -3,
                                                 TestingAlgorithm::kChiSquare,
                                                 TrainingAlgorithm::kPrimedOnErrors, 2, 11});
  CHECK_FALSE(root.IsEnabled());
  CHECK(root.DocumentCount(PageClass::kGood) == 12);
  CHECK(root.FindWord("casino")->pages == CPerClass<int>{0, 5});
  CHECK(root.SubCategories().front()->Name() == "A-B");

  // With 2 good and 0 bad pages this word weighs 2, so the saved file has to come out without it.
  root.FindOrAddWord("insignificant").pages = {2, 0};
  Write(kContentFile, "");
  CHECK(classifier.SaveAllModels());
  CHECK(Read(kContentFile) == kContent);
  CHECK(root.SaveModel(WordTable::kLeave, "~"));
  CHECK(Read("A.ed2~") == Record("\1A", "\0"s, kTwoWords));
}

TEST_CASE_FIXTURE(CDataFolder, "Only significant words are loaded, the later of two") {
  const std::string words =
      "\4\0\0\0"
      "\1x\3\0\0\0\0\0\0\0"
      "\1x\1\0\0\0\1\0\0\0"
      "\1x\2\0\0\0\0\0\0\0"
      "\1y\0\0\0\0\1\0\0\0"s;
  // The word x weighs 3, 3 and 2 in turn. The second entry replaces the first and the third is
  // skipped, so 1 and 1 remain; y weighs 2 and is left out. The name inside the record, other, is
  // not used.
  REQUIRE(Load("\1\0\0\0\1A"s + Record("\5other", "\0"s, words)));
  CHECK(classifier.FindCategory("A")->Words().size() == 1);
  CHECK(classifier.FindCategory("A")->FindWord("x")->pages == CPerClass<int>{1, 1});
}

TEST_CASE_FIXTURE(CDataFolder, "A count below 0 is damage, and one above its pages is lowered") {
  const auto counts = [](CPerClass<int> pair) {
    CArchiveWriter archive;
    archive.WriteInt(pair.good);
    archive.WriteInt(pair.bad);
    return archive.Bytes();
  };
  struct Case {
    CPerClass<int> pages;
    CPerClass<int> word;
    std::optional<CPerClass<int>> loaded;  // Nothing for damage.
  };
  const Case kCases[] = {{{12, 30}, {12, 30}, {{12, 30}}},
                         {{12, 30}, {13, 0}, {{12, 0}}},
                         {{12, 30}, {0, 600}, {{0, 30}}},
                         {{12, 30}, {1000, 600}, {{12, 30}}},
                         {{12, 30}, {-1000, 600}, {}},
                         {{12, 30}, {3, -1}, {}},
                         {{-1, 30}, {0, 3}, {}}};
  for (const auto& [pages, word, loaded] : kCases) {
    CAPTURE(word.good);
    CAPTURE(word.bad);
    const std::string record = Record("\1A", "\0"s, "\1\0\0\0\1w"s + counts(word), counts(pages));
    const bool is_lowered = loaded && *loaded != word;
    for (const bool from_content_file : {true, false}) {
      CAPTURE(from_content_file);
      const CLogCapture log(0);
      if (from_content_file) {
        CHECK(Load("\2\0\0\0\1A"s + record + "\1B" + record) == loaded.has_value());
      } else {
        Write("A.ed2", record);
        CHECK(classifier.LoadModelFiles() == loaded.has_value());
        RemoveFile(PathOf("A.ed2"));
      }
      const CCategoryModel* category = classifier.FindCategory("A");
      REQUIRE((category != nullptr) == loaded.has_value());
      if (loaded) CHECK(category->FindWord("w")->pages == *loaded);
      const std::string file = from_content_file ? std::string(kContentFile) : "A.ed2";
      CHECK(log.Lines() ==
            CStringList(is_lowered ? 1 : 0,
                        "WARNING: Word counts above their numbers of pages were lowered in " +
                            PathOf(file)));
    }
  }
}

TEST_CASE("A text's length takes one, three or seven bytes") {
  const std::pair<size_t, std::string> kCases[] = {{254, "\xFE"},
                                                   {255, "\xFF\xFF\0"s},
                                                   {65533, "\xFF\xFD\xFF"},
                                                   {65534, "\xFF\xFF\xFF\xFE\xFF\0\0"s}};
  for (const auto& [length, prefix] : kCases) {
    const std::string text(length, 'x');
    CArchiveWriter archive;
    archive.WriteString(text);
    CHECK(archive.Bytes() == prefix + text);
    CHECK(CArchiveReader(prefix + text).ReadString() == text);
  }
}

TEST_CASE_FIXTURE(CDataFolder, "A file cut at any length fails and keeps the whole categories") {
  CHECK_FALSE(classifier.LoadModels());
  for (size_t length = 0; length < kContent.size(); ++length) {
    CAPTURE(length);
    CHECK_FALSE(Load(kContent.substr(0, length)));
    // A is whole once the cut lies at or after the end of kRoot. The load fails even when the cut
    // is exactly there, because the file claims two categories.
    CHECK(classifier.CategoryNames() == CStringList(length < kRoot.size() ? 0 : 1, "A"));
  }
}

TEST_CASE_FIXTURE(CDataFolder, "A file that holds more than it claims fails, and links nothing") {
  CHECK_FALSE(Load("\1" + kContent.substr(1)));
  CHECK(classifier.CategoryNames() == CStringList{"A"});
  CHECK_FALSE(Load(kContent + '\0'));
  CHECK(classifier.CategoryNames() == CStringList{"A", "A-B"});
  CHECK(classifier.FindCategory("A")->SubCategories().empty());

  // Unlike a content file, a model file with a surplus byte keeps no category.
  Write("A.ed2", Record("\1A", "\0"s, kTwoWords) + '\0');
  CHECK_FALSE(classifier.LoadModelFiles());
  CHECK(classifier.CategoryNames().empty());
}

TEST_CASE_FIXTURE(CDataFolder, "A file that claims more than it holds fails, and links nothing") {
  const std::string huge = "\xFF\xFF\xFF\x7F";
  for (const std::string& words :
       {huge, "\xFF\xFF\xFF\xFF"s, "\1\0\0\0\xFF\xFF\xFF"s + huge + "12345"}) {
    // The three texts claim 2147483647 words, -1 words, and one word whose length takes the
    // seven-byte form and claims 2147483647 letters where 5 follow. B is lost each time and A,
    // read before it, stays.
    CHECK_FALSE(Load(kRoot + "\1B" + Record("\1B", "\0"s, words)));
    CHECK(classifier.CategoryNames() == CStringList{"A"});
  }
  CHECK_FALSE(Load(huge + kContent.substr(4)));
  CHECK(classifier.CategoryNames() == CStringList{"A", "A-B"});
  CHECK(classifier.FindCategory("A")->SubCategories().empty());
}

TEST_CASE_FIXTURE(CDataFolder, "A save that fails at any step says so and leaves whole files") {
  REQUIRE(Load(kContent));
  const CCategoryModel& root = *classifier.FindCategory("A");
  const auto save = [&] {
    try {
      return classifier.SaveAllModels() && root.SaveModel(WordTable::kWrite);
    } catch (const CFileError&) {
      return false;
    }
  };
  const CStringMap kSaved{{std::string(kContentFile), kContent},
                          {"A.ed2", Record("\1A", "\0"s, kTwoWords)},
                          {"A.csv", "name,good(12),bad(30)\r\ncasino,0,5\r\nfree,3,0\r\n"}};

  // Each of the three files takes four steps. The word table is the last, and does not count.
  for (int step = 1; step <= 13; ++step) {
    CAPTURE(step);
    for (const auto& [name, bytes] : kSaved) Write(name, "old");
    {
      // The fault lasts only for this block, so the reads and writes of the test itself do not
      // meet it.
      const CFileFault fault(step);
      CHECK(save() == (step > 8));
    }
    // Step 6 gives 5 / 4 = 1, so the first file is new, the other two are old, and save reports
    // failure. Step 9 gives 2 and success, since only the word table is lost. Step 13 is past the
    // last step and gives 3. The countdown walks kSaved, whose order must be that of saving.
    int files_replaced = (step - 1) / 4;
    for (const auto& [name, bytes] : kSaved)
      CHECK(Read(name) == (files_replaced-- > 0 ? bytes : "old"));
    CHECK(ListFiles(Path()).size() == 3);
  }
}

TEST_CASE_FIXTURE(CDataFolder,
                  "A word table that cannot be written is logged, and the model saved") {
  REQUIRE(Load(kContent));
  MakeFolder("A.csv");
  const CLogCapture log(0);
  CHECK(classifier.FindCategory("A")->SaveModel(WordTable::kWrite));
  CHECK(Read("A.ed2") == Record("\1A", "\0"s, kTwoWords));
  CHECK(log.Lines() == CStringList{"WARNING: Cannot write the word table " + PathOf("A.csv")});
}

TEST_CASE_FIXTURE(CDataFolder, "A model without words, or with an unsafe name, is not saved") {
  for (const std::string name : {"..\\outside", "nul", "empty"}) {
    CCategoryModel model(name);
    // The data folder lies one level down, so a file written to ..\outside would land in the outer
    // folder and be seen below.
    model.SetDataFolder(MakeFolder("data"));
    // The two bad names get a word, so that the name is the only reason left to refuse them.
    if (name != "empty") model.FindOrAddWord("word");
    CHECK_FALSE(model.SaveModel(WordTable::kWrite));
  }
  CHECK(ListFiles(Path()).empty());
  CHECK(ListFiles(PathOf("data")).empty());
}

TEST_CASE_FIXTURE(CDataFolder, "Model files take their names and parents from their file names") {
  const std::string record = Record("\6stored", "\6parent", kTwoWords);
  for (const auto name : {"b.ed2", "A-B-C.ed2", "-x.ed2", "capitals.ED2", "a_b.ed2", "ab.ed2"}) {
    Write(name, record);
  }
  MakeFolder("folder.ed2");

  CHECK(classifier.LoadModelFiles());
  // The extension in capitals and the folder are passed over. The order is that of upper-case
  // letters: B comes before the underscore, so ab stands before a_b.
  CHECK(classifier.CategoryNames() == CStringList{"-x", "A-B-C", "ab", "a_b", "b"});
  // The parent is what stands before the last hyphen, whether or not such a category exists; -x
  // has nothing there, so no parent.
  CHECK(classifier.FindCategory("A-B-C")->ParentName() == "A-B");
  CHECK(classifier.FindCategory("-x")->ParentName().empty());

  // Without its first byte the record no longer parses. Category b drops out and the result is
  // false, but the other files are still loaded.
  Write("b.ed2", record.substr(1));
  CHECK_FALSE(classifier.LoadModelFiles());
  CHECK(classifier.CategoryNames() == CStringList{"-x", "A-B-C", "ab", "a_b"});
}
