#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// One pass over a dialog's controls, which moves values either into them or out of them.
class CDataExchange {
 public:
  enum class Direction { kToControls, kFromControls };

  struct Fault {
    int control_id;
    const char* message;
  };

  CDataExchange(HWND dialog, Direction direction) : dialog_(dialog), direction_(direction) {}

  void Text(int id, std::string& value);

  // The text exactly as typed, which may be beyond the code page: then nothing is read. Nothing is
  // shown as an empty field.
  void ExactText(int id, std::optional<std::string>& value);

  // An address as the browser gives it, whose characters beyond the code page are their UTF-8
  // bytes, each as "%XX". Nothing is read from a text that has no such form.
  void UrlText(int id, std::optional<std::string>& value);
  void Check(int id, bool& value);

  // A field that holds anything but one number is a fault, and leaves its value as it was.
  void Number(int id, int& value);
  void Number(int id, double& value);

  // The chosen item of a drop-down list. None is -1, or the empty text.
  void ComboIndex(int id, int& value);
  void ComboText(int id, std::string& value);

  const std::optional<Fault>& FirstFault() const { return first_fault_; }

 private:
  template <typename Value>
  void ExchangeNumber(int id, Value& value, const char* fault_message);

  // Reads the control's wide text through the conversion, and writes the value in the code page.
  void ConvertedText(int id, std::optional<std::string>& value,
                     std::optional<std::string> (*from_wide)(std::wstring_view));

  bool IsReading() const { return direction_ == Direction::kFromControls; }

  HWND dialog_;
  Direction direction_;
  std::optional<Fault> first_fault_;
};
