#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lock.h"

// How far a page gets by itself. CBrowserWindow::FinishStalledLoads takes it the rest of the way.
enum class Progress {
  kCompletes,
  kStallsLoading,      // Its ready state stays below "loaded".
  kStallsInteractive,  // It counts as loaded, but not as complete.
  kArrivesLate,        // What follows a line "<!-- late -->" comes after its frames have completed.
  kAnswersLate,        // Nothing of it comes before FinishStalledLoads; what it replaces stays.
};

inline constexpr int kHttpOk = 200;

struct CWebPage {
  std::string html;
  Progress progress = Progress::kCompletes;
  std::filesystem::path file = {};  // Where the HTML came from, if from a file.
  int status = kHttpOk;  // From 400 on the load fails, and HTML of any text is the server's page.
  bool is_html = true;   // Else it is shown in place as a document of another kind, without text.
};

// Nothing for a file that cannot be read. Its name need not fit the system code page.
std::optional<std::string> ReadAnyFile(const std::filesystem::path& file);

// A file whose name ends in ".pdf" is no HTML.
std::optional<CWebPage> ReadWebPage(const std::filesystem::path& file);

// The pages that the stand-in browser can reach; any other address fails to load. Addresses are
// UTF-8 and must match exactly. Windows on several threads may share one web.
class CWeb {
 public:
  // Both replace the page that the address had.
  void Add(const std::string& url, std::string html, Progress progress = Progress::kCompletes,
           int status = kHttpOk);

  // A document of another kind than HTML, such as a PDF, which the browser shows in place.
  void AddDocument(const std::string& url, Progress progress = Progress::kCompletes);

  // Frames with a relative address that the web lacks are looked for beside the file.
  // Throws std::runtime_error for a file that cannot be read.
  void AddFile(const std::string& url, const std::filesystem::path& file, int status = kHttpOk,
               Progress progress = Progress::kCompletes);

  std::optional<CWebPage> Fetch(const std::string& url) const;

 private:
  void Store(const std::string& url, CWebPage page);

  mutable CLock lock_;
  std::map<std::string, CWebPage> pages_;
};
