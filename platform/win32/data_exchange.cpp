#include "platform/win32/data_exchange.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/win32/list_controls.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window.h"

namespace {

// The shortest text that reads back as the same number.
template <typename Value>
std::string NumberText(Value value) {
  std::array<char, 32> buffer{};
  return {buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr};
}

// Blanks may surround the number, and a plus sign may open it.
template <typename Value>
std::optional<Value> ParseField(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);

  Value value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void CDataExchange::Text(int id, std::string& value) {
  if (IsReading()) {
    value = WindowText(GetDlgItem(dialog_, id));
  } else {
    SetDlgItemTextA(dialog_, id, value.c_str());
  }
}

void CDataExchange::ExactText(int id, std::optional<std::string>& value) {
  ConvertedText(id, value, ToMultiByteExactly);
}

void CDataExchange::UrlText(int id, std::optional<std::string>& value) {
  ConvertedText(id, value, UrlToMultiByteExactly);
}

void CDataExchange::ConvertedText(int id, std::optional<std::string>& value,
                                  std::optional<std::string> (*from_wide)(std::wstring_view)) {
  if (IsReading()) {
    value = from_wide(WideWindowText(GetDlgItem(dialog_, id)));
  } else {
    SetDlgItemTextA(dialog_, id, value.value_or("").c_str());
  }
}

void CDataExchange::Check(int id, bool& value) {
  if (IsReading()) {
    value = IsDlgButtonChecked(dialog_, id) == BST_CHECKED;
  } else {
    CheckDlgButton(dialog_, id, value ? BST_CHECKED : BST_UNCHECKED);
  }
}

template <typename Value>
void CDataExchange::ExchangeNumber(int id, Value& value, const char* fault_message) {
  std::string text = NumberText(value);
  Text(id, text);
  if (!IsReading()) return;

  if (const std::optional<Value> number = ParseField<Value>(text)) {
    value = *number;
  } else if (!first_fault_) {
    first_fault_ = {id, fault_message};
  }
}

void CDataExchange::Number(int id, int& value) {
  ExchangeNumber(id, value, "Please enter an integer.");
}

void CDataExchange::Number(int id, double& value) {
  ExchangeNumber(id, value, "Please enter a number.");
}

void CDataExchange::ComboIndex(int id, int& value) {
  const CComboBox box(GetDlgItem(dialog_, id));
  if (IsReading()) {
    value = box.SelectedIndex();
  } else {
    box.SelectIndex(value);
  }
}

void CDataExchange::ComboText(int id, std::string& value) {
  const CComboBox box(GetDlgItem(dialog_, id));
  if (IsReading()) {
    value = box.SelectedText();
  } else {
    box.SelectText(value);
  }
}
