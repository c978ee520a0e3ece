// Does the installer's and the administrator's part of the demo: it starts from a settings file,
// lists on standard error the lines of it that the filter ignores, writes the settings that it is
// given as the dialogs would, and names the data folder in the settings file. It refuses a mistake
// before it changes the data folder.
//
//   set_up_data (--folder | --fallback) FOLDER [--samples SAMPLES] [--settings FILE] [SETTING...]
//
//   --folder FOLDER     the data folder
//   --fallback FOLDER   the data folder unless the settings name one of their own
//   --samples SAMPLES   trains a content file into FOLDER when it holds none. SAMPLES has a folder
//                       of pages for each category, and one named "Harmless". A "-" in a folder's
//                       name puts the category below the one that the text before the last "-"
//                       names.
//   --settings FILE     the settings file to start from, which replaces the filter's
//
// The settings, of which --off may come again:
//
//   --blacklist FILE, --whitelist FILE     UTF-8 files of addresses, one a line
//   --off CATEGORY                         switches the category off
//   --show-interval on|off, --override on|off
//
// The password, when the environment has DEMO_PASSWORD, is that variable's value.

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "addin/browser_page.h"
#include "addin/settings_file.h"
#include "classifier/content_classifier.h"
#include "classifier/training.h"
#include "platform/code_page.h"
#include "platform/win32/wide_text.h"
#include "tests/browser/browser_window.h"
#include "tests/browser/demo/plain_settings.h"
#include "tests/browser/demo/program.h"
#include "tests/browser/web.h"
#include "tests/support/fresh_settings.h"
#include "util/text_file.h"
#include "util/win32/profile.h"

namespace fs = std::filesystem;

namespace {

constexpr char kHarmless[] = "Harmless";

void Note(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// Training

using CPagesBySubject = std::map<std::string, std::vector<CPageDocument>>;

// Which subject the folder's pages are, refusing a name that would not be what it seems.
std::string SubjectOf(const fs::path& folder) {
  const std::optional<std::string> name = ToMultiByteExactly(folder.filename().wstring());
  if (!name) {
    throw std::runtime_error(ShownPath(folder) +
                             ": the name holds a character that this system cannot store");
  }
  const std::string& subject = *name;
  if (EqualsNoCase(subject, kHarmless) && subject != kHarmless) {
    throw std::runtime_error(ShownPath(folder) +
                             ": the pages of no category go into a folder named Harmless, "
                             "written so");
  }
  return subject;
}

// A sub-category whose parent is missing would never be scored.
void CheckParent(const std::string& subject, const fs::path& folder, const CPagesBySubject& pages) {
  const size_t hyphen = subject.rfind('-');
  if (hyphen == std::string::npos || hyphen == 0 || pages.contains(subject.substr(0, hyphen))) {
    return;
  }
  throw std::runtime_error(ShownPath(folder) + ": a \"-\" puts the category below " +
                           subject.substr(0, hyphen) + ", and there is no folder of its pages");
}

// Through the browser, so that the words are those that the add-in will see. A page without words
// is left out, as retraining leaves it out, and a category needs a page.
CPagesBySubject ReadSamples(const fs::path& samples) {
  CWeb web;
  CBrowserWindow window(web);
  CPagesBySubject pages;
  std::map<std::string, fs::path> folders;
  for (const fs::path& file : std::set<fs::path>(fs::recursive_directory_iterator(samples), {})) {
    if (file.extension() != ".html") continue;
    const std::string subject = SubjectOf(file.parent_path());
    folders.emplace(subject, file.parent_path());
    // Each file an address of its own, whatever characters its name holds.
    const std::string url = UrlToMultiByte(L"http://samples.example/" + ToWide(subject) + L"/" +
                                           file.filename().wstring());
    web.AddFile(url, file);
    window.Visit(url);
    CPageDocument page(url);
    CBrowserPage(window.Browser()).ExtractPageText(page);
    if (page.Tokens().empty()) {
      Note(ShownPath(file) + ": left out of the training, since it has no words");
    } else {
      pages[subject].push_back(std::move(page));
    }
  }
  for (const auto& [subject, folder] : folders) {
    if (subject != kHarmless && !pages.contains(subject)) {
      throw std::runtime_error(ShownPath(folder) + ": none of the pages has a word");
    }
    CheckParent(subject, folder, pages);
  }
  if (std::ranges::none_of(pages, [](const auto& subject) { return subject.first != kHarmless; })) {
    throw std::runtime_error(ShownPath(samples) + ": the folder holds no pages of a category");
  }
  return pages;
}

// The pages of every other subject are the category's good ones.
bool WriteModel(const std::string& category, const CPagesBySubject& samples,
                const std::string& folder) {
  CTrainingPages pages;
  for (const auto& [subject, documents] : samples) {
    auto& side = pages[subject == category ? PageClass::kBad : PageClass::kGood];
    side.insert(side.end(), documents.begin(), documents.end());
  }
  CCategoryModel model(category);
  model.SetDataFolder(folder);
  return TrainOnEveryPage(model, pages) && model.SaveModel(WordTable::kLeave);
}

// A content file and its model files, trained in a folder of their own so that no other model file
// joins the content file. Nothing reaches the data folder before Keep.
class CTrainedContent {
 public:
  explicit CTrainedContent(const fs::path& samples)
      : folder_(fs::temp_directory_path() / L"content-training") {
    const CPagesBySubject pages = ReadSamples(samples);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    for (const auto& [subject, documents] : pages) {
      if (subject != kHarmless && !WriteModel(subject, pages, Folder())) Fail();
      if (subject != kHarmless) categories_.push_back(subject);
    }
    CContentClassifier classifier;
    classifier.SetDataFolder(Folder());
    if (!classifier.LoadModelFiles() || !classifier.SaveAllModels()) Fail();
  }
  CTrainedContent(const CTrainedContent&) = delete;
  CTrainedContent& operator=(const CTrainedContent&) = delete;
  ~CTrainedContent() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string Folder() const { return ToMultiByte(folder_.wstring()); }

  // Copies the files into the data folder, over model files of the same names, and names the
  // other model files there, which the content file leaves out.
  void Keep(const std::string& data_folder) const {
    fs::create_directories(data_folder);
    for (const fs::path& file : fs::directory_iterator(folder_)) {
      fs::copy_file(file, fs::path(data_folder) / file.filename(),
                    fs::copy_options::overwrite_existing);
    }
    CContentClassifier kept;
    kept.SetDataFolder(data_folder);
    for (const CContentClassifier::ModelFile& file : kept.ListModelFiles()) {
      if (std::ranges::find(categories_, file.name) != categories_.end()) continue;
      Note(ModelFilePath(data_folder, file.name) +
           ": left out of the content file, since the training folder has no " + file.name);
    }
  }

 private:
  [[noreturn]] void Fail() const {
    throw std::runtime_error(ShownPath(folder_) + ": cannot train the content file there");
  }

  fs::path folder_;
  CStringList categories_;
};

// Settings

struct CSetUp {
  std::string folder;
  bool is_fallback = false;
  std::optional<fs::path> samples;
  std::optional<fs::path> settings_file;
  CPlainSettings settings;
};

constexpr char kUsage[] =
    "usage: set_up_data (--folder | --fallback) FOLDER [--samples SAMPLES] [--settings FILE] "
    "[SETTING...]";

bool ReadSwitchValue(const std::string& name, const std::string& value) {
  if (value != "on" && value != "off") {
    throw std::runtime_error(name + " needs on or off, not " + value);
  }
  return value == "on";
}

// Sets what the option names from its value.
void TakeOption(const std::string& name, const fs::path& value, CSetUp& set_up) {
  const std::string text = ToMultiByte(value.wstring());
  CPlainSettings& settings = set_up.settings;
  if (name == "--folder" || name == "--fallback") {
    set_up.folder = text;
    set_up.is_fallback = name == "--fallback";
  } else if (name == "--samples") {
    set_up.samples = value;
  } else if (name == "--settings") {
    set_up.settings_file = value;
  } else if (name == "--blacklist") {
    settings.blacklist = value;
  } else if (name == "--whitelist") {
    settings.whitelist = value;
  } else if (name == "--off") {
    settings.categories_off.push_back(text);
  } else if (name == "--show-interval") {
    settings.show_interval = ReadSwitchValue(name, text);
  } else if (name == "--override") {
    settings.allow_override = ReadSwitchValue(name, text);
  } else {
    throw std::runtime_error(kUsage);
  }
}

CSetUp ReadArguments(std::span<const fs::path> arguments) {
  CSetUp set_up;
  if (arguments.size() % 2 != 0) throw std::runtime_error(kUsage);
  for (size_t i = 0; i < arguments.size(); i += 2) {
    TakeOption(arguments[i].string(), arguments[i + 1], set_up);
  }
  if (set_up.folder.empty()) throw std::runtime_error(kUsage);
  if (const wchar_t* password = _wgetenv(L"DEMO_PASSWORD")) {
    // As the dialog refuses it: its digest would be that of the stand-ins, which others share.
    set_up.settings.password = ToMultiByteExactly(password);
    if (!set_up.settings.password) {
      throw std::runtime_error(
          "--password: the password holds a character that this system cannot store, so the "
          "dialog refuses it");
    }
  }
  return set_up;
}

void StartFrom(const fs::path& settings_file) {
  const std::optional<std::string> text = ReadAnyFile(settings_file);
  if (!text) throw std::runtime_error("cannot read " + ShownPath(settings_file));
  if (!WriteTextFile(CFreshSettings::Path(), *text)) {
    throw std::runtime_error(kCannotWriteSettings);
  }
}

// The filter keeps the categories that it read before the damage, and so does the demo.
void LoadContentFile(CContentClassifier& classifier) {
  const std::string file = ContentFilePath(classifier.DataFolder());
  if (classifier.LoadModels() || !fs::exists(file)) return;
  const CStringList& names = classifier.CategoryNames();
  Note(file + ": the file is damaged, and the filter reads " +
       (names.empty() ? "none of its categories"
                      : "only its categories " + JoinWithChar(names, ',')));
}

}  // namespace

void Run(std::span<const fs::path> arguments) {
  const CSetUp set_up = ReadArguments(arguments);
  if (set_up.settings_file) StartFrom(*set_up.settings_file);
  const std::string named = ReadDataFolder();
  const bool keeps_named = set_up.is_fallback && !named.empty();
  const std::string folder = keeps_named ? named : set_up.folder;

  std::optional<CTrainedContent> trained;
  CContentClassifier classifier;
  classifier.SetDataFolder(folder);
  if (set_up.samples && keeps_named) {
    Note(ShownPath(set_up.settings_file.value_or(kSettingsFile)) +
         ": the settings name the data folder " + folder + ", so " + ShownPath(*set_up.samples) +
         " is not read");
  } else if (set_up.samples && fs::exists(ContentFilePath(folder))) {
    Note(ContentFilePath(folder) + ": the filter takes this content file as it is, so " +
         ShownPath(*set_up.samples) + " is not read");
  } else if (set_up.samples) {
    trained.emplace(*set_up.samples);
    classifier.SetDataFolder(trained->Folder());
  }
  LoadContentFile(classifier);
  if (set_up.settings_file) {
    for (const std::string& line : IgnoredSettingsLines(classifier)) {
      Note(ShownPath(*set_up.settings_file) + ", " + line);
    }
  }
  WritePlainSettings(set_up.settings, classifier);

  if (trained) trained->Keep(folder);
  if (!keeps_named && !WriteIniString("ContentFiltering", "DataFolder", folder, kSettingsFile)) {
    throw std::runtime_error(kCannotWriteSettings);
  }
}
