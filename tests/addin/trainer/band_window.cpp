/*
 * Opens a test browser window with a helper and a visible trainer band, points the process-wide
 * classifier and logger at the fixture's data, and sends commands to the band as window messages.
 */
#include "tests/addin/trainer/band_window.h"

#include <stdexcept>

#include "classifier/content_classifier.h"
#include "util/logger.h"

// The process's first window alone loads the content and names the log file, so this does both.
CBandWindow::CBandWindow() {
  AddLinkedHelper(window);
  GetContentClassifier().LoadModels();
  GetLogger().SetFileName(folder.PathOf("ContentFiltering.log"));

  band = MakeComObject<Tessivar>();
  if (FAILED(band->CreateBarWindow(window.BandSite().Get()))) throw std::runtime_error("No band");
  band->ShowDW(TRUE);
}

void CBandWindow::UseCategories(const std::vector<CSampleCategory>& categories) const {
  WriteContentFile(folder.Path(), categories);
  GetContentClassifier().LoadModels();
}

void CBandWindow::WriteList(const std::string& name, const CStringList& urls) const {
  // The break goes between addresses, so the last line of a list has no line end.
  folder.Write(name, JoinWithString(urls, "\r\n"));
}

HWND CBandWindow::Bar() const {
  HWND bar = nullptr;
  band->GetWindow(&bar);
  return bar;
}

std::string CBandWindow::MessageAfter(int id) const {
  std::string text;
  // SendMessageA returns once the band has handled the command, so the text is set by then.
  DriveDialogs([&] { Command(id); }, [&](CUser& user) { text = user.Acknowledge().text; });
  return text;
}

void AddLinkedHelper(CBrowserWindow& window) {
  window.AddHelper(MakeInnerComObject<Tessivar>(nullptr).Get());
}
