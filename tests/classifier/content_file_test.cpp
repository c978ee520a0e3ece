#include "platform/whole_file.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

using namespace std::string_literals;

namespace {

constexpr std::string_view kContentFile = "ContentFiltering.ed1";

// 123456789.0 and an empty text.
const std::string kFiller = "\0\0\0\x54\x34\x6F\x9D\x41\0"s;

// clang-format off
std::string Record(const std::string& name, const std::string& parent, const std::string& words,
                   const std::string& pages = "\x0C\0\0\0" "\x1E\0\0\0"s) {
  return "\x28\0\0\0" "\xCD\xCC\xCC\xCC\xCC\xCC\xEC\x3F"s + parent +  // MaxVars 40, superbad 0.9
         "\3\0\0\0"   "\x66\x66\x66\x66\x66\x66\xE6\x3F" "\0"         // MinVars 3, bad 0.7
         "\1\0\0\0"   "\x33\x33\x33\x33\x33\x33\xD3\x3F" "\0"         // chi-square, good 0.3
         "\2\0\0\0"   "\0\0\0\0\0\0\x08\xC0"             "\0"s +      // primed, ratio -3
         "\2\0\0\0"s + kFiller + "\x0B\0\0\0"s + kFiller +            // flags 2, reserved 11
         "\x7B\0\0\0"s + kFiller + "\x7B\0\0\0"s + kFiller +
         name + pages + words;                                        // 12 good, 30 bad pages
}

const std::string kTwoWords = "\2\0\0\0"
                              "\6casino" "\0\0\0\0" "\5\0\0\0"
                              "\4free"   "\3\0\0\0" "\0\0\0\0"s;
// clang-format on

const std::string kRoot = "\2\0\0\0"s + "\1A" + Record("\1A", "\0"s, kTwoWords);
const std::string kContent = kRoot + "\3A-B" + Record("\3A-B", "\1A", kTwoWords);

struct CDataFolder : CTempFolder {
  CDataFolder() { classifier.SetDataFolder(Path()); }

  bool Load(std::string_view bytes) {
    Write(kContentFile, bytes);
    return classifier.LoadModels();
  }

  CContentClassifier classifier;
};

}  // namespace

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
    CHECK(classifier.CategoryNames() == CStringList(length < kRoot.size() ? 0 : 1, "A"));
  }
}

TEST_CASE_FIXTURE(CDataFolder, "A file that claims more than it holds fails, and links nothing") {
  const std::string huge = "\xFF\xFF\xFF\x7F";
  for (const std::string& words :
       {huge, "\xFF\xFF\xFF\xFF"s, "\1\0\0\0\xFF\xFF\xFF"s + huge + "12345"}) {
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
      const CFileFault fault(step);
      CHECK(save() == (step > 8));
    }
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
    model.SetDataFolder(MakeFolder("data"));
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
  CHECK(classifier.CategoryNames() == CStringList{"-x", "A-B-C", "ab", "a_b", "b"});
  CHECK(classifier.FindCategory("A-B-C")->ParentName() == "A-B");
  CHECK(classifier.FindCategory("-x")->ParentName().empty());

  Write("b.ed2", record.substr(1));
  CHECK_FALSE(classifier.LoadModelFiles());
  CHECK(classifier.CategoryNames() == CStringList{"-x", "A-B-C", "ab", "a_b"});
}
