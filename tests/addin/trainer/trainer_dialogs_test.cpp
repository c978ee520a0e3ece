#include "addin/resources/trainer_dialog_ids.h"
#include "addin/trainer/config_parameters_dialog.h"
#include "addin/trainer/pick_category_dialog.h"
#include "addin/trainer/remove_temp_files_dialog.h"
#include "platform/win32/application.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/read_only_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/list_file.h"

namespace {

constexpr char kConfigure[] = "Configure Parameters";
constexpr char kCategorize[] = "Categorize It";
constexpr char kRemoveFiles[] = "Remove Temp Files";
constexpr char kCannotWrite[] = "Cannot write to the file.";

constexpr CCategoryParameters kStored{.max_vars = 20, .bad_threshold = 0.8, .reserved = 3};

// The process-wide classifier with "Tobacco", which has no words, and "Gambling".
struct CTrainerDialogTest {
  CTrainerDialogTest() {
    WriteContentFile(folder.Path(), {{.name = "Tobacco"},
                                     {.name = "Gambling",
                                      .documents = {5, 5},
                                      .words = {CWordCounts("poker", {0, 5})},
                                      .parameters = kStored}});
    classifier.SetDataFolder(folder.Path());
    REQUIRE(classifier.LoadModels());
  }

  CCategoryParameters InMemory(std::string_view category) const {
    return classifier.FindCategory(category)->Parameters();
  }

  CCategoryParameters InContentFile(std::string_view category) const {
    CContentClassifier loaded;
    loaded.SetDataFolder(folder.Path());
    REQUIRE(loaded.LoadModels());
    return loaded.FindCategory(category)->Parameters();
  }

  CTempFolder folder;
  CContentClassifier& classifier = GetContentClassifier();
};

void Configure(const std::string& category, const std::function<void(CUser&)>& script) {
  DriveDialogs([&] { ShowConfigParameters(category); }, script);
}

}  // namespace

TEST_CASE_FIXTURE(CTrainerDialogTest, "Saved parameters reach the category and both its files") {
  Configure("Gambling", [](CUser& user) {
    const CShownDialog dialog = user.Await(kConfigure);
    CHECK(dialog.Text(IDC_CATEGORY) == "Gambling");
    CHECK(dialog.Text(IDC_BAD_THRESHOLD) == "0.8");
    CHECK(dialog.Text(IDC_TRAINING_ALGORITHM) == "TOE");
    dialog.Type(IDC_MAX_VARS, "30").Type(IDC_MIN_VARS, "2").Type(IDC_FLAGS, "5");
    dialog.Type(IDC_SUPERBAD_THRESHOLD, "0.99").Type(IDC_BAD_THRESHOLD, "0.6");
    dialog.Type(IDC_GOOD_THRESHOLD, "0.1").Type(IDC_DOUBLE_COUNT_RATIO, "-1.5");
    dialog.Select(IDC_TESTING_ALGORITHM, {"Chi Square"});
    dialog.Select(IDC_TRAINING_ALGORITHM, {"TOE (Vorn')"}).Click(IDOK);
  });

  const CCategoryParameters expected{
      30, 2, 0.99, 0.6, 0.1, -1.5, TestingAlgorithm::kChiSquare, TrainingAlgorithm::kPrimedOnErrors,
      5,  3};
  CHECK(InMemory("Gambling") == expected);
  CHECK(InContentFile("Gambling") == expected);
  CCategoryModel saved("Gambling");
  REQUIRE(saved.ReadModelFile(folder.PathOf("Gambling.ed2")));
  CHECK(saved.Parameters() == expected);
  CHECK_FALSE(folder.Has("Gambling.csv"));
}

TEST_CASE_FIXTURE(CTrainerDialogTest, "Default only fills the fields") {
  Configure("Gambling",
            [](CUser& user) { user.Await(kConfigure).Click(IDC_DEFAULT).Click(IDCANCEL); });
  CHECK(InMemory("Gambling") == kStored);
  Configure("Gambling", [](CUser& user) { user.Await(kConfigure).Click(IDC_DEFAULT).Click(IDOK); });
  CHECK(InContentFile("Gambling") == CCategoryParameters{.reserved = 3});
}

TEST_CASE_FIXTURE(CTrainerDialogTest, "A category without words keeps its parameters too") {
  Configure("No such category", [](CUser&) {});
  Configure("Tobacco",
            [](CUser& user) { user.Await(kConfigure).Type(IDC_MAX_VARS, "9").Click(IDOK); });
  CHECK(InContentFile("Tobacco").max_vars == 9);
}

TEST_CASE_FIXTURE(CTrainerDialogTest,
                  "A field that is no number saves nothing and gets the focus") {
  Configure("Gambling", [](CUser& user) {
    user.Await(kConfigure).Type(IDC_MAX_VARS, "30").Type(IDC_GOOD_THRESHOLD, "low").Click(IDOK);
    CHECK(user.Acknowledge().text == "Please enter a number.");
    const CShownDialog dialog = user.Await(kConfigure);
    CHECK(dialog.FocusedControl() == IDC_GOOD_THRESHOLD);
    dialog.Click(IDCANCEL);
  });
  CHECK(InMemory("Gambling") == kStored);
  CHECK_FALSE(folder.Has("Gambling.ed2"));
}

TEST_CASE_FIXTURE(CTrainerDialogTest, "Parameters that cannot be written are reported") {
  const auto save = [](CUser& user) {
    user.Await(kConfigure).Type(IDC_MAX_VARS, "30").Click(IDOK);
    CHECK(user.Acknowledge().text == kCannotWrite);
  };
  SUBCASE("to the model file") {
    const CReadOnlyFile read_only(folder.PathOf("Gambling.ed2"));
    Configure("Gambling", [&](CUser& user) {
      save(user);
      user.Await(kConfigure).Click(IDCANCEL);
    });
    CHECK(InMemory("Gambling") == kStored);
  }
  SUBCASE("to the content file") {
    const CReadOnlyFile read_only(ContentFilePath(folder.Path()));
    Configure("Gambling", save);
  }
  CHECK(InContentFile("Gambling") == kStored);
}

TEST_CASE_FIXTURE(CTrainerDialogTest, "Filing a page appends one entry and remembers the choices") {
  const auto file = [&](const std::string& url, const std::function<void(CUser&)>& script) {
    DriveDialogs([&] { CPickCategoryDlg(classifier, folder.Path(), url).DoModal(); }, script);
  };
  file("http://a.example/!include x\n", [](CUser& user) {
    const CShownDialog dialog = user.Await(kCategorize);
    CHECK(dialog.Items(IDC_CATEGORY) == CStringList{"Gambling", "Tobacco"});
    dialog.Click(IDOK);
    const CShownMessage message = user.Acknowledge();
    CHECK(message.text == "Please select a category.");
    CHECK(message.caption == ApplicationName());
    user.Await(kCategorize).Select(IDC_CATEGORY, {"Tobacco"}).Click(IDOK);
  });
  CHECK(folder.Read("Vorn-Tobacco-yes.txt") == "http://a.example/%21include x%0A\r\n");

  file("http://b.example/", [](CUser& user) {
    user.Await(kCategorize).SetCheck(IDC_BELONGS, false).Type(IDC_FILE_PREFIX, "").Click(IDOK);
  });
  file("http://c.example/", [](CUser& user) {
    user.Await(kCategorize).Type(IDC_FILE_PREFIX, "..\\").Click(IDOK);
    CHECK(user.Acknowledge().text == kCannotWrite);
    user.Await(kCategorize).Click(IDCANCEL);
  });
  file("http://d.example/", [](CUser& user) { user.Await(kCategorize).Click(IDOK); });
  CHECK(folder.Read("Tobacco-no.txt") == "http://b.example/\r\nhttp://d.example/\r\n");
}

TEST_CASE_FIXTURE(CTrainerDialogTest,
                  "A page filed after a last line without its end stays apart") {
  const std::string list = folder.Write("Vorn-Gambling-yes.txt", "http://a.example/one # seen");
  DriveDialogs(
      [&] { CPickCategoryDlg(classifier, folder.Path(), "http://b.example/two").DoModal(); },
      [](CUser& user) {
        const CShownDialog dialog = user.Await(kCategorize);
        dialog.Select(IDC_CATEGORY, {"Gambling"}).SetCheck(IDC_BELONGS, true);
        dialog.Type(IDC_FILE_PREFIX, "Vorn-").Click(IDOK);
      });
  CStringList entries;
  REQUIRE(ReadTextLines(list, entries));
  CHECK(entries == CStringList{"http://a.example/one ", "http://b.example/two"});
}

TEST_CASE_FIXTURE(CTrainerDialogTest, "No, Stop and Exit file nothing, and can be told apart") {
  for (const int button : {IDCANCEL, IDC_STOP, IDC_EXIT}) {
    CPickCategoryDlg dialog(classifier, folder.Path(), "http://a.example/");
    bool accepted = true;
    DriveDialogs([&] { accepted = dialog.DoModal(); },
                 [&](CUser& user) { user.Await(kCategorize).Click(button); });
    CHECK_FALSE(accepted);
    CHECK(dialog.WasStopped() == (button == IDC_STOP));
    CHECK(dialog.WasExited() == (button == IDC_EXIT));
  }
}

TEST_CASE("Removing temporary files deletes the listed pages, and included ones on request") {
  const CTempFolder folder;
  const std::string cache = folder.MakeFolder("HTML");
  for (const char* url : {"http://listed", "http://included", "http://other"}) {
    REQUIRE(CPageDocument(url).SaveToFile(cache));
  }
  const std::string included = folder.Write("more.txt", "http://included\r\n");
  folder.Write("list.txt", "http://listed\r\nhttp://uncached\r\n!include " + included + "\r\n");

  const auto remove = [](const std::string& path, bool follow_includes) {
    DriveDialogs([] { CRemoveTempFilesDlg().DoModal(); },
                 [&](CUser& user) {
                   const CShownDialog dialog = user.Await(kRemoveFiles);
                   dialog.SetCheck(IDC_FOLLOW_INCLUDES, follow_includes);
                   dialog.Type(IDC_LIST_PATH, path).Click(IDOK);
                 });
  };
  remove(folder.PathOf("list.txt"), false);
  CHECK_FALSE(folder.Has("HTML\\httplisted"));
  CHECK(folder.Has("HTML\\httpincluded"));

  const std::string former_folder = CurrentFolder();
  SetCurrentDirectoryA(folder.Path().c_str());
  remove("list.txt", true);
  SetCurrentDirectoryA(former_folder.c_str());
  CHECK(ListFiles(cache) == CStringList{"httpother"});
}

TEST_CASE("Browsing puts the chosen list into the field") {
  const CTempFolder folder;
  const std::string list = folder.Write("list.txt", "");
  const std::string former_folder = CurrentFolder();
  DriveDialogs([] { CRemoveTempFilesDlg().DoModal(); },
               [&](CUser& user) {
                 user.Await(kRemoveFiles).Type(IDC_LIST_PATH, folder.PathOf("list"));
                 user.Await(kRemoveFiles).Click(IDC_BROWSE);
                 user.Await("Open").Click(IDOK);
                 const CShownDialog dialog = user.Await(kRemoveFiles);
                 CHECK(dialog.Text(IDC_LIST_PATH) == list);
                 dialog.Click(IDCANCEL);
               });
  CHECK(CurrentFolder() == former_folder);
}
