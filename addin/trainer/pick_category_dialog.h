#pragma once

#include <string>

#include "classifier/content_classifier.h"
#include "classifier/training_files.h"
#include "platform/win32/dialog.h"

// Files a page's address into a category's training list in the folder. It opens with the choices
// that were last accepted in this process.
class CPickCategoryDlg : public CDialog {
 public:
  CPickCategoryDlg(const CContentClassifier& classifier, std::string folder, std::string url,
                   HWND parent = nullptr);

  // Both buttons cancel the dialog. During a test, Stop asks for no more dialogs and Exit for the
  // end of the test.
  bool WasStopped() const { return stopped_; }
  bool WasExited() const { return exited_; }

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnInitDialog() override;
  void OnButton(int id) override;
  void OnOK() override;

  void OnStop();
  void OnExit();

  void RecallChoices();
  void RememberChoices() const;

  // Guarded by g_FilterLock.
  static inline std::string s_LastCategory;
  static inline bool s_LastYes = true;
  static inline std::string s_LastPrefix = "Vorn-";

  const CContentClassifier& classifier_;
  CTrainingFiles files_;
  std::string url_;
  std::string category_;
  bool belongs_ = true;  // The "Yes" box: the page is one of the category's.
  std::string prefix_;
  bool stopped_ = false;
  bool exited_ = false;
};
