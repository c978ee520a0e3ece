#include "addin/dialogs/select_categories_dialog.h"

#include <utility>

#include "addin/filter_choices.h"
#include "addin/resources/dialog_ids.h"

CSelectCategoriesDlg::CSelectCategoriesDlg(const CContentClassifier& classifier,
                                           CStringList selection, HWND parent)
    : CDialog(IDD_SELECT_CATEGORIES, parent),
      classifier_(classifier),
      selection_(std::move(selection)) {}

void CSelectCategoriesDlg::OnInitDialog() {
  AllList().SetItems(AllCategoryNames(classifier_));
  BlockedList().SetItems(selection_);
}

void CSelectCategoriesDlg::OnButton(int id) {
  if (id == IDC_ADD_CATEGORIES) OnAdd();
  if (id == IDC_REMOVE_CATEGORIES) OnRemove();
}

void CSelectCategoriesDlg::OnOK() {
  selection_ = WithAncestors(classifier_, BlockedList().Items());
  Close(IDOK);
}

void CSelectCategoriesDlg::OnAdd() {
  for (const std::string& name : AllList().SelectedItems()) {
    if (!BlockedList().HasItemNoCase(name)) BlockedList().Add(name);
  }
}

void CSelectCategoriesDlg::OnRemove() { BlockedList().RemoveSelectedItems(); }

CListBox CSelectCategoriesDlg::AllList() const { return CListBox(Control(IDC_ALL_CATEGORIES)); }

CListBox CSelectCategoriesDlg::BlockedList() const {
  return CListBox(Control(IDC_BLOCKED_CATEGORIES));
}
