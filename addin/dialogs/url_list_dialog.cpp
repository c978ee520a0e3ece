#include "addin/dialogs/url_list_dialog.h"

#include <algorithm>
#include <utility>

#include "addin/filter_state.h"
#include "addin/messages.h"
#include "addin/resources/dialog_ids.h"
#include "addin/url_list.h"
#include "util/lists.h"

struct CEditUrlListDlg::Kind {
  int template_id;
  int list_id;
  CStringList (*copy)();
  bool (*save)(std::span<const std::string> entries);
  bool (*is_on_other_list)(std::string_view url);
  const char* other_list_message;
};

namespace {

constexpr CEditUrlListDlg::Kind kWhitelist{
    .template_id = IDD_EDIT_WHITELIST,
    .list_id = IDC_WHITELIST,
    .copy = CopyWhitelist,
    .save = SaveWhitelist,
    .is_on_other_list = IsBlacklisted,
    .other_list_message = "This URL already exists in the Blacklist.",
};

constexpr CEditUrlListDlg::Kind kBlacklist{
    .template_id = IDD_EDIT_BLACKLIST,
    .list_id = IDC_BLACKLIST,
    .copy = CopyBlacklist,
    .save = SaveBlacklist,
    .is_on_other_list = IsWhitelisted,
    .other_list_message = "This URL already exists in the Whitelist.",
};

}  // namespace

EditWhitelistDlg::EditWhitelistDlg(std::string url, HWND parent)
    : CEditUrlListDlg(kWhitelist, std::move(url), parent) {}

EditBlacklistDlg::EditBlacklistDlg(HWND parent) : CEditUrlListDlg(kBlacklist, "", parent) {}

CEditUrlListDlg::CEditUrlListDlg(const Kind& kind, std::string url, HWND parent)
    : CDialog(kind.template_id, parent), kind_(kind), url_(std::move(url)) {}

// The entry is what the browser gives for the address typed, so that the filter compares like with
// like; a character beyond the code page never becomes a look-alike or "?".
void CEditUrlListDlg::DoDataExchange(CDataExchange& exchange) { exchange.UrlText(IDC_URL, url_); }

void CEditUrlListDlg::OnInitDialog() {
  ShowValues();
  List().SetItems(kind_.copy());
}

void CEditUrlListDlg::OnButton(int id) {
  if (id == IDC_ADD_URL) OnAdd();
  if (id == IDC_REMOVE_URLS) OnRemove();
}

void CEditUrlListDlg::OnAdd() {
  TakeValues();
  EnableWindow(Control(IDOK), TRUE);
  if (!url_) {
    // Its UTF-8 form would be that of U+FFFD, which other addresses share.
    ShowMessage(
        "The URL holds an incomplete character, which cannot be stored. Please type it again.",
        kMessageCaption);
    return FocusControl(IDC_URL);
  }

  const std::optional<std::string> entry = NormalizeListEntry(*url_);
  if (!entry) return;
  if (kind_.is_on_other_list(*entry)) return ShowMessage(kind_.other_list_message, kMessageCaption);

  if (!Contains(List().Items(), *entry)) List().Add(*entry);
  url_ = "";
  ShowValues();
  FocusControl(IDC_URL);
}

void CEditUrlListDlg::OnRemove() {
  EnableWindow(Control(IDOK), TRUE);
  List().RemoveSelectedItems();
}

void CEditUrlListDlg::OnSave() {
  CStringList entries = List().Items();
  std::ranges::reverse(entries);  // The file holds them last to first.
  if (!kind_.save(entries)) return ShowMessage(kCannotWriteMessage, kMessageCaption);
  Close(IDOK);
}

CListBox CEditUrlListDlg::List() const { return CListBox(Control(kind_.list_id)); }
