#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

// Both borrow their control. Items are counted in the order in which it shows them.

class CListBox {
 public:
  explicit CListBox(HWND box) : box_(box) {}

  std::vector<std::string> Items() const;
  void SetItems(std::span<const std::string> items) const;
  void Add(const std::string& item) const;

  // The control's own search, which ignores letter case.
  bool HasItemNoCase(const std::string& item) const;

  // For a box with multiple selection.
  std::vector<std::string> SelectedItems() const;
  void RemoveSelectedItems() const;

 private:
  int Count() const;
  std::string Item(int index) const;
  bool IsSelected(int index) const;
  void WidenScrollRange(std::span<const std::string> items) const;

  HWND box_;
};

// A drop-down list.
class CComboBox {
 public:
  explicit CComboBox(HWND box) : box_(box) {}

  void SetItems(std::span<const std::string> items) const;

  // No selection is -1, or the empty text. Selecting what is not there selects nothing.
  int SelectedIndex() const;
  std::string SelectedText() const;
  void SelectIndex(int index) const;
  void SelectText(const std::string& text) const;

 private:
  HWND box_;
};
