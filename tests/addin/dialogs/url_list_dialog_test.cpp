/*
 * Edits the whitelist and the blacklist through their dialogs, then checks the saved sections and
 * how pages fare under them. Both dialogs follow the same rules, so the tests on CEitherListTest
 * run once for each list, with the differences held in a CListUnderTest. Edit goes through the
 * settings dialog to the list's own dialog and hands that to a script. The entries go to the file
 * when the list's dialog is closed with OK. Some tests then open a new window, which has to load
 * them from there.
 */
#include "tests/addin/dialogs/administrator.h"
#include "tests/support/read_only_file.h"
#include "tests/support/test.h"

namespace {

struct CListUnderTest {
  int button;
  const char* caption;
  int list_box;
  const char* section;
  const char* other_section;
  const char* other_list_message;

  // Runs the script on the open dialog, which it must close.
  void Edit(CBrowserWindow& window,
            const std::function<void(CUser&, const CShownDialog&)>& script) const {
    // The settings dialog is cancelled after the script. A list that is saved nonetheless was
    // written by OK in its own dialog.
    RunSettingsCommand(window, [&](CUser& user) {
      user.Await(kSettingsCaption).Click(button);
      script(user, user.Await(caption));
      user.Await(kSettingsCaption).Click(IDCANCEL);
    });
  }
};

constexpr CListUnderTest kWhitelist{
    IDC_EDIT_WHITELIST, kWhitelistCaption, IDC_WHITELIST,
    "WhiteList",        "BlackList",       "This URL already exists in the Blacklist."};
constexpr CListUnderTest kBlacklist{
    IDC_EDIT_BLACKLIST, "Edit Blacklist", IDC_BLACKLIST,
    "BlackList",        "WhiteList",      "This URL already exists in the Whitelist."};

// The subcases sit in the constructor, so a test that uses this fixture runs twice, once for each
// list. Each run starts with three entries in the list under test and one in the other.
struct CEitherListTest : CInstalledFilter {
  CEitherListTest() {
    SUBCASE("whitelist") { list = kWhitelist; }
    SUBCASE("blacklist") { list = kBlacklist; }
    SetList(list.section, {"http://m.example", "http://n.example", "http://o.example"});
    SetList(list.other_section, {"http://other.example"});
  }

  CListUnderTest list{};
};

// Takes narrow or wide text. The scripts tell the result from the field: it is empty after an
// entry is accepted, and keeps its text after a refusal.
template <typename Text>
void Add(const CShownDialog& dialog, const Text& url) {
  dialog.Type(IDC_URL, url).Click(IDC_ADD_URL);
}

constexpr char kIncompleteCharacter[] =
    "The URL holds an incomplete character, which cannot be stored. Please type it again.";

}  // namespace

TEST_CASE_FIXTURE(CEitherListTest, "A list is saved in lower case, last entry first") {
  CFilteredWindow window(web);
  list.Edit(window, [&](CUser&, const CShownDialog& dialog) {
    // OK is disabled until the list has changed, and the removal below enables it.
    CHECK_FALSE(dialog.IsEnabled(IDOK));
    dialog.Select(list.list_box, {"http://m.example", "http://o.example"}).Click(IDC_REMOVE_URLS);
    CHECK(dialog.IsEnabled(IDOK));
    // The scheme is put in front where it is missing, and a closing slash or blank is dropped. The
    // empty text adds nothing.
    for (const char* url : {"z.example/", "http://z.example", "Z.example", "a.example ", ""}) {
      Add(dialog, url);
      CHECK(dialog.Text(IDC_URL) == "");
    }
    dialog.Click(IDOK);
  });
  // Entries are saved in descending order: "n" is what the removal left, and it stands between the
  // new "z" and "a". Of the three spellings of "z.example", two lines are saved.
  CHECK(ReadListSection(list.section) == CStringList{"http://z.example", "http://z.example",
                                                     "http://n.example", "http://a.example"});
}

TEST_CASE_FIXTURE(CEitherListTest, "An entry keeps no blank at either end, and needs a host") {
  CFilteredWindow window(web);
  list.Edit(window, [&](CUser&, const CShownDialog& dialog) {
    // Refused as an empty one is: no message, and the text stays for mending.
    for (const std::string url :
         {"/", " / ", "http://", "http:// /", "https:///", "http:///x", "http://?q", "me@/"}) {
      Add(dialog, url);
      CHECK(dialog.Text(IDC_URL) == url);
    }
    // Still the three entries of the fixture, so none of the texts above was added.
    CHECK(dialog.Items(list.list_box).size() == 3);
    // Blanks are trimmed again after the slash: "a.example /" loses the slash and then the space
    // before it. Tab, line end and the control character 0x1A count as blanks too, while a user
    // name and password before the host are kept.
    for (const char* url :
         {"a.example /", "b.example\t/ ", "c.example\r\n", "me:pw@d.example", "e.example\x1A"}) {
      Add(dialog, url);
      CHECK(dialog.Text(IDC_URL) == "");
    }
    dialog.Click(IDOK);
  });
  CHECK(ReadListSection(list.section) == CStringList{"http://o.example", "http://n.example",
                                                     "http://me:pw@d.example", "http://m.example",
                                                     "http://e.example", "http://c.example",
                                                     "http://b.example", "http://a.example"});
}

TEST_CASE_FIXTURE(CEitherListTest, "An entry keeps the scheme it was typed with, in any case") {
  const CStringList pages = {"http://bad.example/page", "https://bad.example/page",
                             "ftp://files.example/a"};
  // The section is a plain char pointer, and the string_view makes this compare the letters rather
  // than the addresses.
  const bool is_whitelist = list.section == std::string_view("WhiteList");
  const std::string outcome = is_whitelist ? "allowed" : "Blacklist 100%";
  // For the whitelist the pages hold words that are otherwise blocked as gambling, so only the
  // list can let them pass. For the blacklist the outcome itself names the list.
  for (const std::string& page : pages) web.Add(page, is_whitelist ? kCasinoWords : kGardenWords);
  {
    CFilteredWindow window(web);
    list.Edit(window, [&](CUser&, const CShownDialog& dialog) {
      for (const char* url : {"HTTP://Bad.Example", "Https://Bad.Example/", "ftp://Files.Example",
                              "ftp://Files.Example/"}) {
        Add(dialog, url);
        CHECK(dialog.Text(IDC_URL) == "");
      }
      dialog.Click(IDOK);
    });
  }
  // The two spellings of the ftp address end as one entry, since the closing slash is dropped.
  // "https" sorts above "http:" because "s" follows the colon.
  CHECK(ReadListSection(list.section) == CStringList{"https://bad.example", "http://o.example",
                                                     "http://n.example", "http://m.example",
                                                     "http://bad.example", "ftp://files.example"});
  // A new window loads the lists again.
  CFilteredWindow window(web);
  for (const std::string& page : pages) {
    CAPTURE(page);
    CHECK(window.See(page) == outcome);
  }
  list.Edit(window, [&](CUser& user, const CShownDialog& dialog) {
    Add(dialog, "HTTP://Other.example/page");
    CHECK(user.Acknowledge().text == list.other_list_message);
    dialog.Click(IDCANCEL);
  });
}

TEST_CASE_FIXTURE(CEitherListTest, "An address that the other list covers is refused") {
  CFilteredWindow window(web);
  list.Edit(window, [&](CUser& user, const CShownDialog& dialog) {
    dialog.Type(IDC_URL, "me@Other.example/page").PressKey(VK_RETURN);
    CHECK(user.Acknowledge().text == list.other_list_message);
    CHECK(dialog.Text(IDC_URL) == "me@Other.example/page");
    dialog.Click(IDOK);
  });
  CHECK(ReadListSection(list.section).size() == 3);
}

TEST_CASE_FIXTURE(CEitherListTest,
                  "An entry beyond the code page is kept as the browser gives it") {
  CFilteredWindow window(web);
  list.Edit(window, [&](CUser& user, const CShownDialog& dialog) {
    // The first two characters beyond ASCII are on the code page and are stored as one byte each.
    // The third is not, and is stored as its UTF-8 bytes in escaped form, "%c4%81".
    Add(dialog, std::wstring(L"\u0161.example/\u20ac\u0101"));
    for (const std::wstring url : {L"a.example/\xD800", L"b.example/\xDFFF"}) {  // Lone halves.
      Add(dialog, url);
      CHECK(user.Acknowledge().text == kIncompleteCharacter);
      // The focus goes back to the field, where the text can be mended.
      CHECK(dialog.FocusedControl() == IDC_URL);
    }
    // Three entries from the fixture and the one accepted above.
    CHECK(dialog.Items(list.list_box).size() == 4);
    dialog.Click(IDOK);
  });
  // In the code page, "\u0161" is 0x9A and "\u20ac" 0x80.
  CHECK(ReadListSection(list.section) == CStringList{"http://\x9A.example/\x80%c4%81",
                                                     "http://o.example", "http://n.example",
                                                     "http://m.example"});
}

TEST_CASE_FIXTURE(CInstalledFilter, "A list entry beyond the code page names that address alone") {
  // The pages are registered under the UTF-8 bytes of their addresses, while the script types the
  // same addresses as wide text.
  const std::string kCyrillicUrl =
      "http://casino.\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80/";
  // Differs from the casino page's host only in the macron on its last "o".
  const std::string kMacronUrl = "http://casin\xC5\x8D.example/";
  web.Add(kCyrillicUrl, kGardenWords);
  web.Add(kMacronUrl, kCasinoWords);
  {
    CFilteredWindow window(web);
    const auto add = [&](const CListUnderTest& list, const std::wstring& url) {
      list.Edit(window, [&](CUser&, const CShownDialog& dialog) {
        Add(dialog, url);
        dialog.Click(IDOK);
      });
    };
    add(kBlacklist, L"http://casino.\u043f\u0440\u0438\u043c\u0435\u0440");
    add(kWhitelist, L"http://casin\u014d.example");
  }
  CHECK(ReadListSection("BlackList") ==
        CStringList{"http://casino.%d0%bf%d1%80%d0%b8%d0%bc%d0%b5%d1%80"});
  CHECK(ReadListSection("WhiteList") == CStringList{"http://casin%c5%8d.example"});
  // A new window loads the lists from the file.
  CFilteredWindow window(web);
  CHECK(window.See(kCyrillicUrl) == "Blacklist 100%");
  CHECK(window.See(kMacronUrl) == "allowed");
  CHECK(window.See(kCasinoUrl) == "Gambling 93%");
}

TEST_CASE_FIXTURE(CEitherListTest, "A list that cannot be written stays as it was") {
  CFilteredWindow window(web);
  const CReadOnlyFile read_only(CFreshSettings::Path());
  list.Edit(window, [](CUser& user, const CShownDialog& dialog) {
    Add(dialog, "a.example");
    dialog.Click(IDOK);
    CHECK(user.Acknowledge().text == kCannotWrite);
    dialog.Click(IDCANCEL);
  });
  // Opening the dialog again shows the three entries from before, so the refused one was not kept
  // in memory either.
  list.Edit(window, [&](CUser&, const CShownDialog& dialog) {
    CHECK(dialog.Items(list.list_box).size() == 3);
    dialog.Click(IDCANCEL);
  });
}

TEST_CASE_FIXTURE(CInstalledFilter, "Saved lists decide the next page, the whitelist by host") {
  const CStringList look_alikes = {"http://casino.example.evil.example/",
                                   "http://casino.examples.net/"};
  for (const std::string& url : look_alikes) web.Add(url, kCasinoWords);
  web.Add("http://garden.example.other.example/", kGardenWords);
  CFilteredWindow window(web);
  const auto add = [&](const CListUnderTest& list, const std::string& url) {
    list.Edit(window, [&](CUser&, const CShownDialog& dialog) {
      Add(dialog, url);
      dialog.Click(IDOK);
    });
  };
  add(kWhitelist, "casino.example/");
  add(kBlacklist, "garden.example");
  CHECK(window.See(kCasinoUrl) == "allowed");
  for (const std::string& url : look_alikes) CHECK(window.See(url) == "Gambling 93%");
  CHECK(window.See(kGardenUrl) == "Blacklist 100%");
  // The blacklist reaches further: this host only begins with "garden.example", and its page is
  // blocked all the same.
  CHECK(window.See("http://garden.example.other.example/") == "Blacklist 100%");
}
