#pragma once

#include <string>

#include "classifier/content_classifier.h"
#include "platform/win32/dialog.h"

// Edits a category of the process-wide classifier, and after Save rewrites the content file.
// Does nothing for a name that is no category's.
void ShowConfigParameters(const std::string& category);

// Save gives the category the parameters and writes its model file. When that fails, the category
// keeps those it had.
class CConfigParametersDlg : public CDialog {
 public:
  CConfigParametersDlg(CContentClassifier& classifier, std::string category,
                       const CCategoryParameters& parameters, HWND parent = nullptr);

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnInitDialog() override;
  void OnButton(int id) override;
  void OnOK() override;

  void OnDefault();
  bool SaveParameters() const;

  CContentClassifier& classifier_;
  std::string category_;
  CCategoryParameters parameters_;
};
