#include "addin/trainer/trainer_bar.h"

#include <commctrl.h>

#include <array>

#include "addin/filter_choices.h"
#include "addin/resources/trainer_ids.h"
#include "addin/trainer/trainer_commands.h"
#include "classifier/content_classifier.h"
#include "platform/win32/application.h"
#include "platform/win32/list_controls.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr DWORD kToolbarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP |
                                TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE | TBSTYLE_FLAT | TBSTYLE_LIST |
                                TBSTYLE_TRANSPARENT | CCS_TOP | CCS_NORESIZE | CCS_NOPARENTALIGN |
                                CCS_NODIVIDER;
constexpr DWORD kCategoryBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL;

// In pixels.
constexpr int kCategoryBoxWidth = 200;
constexpr int kCategoryListHeight = 150;
constexpr int kImageSize = 16;
constexpr int kSeparatorWidth = 2;

constexpr int kImageCount = 4;

// A separator's width stands in the place of the image.
TBBUTTON Button(int command, int image, BYTE style = BTNS_BUTTON) {
  TBBUTTON button{};
  button.iBitmap = image;
  button.idCommand = command;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = style;
  button.iString = -1;
  return button;
}

std::string ResultText(const CVerdict& verdict) {
  return verdict.allowed ? FormatText("%d%% good", 100 - verdict.percent)
                         : FormatText("%d%% bad in %s", verdict.percent, verdict.category.c_str());
}

// Cuts the text to the request's field.
template <typename Request, typename Text>
void AnswerToolTipRequest(NMHDR& header, const Text& text) {
  auto& field = reinterpret_cast<Request&>(header).szText;
  field[text.copy(field, std::size(field) - 1)] = 0;
}

}  // namespace

bool CTrainerBar::CreateBar(const RECT& bounds, HWND parent, Tessivar& owner) {
  const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  const CWindowOptions toolbar{.class_name = TOOLBARCLASSNAMEA,
                               .style = kToolbarStyle,
                               .bounds = bounds,
                               .parent = parent,
                               .id = IDC_TRAINER_BAR};
  if (!Create(toolbar) || !AddButtons() || !CreateCategoryBox(bounds)) return false;
  if (!tool_tips_.Handle()) CreateToolTips();
  owner_ = &owner;
  return true;
}

bool CTrainerBar::AddButtons() const {
  const TBADDBITMAP images{ModuleInstance(), IDB_TRAINER_BUTTONS};
  const std::array buttons{Button(ID_GOOD, 0), Button(ID_BAD, 1),
                           Button(ID_TRAIN_MENU, kSeparatorWidth, BTNS_SEP),
                           Button(ID_TRAIN_MENU, 2), Button(ID_TEST_MENU, 3)};
  Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(kImageSize, kImageSize));
  Send(TB_SETINDENT, kCategoryBoxWidth);  // Buttons that are already there might not move.
  return Send(TB_ADDBITMAP, kImageCount, reinterpret_cast<LPARAM>(&images)) >= 0 &&
         Send(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
}

bool CTrainerBar::CreateCategoryBox(const RECT& bounds) {
  const CWindowOptions options{
      .class_name = WC_COMBOBOXA,
      .style = kCategoryBoxStyle,
      .bounds = RECT{0, bounds.top, kCategoryBoxWidth, bounds.bottom + kCategoryListHeight},
      .parent = Handle(),
      .id = IDC_TRAINER_CATEGORY};
  if (!category_box_.Create(options)) return false;
  category_box_.Send(CB_SETDROPPEDWIDTH, kCategoryBoxWidth);
  category_box_.Send(WM_SETFONT, Send(WM_GETFONT), TRUE);

  const CComboBox box(category_box_.Handle());
  box.SetItems(AllCategoryNames(GetContentClassifier()));
  box.SelectIndex(0);
  return true;
}

void CTrainerBar::CreateToolTips() {
  tool_tips_.Create({.class_name = TOOLTIPS_CLASSA,
                     .style = WS_POPUP | TTS_ALWAYSTIP,
                     .parent = GetAncestor(Handle(), GA_ROOT)});
  tool_tips_.Send(TTM_ACTIVATE, TRUE);

  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = GetParent(Handle());
  tool.uId = reinterpret_cast<UINT_PTR>(Handle());
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  tool_tips_.Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

std::optional<LRESULT> CTrainerBar::OnMessage(const CMessage& message) {
  if (message.id == WM_SIZE) return OnSize(message);
  return std::nullopt;
}

LRESULT CTrainerBar::OnSize(const CMessage& message) const {
  const LRESULT result = HandleByDefault(message);
  if (const HWND box = category_box_.Handle()) {
    MoveWindow(box, 0, 0, kCategoryBoxWidth, kCategoryListHeight, TRUE);
  }
  return result;
}

void CTrainerBar::ShowResult(const CVerdict& verdict) {
  result_ = Handle() ? std::optional(verdict) : std::nullopt;
  PressResultButton();
}

void CTrainerBar::ClearResult() {
  result_.reset();
  PressResultButton();
}

std::optional<int> CTrainerBar::ResultButton() const {
  if (!result_) return std::nullopt;
  return result_->allowed ? ID_GOOD : ID_BAD;
}

void CTrainerBar::PressResultButton() const {
  for (const int button : {ID_GOOD, ID_BAD}) Send(TB_PRESSBUTTON, button, button == ResultButton());
}

void CTrainerBar::OnCommand(int id) {
  if (!owner_) return;
  if (id == ID_GOOD || id == ID_BAD) return PressResultButton();  // The click has released it.
  RunTrainerCommand(id, *owner_, Handle(), CComboBox(category_box_.Handle()).SelectedText());
}

bool CTrainerBar::OnToolTipNeedText(NMHDR& request) const {
  const std::string text = Handle() ? ToolTipText(static_cast<int>(request.idFrom)) : "";
  if (request.code == TTN_GETDISPINFOW) {
    AnswerToolTipRequest<NMTTDISPINFOW>(request, ToWide(text));
  } else {
    AnswerToolTipRequest<NMTTDISPINFOA>(request, text);
  }
  return Handle() != nullptr;
}

std::string CTrainerBar::ToolTipText(int button) const {
  if (button == ResultButton()) return ResultText(*result_);
  switch (button) {
    case ID_GOOD:
      return "Good";
    case ID_BAD:
      return "Bad";
    case ID_TRAIN_MENU:
      return "Train it";
    case ID_TEST_MENU:
      return "Test it";
    default:
      return "";
  }
}

std::optional<LRESULT> CTrainerBarContainer::OnMessage(const CMessage& message) {
  switch (message.id) {
    case WM_COMMAND:
      bar_.OnCommand(LOWORD(message.wparam));
      return 0;
    case WM_NOTIFY: {
      NMHDR& header = *reinterpret_cast<NMHDR*>(message.lparam);
      if (header.code != TTN_GETDISPINFOA && header.code != TTN_GETDISPINFOW) return std::nullopt;
      return bar_.OnToolTipNeedText(header);
    }
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(message.wparam));
      return TRUE;
    default:
      return std::nullopt;
  }
}

// The toolbar is transparent.
void CTrainerBarContainer::PaintBackground(HDC context) const {
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(context, &client, GetSysColorBrush(COLOR_BTNFACE));
}
