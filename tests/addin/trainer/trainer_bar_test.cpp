#include <windows.h>

#include <commctrl.h>

#include "addin/resources/trainer_dialog_ids.h"
#include "addin/resources/trainer_ids.h"
#include "platform/win32/list_controls.h"
#include "platform/win32/wide_text.h"
#include "tests/addin/meanwhile.h"
#include "tests/addin/trainer/band_window.h"
#include "tests/support/test.h"
#include "util/logger.h"

namespace {

struct CBar : CBandWindow {
  CComboBox CategoryBox() const { return CComboBox(GetDlgItem(Bar(), IDC_TRAINER_CATEGORY)); }

  std::string ToolTip(int button) const {
    NMTTDISPINFOW request{};
    request.hdr = {reinterpret_cast<HWND>(SendMessageA(Bar(), TB_GETTOOLTIPS, 0, 0)),
                   static_cast<UINT_PTR>(button), TTN_GETDISPINFOW};
    request.lpszText = request.szText;
    SendMessageA(Bar(), WM_NOTIFY, button, reinterpret_cast<LPARAM>(&request));
    return ToMultiByte(request.lpszText);
  }

  // The tool tips of Good and Bad; that of a pressed button stands in brackets.
  std::string Indicators() const {
    return JoinAsText(std::vector{ID_GOOD, ID_BAD}, " ", [&](int button) {
      const bool is_pressed = SendMessageA(Bar(), TB_ISBUTTONPRESSED, button, 0);
      return is_pressed ? "[" + ToolTip(button) + "]" : ToolTip(button);
    });
  }

  void ClickWithMouse(int position) const {
    RECT button{};
    SendMessageA(Bar(), TB_GETITEMRECT, position, reinterpret_cast<LPARAM>(&button));
    REQUIRE(ChildWindowFromPoint(Bar(), {button.left + 5, button.top + 5}) == Bar());
    const LPARAM point = MAKELPARAM(button.left + 5, button.top + 5);
    SendMessageA(Bar(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(Bar(), WM_LBUTTONUP, 0, point);
  }

  // Opens the menu of the button at this position, types the keys, and gives the menu's items.
  CStringList UseMenu(int position, const std::vector<int>& keys) const {
    CStringList items;
    const auto popup = [] { return FindWindowA("#32768", nullptr); };
    const CWhenIdle once_open(popup, [&] {
      const auto menu = reinterpret_cast<HMENU>(SendMessageA(popup(), MN_GETHMENU, 0, 0));
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[100] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back(text);
      }
      for (const int key : keys) PostMessageA(Bar(), WM_KEYDOWN, key, 0);
    });
    ClickWithMouse(position);
    return items;
  }
};

constexpr int kBadPosition = 1;
constexpr int kTrainPosition = 3;
constexpr int kTestPosition = 4;

}  // namespace

TEST_CASE_FIXTURE(CBar, "A shown band gets the verdict in place of the block page") {
  window.Visit(kCasinoUrl);
  CHECK(Outcome(window) == "allowed");
  CHECK(Indicators() == "Good [93% bad in Gambling]");
  ClickWithMouse(kBadPosition);
  CHECK(Indicators() == "Good [93% bad in Gambling]");

  window.Visit(kGardenUrl);
  CHECK(Indicators() == "[93% good] Bad");
  window.Visit("http://dead.example/");
  CHECK(Indicators() == "Good Bad");

  CBrowserWindow other_window(web);
  AddLinkedHelper(other_window);
  other_window.Visit(kCigarUrl);
  CHECK(Outcome(other_window) == "Tobacco 93%");
  CHECK(Indicators() == "Good Bad");
}

TEST_CASE_FIXTURE(CBar, "While the band is hidden, pages are blocked") {
  band->CloseDW(0);
  CHECK(!IsWindowVisible(Bar()));
  window.Visit(kCasinoUrl);
  CHECK(Outcome(window) == "Gambling 93%");

  band->ShowDW(TRUE);
  window.Visit(kCasinoUrl);
  CHECK(Outcome(window) == "allowed");
}

TEST_CASE_FIXTURE(CFilterData, "Objects without a browser are not each other's peers") {
  const auto first = MakeComObject<Tessivar>();
  const auto second = MakeComObject<Tessivar>();
  CHECK(!first->FindPeer());
}

TEST_CASE_FIXTURE(CBar, "A tool tip is cut to 79 characters") {
  UseCategories({SampleCategory(std::string(200, 'x'), kCasinoWords)});
  window.Visit(kCasinoUrl);
  CHECK(ToolTip(ID_BAD) == "93% bad in " + std::string(68, 'x'));
}

TEST_CASE_FIXTURE(CBar, "The menus name the chosen category, and run the chosen tool") {
  CHECK(CategoryBox().SelectedText() == "Gambling");
  CategoryBox().SelectText("Tobacco");
  window.Visit(kCigarUrl);
  CHECK(UseMenu(kTestPosition, {VK_ESCAPE}) ==
        CStringList{"Remove temp HTML files", "", "Test \"Tobacco\"", "", "Test all"});
  CHECK(UseMenu(kTrainPosition, {VK_DOWN, VK_DOWN, VK_RETURN}) ==
        CStringList{"Categorize it", "", "Log it", "Save it", "", "Config \"Tobacco\"", "",
                    "Re-train and test \"Tobacco\"", "", "Re-generate the content file (ed1)"});
  CHECK(folder.Read("ContentFiltering.log").find("URL: " + kCigarUrl) != std::string::npos);
  CHECK(!GetLogger().GetOutputs().file);
}

TEST_CASE_FIXTURE(CBar, "The filing commands ask first, and then append the page's address") {
  const struct {
    int command;
    std::string question, list;
  } cases[] = {
      {ID_TRAIN_AS_GOOD, "Is it OK to allow the content of this URL?", "Gambling-no.txt"},
      {ID_TRAIN_AS_BAD, "Is it OK to block the content of this URL?", "Gambling-yes.txt"},
      {ID_TEST_AS_GOOD, "Is it OK to allow the content of this URL in the test?", "test-good.txt"},
      {ID_TEST_AS_BAD, "Is it OK  to block the content of this URL in the test?",
       "test-bad-Gambling.txt"},
  };
  window.Visit(kCasinoUrl);
  for (const auto& c : cases) {
    DriveDialogs([&] { Command(c.command); }, [](CUser& user) { user.Acknowledge(IDCANCEL); });
    CHECK(!folder.Has(c.list));
    CHECK(MessageAfter(c.command) == c.question);
    CHECK(folder.Read(c.list) == kCasinoUrl + "\r\n");
  }
}

TEST_CASE_FIXTURE(CBar, "The other commands save the page, or open their dialog") {
  window.Visit(kCasinoUrl);
  Command(ID_SAVE_PAGE);
  CPageDocument saved(kCasinoUrl);
  CHECK(saved.LoadFromFile(folder.PathOf("HTML")));
  CHECK(saved.Texts() == CStringList{kCasinoWords});

  DriveDialogs(
      [&] {
        for (const int id : {ID_CATEGORIZE, ID_CONFIGURE, ID_REMOVE_TEMP_FILES}) Command(id);
      },
      [](CUser& user) {
        CHECK(user.Await("Categorize It").Text(IDC_PAGE_URL) == kCasinoUrl);
        user.Await("Categorize It").Click(IDCANCEL);
        CHECK(user.Await("Configure Parameters").Text(IDC_CATEGORY) == "Gambling");
        user.Await("Configure Parameters").Click(IDCANCEL);
        user.Await("Remove Temp Files").Click(IDCANCEL);
      });
}

TEST_CASE_FIXTURE(CBar, "The band fills in only what the browser asks about") {
  DESKBANDINFO info{};
  info.dwMask = DBIM_TITLE | DBIM_MAXSIZE | DBIM_BKCOLOR;
  CHECK(band->GetBandInfo(0, 0, &info) == S_OK);
  CHECK(info.dwMask == (DBIM_TITLE | DBIM_MAXSIZE));
  CHECK(ToMultiByte(info.wszTitle) == "Veltrane");
  CHECK((info.ptMaxSize.x == -1 && info.ptMaxSize.y == 25 && info.ptMinSize.x == 0));
  CHECK(band->GetBandInfo(0, 0, nullptr) == E_INVALIDARG);
}

TEST_CASE_FIXTURE(CBar, "A band needs a site with a window, and takes its windows with it") {
  CHECK(MakeComObject<Tessivar>()->CreateBarWindow(window.Browser()) == E_FAIL);

  const HWND container = GetParent(Bar());
  band.Reset();
  window.Close();
  CHECK(!IsWindow(container));
  CHECK(window.LiveReferences() == 0);
}
