// Does the installer's and the administrator's part of the demo: it names the data folder in the
// settings file, lists on standard error the lines of the file that the filter ignores, and writes
// the settings that it is given as the dialogs would.
//
//   set_up_data (--folder | --fallback) FOLDER [--samples SAMPLES] [SETTING...]
//
//   --folder FOLDER     the data folder
//   --fallback FOLDER   the data folder unless the settings name one of their own
//   --samples SAMPLES   trains a content file into FOLDER when it holds none. SAMPLES has a folder
//                       of pages for each category, and one named "Harmless".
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
#include "platform/win32/wide_text.h"
#include "tests/browser/browser_window.h"
#include "tests/browser/demo/plain_settings.h"
#include "tests/browser/demo/program.h"
#include "util/win32/profile.h"

namespace fs = std::filesystem;

namespace {

using CPagesBySubject = std::map<std::string, std::vector<CPageDocument>>;

// Through the browser, so that the words are those that the add-in will see.
CPagesBySubject ReadSamples(const fs::path& samples) {
  CWeb web;
  CBrowserWindow window(web);
  CPagesBySubject pages;
  for (const fs::path& file : std::set<fs::path>(fs::recursive_directory_iterator(samples), {})) {
    if (file.extension() != ".html") continue;
    const std::string subject = file.parent_path().filename().string();
    const std::string url = "http://samples.example/" + subject + "/" + file.filename().string();
    web.AddFile(url, file);
    window.Visit(url);
    CBrowserPage(window.Browser()).ExtractPageText(pages[subject].emplace_back(url));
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

bool WriteContentFile(const CPagesBySubject& samples, const std::string& folder) {
  for (const auto& [subject, documents] : samples) {
    if (subject != "Harmless" && !WriteModel(subject, samples, folder)) return false;
  }
  CContentClassifier classifier;
  classifier.SetDataFolder(folder);
  return classifier.LoadModelFiles() && classifier.SaveAllModels();
}

struct CSetUp {
  std::string folder;
  bool is_fallback = false;
  std::optional<fs::path> samples;
  CPlainSettings settings;
};

constexpr char kUsage[] =
    "usage: set_up_data (--folder | --fallback) FOLDER [--samples SAMPLES] [SETTING...]";

bool ReadSwitchValue(const std::string& value) {
  if (value != "on" && value != "off") throw std::runtime_error("expected on or off, not " + value);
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
  } else if (name == "--blacklist") {
    settings.blacklist = value;
  } else if (name == "--whitelist") {
    settings.whitelist = value;
  } else if (name == "--off") {
    settings.categories_off.push_back(text);
  } else if (name == "--show-interval") {
    settings.show_interval = ReadSwitchValue(text);
  } else if (name == "--override") {
    settings.allow_override = ReadSwitchValue(text);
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
    set_up.settings.password = ToMultiByte(password);
  }
  return set_up;
}

void TrainIfMissing(const fs::path& samples, const std::string& folder) {
  if (fs::exists(ContentFilePath(folder))) return;
  const CPagesBySubject pages = ReadSamples(samples);
  // A content file without categories would be kept, and let every page through.
  if (std::ranges::none_of(pages,
                           [](const auto& subject) { return subject.first != "Harmless"; })) {
    throw std::runtime_error("the training folder holds no pages of a category");
  }
  fs::create_directory(folder);
  if (!WriteContentFile(pages, folder)) throw std::runtime_error("cannot train the content file");
}

}  // namespace

void Run(std::span<const fs::path> arguments) {
  CSetUp set_up = ReadArguments(arguments);
  const std::string named = ReadDataFolder();
  const bool keeps_named = set_up.is_fallback && !named.empty();
  const std::string folder = keeps_named ? named : set_up.folder;
  if (!keeps_named) {
    if (set_up.samples) TrainIfMissing(*set_up.samples, folder);
    if (!WriteIniString("ContentFiltering", "DataFolder", folder, kSettingsFile)) {
      throw std::runtime_error("cannot write the settings file");
    }
  }

  CContentClassifier classifier;
  classifier.SetDataFolder(folder);
  if (!classifier.LoadModels()) classifier.Clear();
  for (const std::string& line : IgnoredSettingsLines(classifier)) {
    std::fprintf(stderr, "ignored in the settings: %s\n", line.c_str());
  }
  WritePlainSettings(set_up.settings, classifier);
}
