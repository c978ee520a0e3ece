#pragma once

#include "classifier/content_classifier.h"
#include "platform/win32/dialog.h"
#include "platform/win32/list_controls.h"
#include "util/text.h"

// Lets the administrator choose the categories to block. It changes nothing itself.
class CSelectCategoriesDlg : public CDialog {
 public:
  CSelectCategoriesDlg(const CContentClassifier& classifier, CStringList selection, HWND parent);

  // After OK, the chosen categories with all their ancestors.
  const CStringList& Selection() const { return selection_; }

 private:
  void OnInitDialog() override;
  void OnButton(int id) override;
  void OnOK() override;

  void OnAdd();
  void OnRemove();

  CListBox AllList() const;
  CListBox BlockedList() const;

  const CContentClassifier& classifier_;
  CStringList selection_;
};
