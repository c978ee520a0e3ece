#include "platform/win32/list_controls.h"

#include <algorithm>

#include "platform/win32/window.h"

namespace {

constexpr WPARAM kFromTheStart = static_cast<WPARAM>(-1);
constexpr int kItemMargins = 6;  // Pixels.

int Send(HWND box, UINT message, WPARAM wparam = 0, const void* data = nullptr) {
  return static_cast<int>(SendMessageA(box, message, wparam, reinterpret_cast<LPARAM>(data)));
}

int WidestText(HWND box, std::span<const std::string> texts) {
  const HDC context = GetDC(box);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
  const HGDIOBJ former_font = SelectObject(context, font);
  LONG widest = 0;
  for (const std::string& text : texts) {
    SIZE size{};
    GetTextExtentPoint32A(context, text.data(), static_cast<int>(text.size()), &size);
    widest = std::max(widest, size.cx);
  }
  SelectObject(context, former_font);
  ReleaseDC(box, context);
  return widest;
}

}  // namespace

std::vector<std::string> CListBox::Items() const {
  std::vector<std::string> items;
  for (int i = 0, count = Count(); i < count; ++i) items.push_back(Item(i));
  return items;
}

void CListBox::SetItems(std::span<const std::string> items) const {
  Send(box_, LB_RESETCONTENT);
  for (const std::string& item : items) Send(box_, LB_ADDSTRING, 0, item.c_str());
  WidenScrollRange(items);
}

void CListBox::Add(const std::string& item) const {
  Send(box_, LB_ADDSTRING, 0, item.c_str());
  WidenScrollRange({&item, 1});
}

bool CListBox::HasItemNoCase(const std::string& item) const {
  return Send(box_, LB_FINDSTRINGEXACT, kFromTheStart, item.c_str()) != LB_ERR;
}

std::vector<std::string> CListBox::SelectedItems() const {
  std::vector<std::string> items;
  for (int i = 0, count = Count(); i < count; ++i) {
    if (IsSelected(i)) items.push_back(Item(i));
  }
  return items;
}

void CListBox::RemoveSelectedItems() const {
  for (int i = Count() - 1; i >= 0; --i) {
    if (IsSelected(i)) Send(box_, LB_DELETESTRING, i);
  }
}

int CListBox::Count() const { return Send(box_, LB_GETCOUNT); }

std::string CListBox::Item(int index) const {
  std::string text(Send(box_, LB_GETTEXTLEN, index) + 1, '\0');
  text.resize(std::max(Send(box_, LB_GETTEXT, index, text.data()), 0));
  return text;
}

bool CListBox::IsSelected(int index) const { return Send(box_, LB_GETSEL, index) > 0; }

// A list box scrolls sideways only as far as it is told to.
void CListBox::WidenScrollRange(std::span<const std::string> items) const {
  const int width = WidestText(box_, items) + kItemMargins;
  if (width > Send(box_, LB_GETHORIZONTALEXTENT)) Send(box_, LB_SETHORIZONTALEXTENT, width);
}

void CComboBox::SetItems(std::span<const std::string> items) const {
  Send(box_, CB_RESETCONTENT);
  for (const std::string& item : items) Send(box_, CB_ADDSTRING, 0, item.c_str());
}

int CComboBox::SelectedIndex() const { return Send(box_, CB_GETCURSEL); }

std::string CComboBox::SelectedText() const { return WindowText(box_); }

void CComboBox::SelectIndex(int index) const { Send(box_, CB_SETCURSEL, index); }

void CComboBox::SelectText(const std::string& text) const {
  SelectIndex(Send(box_, CB_FINDSTRINGEXACT, kFromTheStart, text.c_str()));
}
