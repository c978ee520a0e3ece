#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "classifier/verdict.h"
#include "platform/win32/window.h"

class Tessivar;

// The trainer band's toolbar: a category box, two buttons that show the verdict on the current
// page, and two that open the menus of the training and testing tools.
class CTrainerBar : public CWindow {
 public:
  // The owner runs the tools, and must outlive the bar. The parent is a CTrainerBarContainer.
  bool CreateBar(const RECT& bounds, HWND parent, Tessivar& owner);

  // Presses the Good or the Bad button. A bar without a window shows nothing.
  void ShowResult(const CVerdict& verdict);
  void ClearResult();

  // What the toolbar tells its parent.
  void OnCommand(int id);
  bool OnToolTipNeedText(NMHDR& request) const;

 private:
  std::optional<LRESULT> OnMessage(const CMessage& message) override;
  LRESULT OnSize(const CMessage& message) const;

  bool AddButtons() const;
  bool CreateCategoryBox(const RECT& bounds);
  void CreateToolTips();

  // The button that the shown verdict presses, if there is one.
  std::optional<int> ResultButton() const;
  void PressResultButton() const;
  std::string ToolTipText(int button) const;

  CWindow category_box_;
  CWindow tool_tips_;
  std::optional<CVerdict> result_;
  Tessivar* owner_ = nullptr;
};

// The bar's parent window, which hands the toolbar's notifications back to the bar.
class CTrainerBarContainer : public CWindow {
 public:
  explicit CTrainerBarContainer(CTrainerBar& bar) : bar_(bar) {}

 private:
  std::optional<LRESULT> OnMessage(const CMessage& message) override;
  void PaintBackground(HDC context) const;

  CTrainerBar& bar_;
};
