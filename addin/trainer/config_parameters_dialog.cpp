#include "addin/trainer/config_parameters_dialog.h"

#include <utility>

#include "addin/filter_state.h"
#include "addin/messages.h"
#include "addin/resources/trainer_dialog_ids.h"
#include "addin/trainer/content_files.h"
#include "platform/file.h"
#include "platform/win32/list_controls.h"

namespace {

// An algorithm's number is its place in the list.
template <typename Algorithm>
void ExchangeAlgorithm(CDataExchange& exchange, int id, Algorithm& algorithm) {
  int index = static_cast<int>(algorithm);
  exchange.ComboIndex(id, index);
  if (index >= 0) algorithm = Algorithm{index};
}

std::optional<CCategoryParameters> ParametersOf(const std::string& category) {
  const std::lock_guard lock(g_FilterLock);
  const CCategoryModel* model = GetContentClassifier().FindCategory(category);
  return model ? std::optional(model->Parameters()) : std::nullopt;
}

// A category without words has no model file; the content file alone holds its parameters.
bool TryWriteModelFile(const CCategoryModel& model) try {
  return model.HasNoWords() || model.SaveModel(WordTable::kLeave);
} catch (const CFileError&) {
  return false;
}

}  // namespace

void ShowConfigParameters(const std::string& category) {
  const std::optional<CCategoryParameters> parameters = ParametersOf(category);
  if (!parameters) return;

  CConfigParametersDlg dialog(GetContentClassifier(), category, *parameters);
  if (dialog.DoModal()) SaveContentFile();
}

CConfigParametersDlg::CConfigParametersDlg(CContentClassifier& classifier, std::string category,
                                           const CCategoryParameters& parameters, HWND parent)
    : CDialog(IDD_CONFIG_PARAMETERS, parent),
      classifier_(classifier),
      category_(std::move(category)),
      parameters_(parameters) {}

void CConfigParametersDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_CATEGORY, category_);
  exchange.Number(IDC_MAX_VARS, parameters_.max_vars);
  exchange.Number(IDC_MIN_VARS, parameters_.min_vars);
  exchange.Number(IDC_BAD_THRESHOLD, parameters_.bad_threshold);
  exchange.Number(IDC_GOOD_THRESHOLD, parameters_.good_threshold);
  exchange.Number(IDC_SUPERBAD_THRESHOLD, parameters_.superbad_threshold);
  exchange.Number(IDC_DOUBLE_COUNT_RATIO, parameters_.double_count_ratio);
  ExchangeAlgorithm(exchange, IDC_TESTING_ALGORITHM, parameters_.testing_algorithm);
  ExchangeAlgorithm(exchange, IDC_TRAINING_ALGORITHM, parameters_.training_algorithm);
  exchange.Number(IDC_FLAGS, parameters_.flags);
}

void CConfigParametersDlg::OnInitDialog() {
  CComboBox(Control(IDC_TESTING_ALGORITHM)).SetItems(CStringList{"Naive Bayes", "Chi Square"});
  CComboBox(Control(IDC_TRAINING_ALGORITHM))
      .SetItems(CStringList{"Simple (no TOE)", "TOE", "TOE (Vorn')"});
  ShowValues();
}

void CConfigParametersDlg::OnButton(int id) {
  if (id == IDC_DEFAULT) OnDefault();
}

void CConfigParametersDlg::OnOK() {
  if (!TakeValues()) return;
  if (!SaveParameters()) return ShowMessage(kCannotWriteMessage, kMessageCaption);
  Close(IDOK);
}

void CConfigParametersDlg::OnDefault() {
  parameters_ = {.reserved = parameters_.reserved};
  ShowValues();
}

bool CConfigParametersDlg::SaveParameters() const {
  const std::lock_guard lock(g_FilterLock);
  // Another window may have reloaded the categories while the dialog was open.
  CCategoryModel* const model = classifier_.FindCategory(category_);
  if (!model) return false;

  const CCategoryParameters former = model->Parameters();
  model->SetParameters(parameters_);
  if (TryWriteModelFile(*model)) return true;
  model->SetParameters(former);
  return false;
}
