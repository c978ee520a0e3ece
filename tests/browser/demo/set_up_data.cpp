// Does the installer's part of the demo: it names the data folder in the settings file.
//
//   set_up_data FOLDER            a folder that is there already
//   set_up_data FOLDER SAMPLES    a new one with a content file trained on the samples, unless the
//                                 settings have a data folder of their own
//
// SAMPLES has a folder of pages for each category, and one named "Harmless".

#include <map>
#include <set>
#include <stdexcept>

#include "addin/browser_page.h"
#include "addin/settings_file.h"
#include "classifier/content_classifier.h"
#include "classifier/training.h"
#include "tests/browser/browser_window.h"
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

}  // namespace

void Run(std::span<const fs::path> arguments) {
  if (arguments.empty() || arguments.size() > 2) {
    throw std::runtime_error("usage: set_up_data FOLDER [SAMPLES]");
  }
  const std::string folder = arguments[0].string();
  if (arguments.size() > 1) {
    if (!ReadDataFolder().empty()) return;
    fs::create_directory(folder);
    if (!WriteContentFile(ReadSamples(arguments[1]), folder)) {
      throw std::runtime_error("cannot train the content file");
    }
  }
  if (!WriteIniString("ContentFiltering", "DataFolder", folder, kSettingsFile)) {
    throw std::runtime_error("cannot write the settings file");
  }
}
