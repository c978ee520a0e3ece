#include "addin/browser_page.h"

#include "classifier/page_document.h"
#include "tests/browser/browser_window.h"
#include "tests/support/test.h"

using namespace std::chrono_literals;

namespace {

struct CPageInWindow {
  CWeb web;
  CBrowserWindow window{web};
  CBrowserPage page{window.Browser()};
};

}  // namespace

TEST_CASE_FIXTURE(CPageInWindow, "Texts come body first, then images, then frames depth first") {
  web.Add("http://top/",
          "<meta charset='UTF-8'><title>Caf\xC3\xA9</title><iframe src='http://a/'></iframe>"
          "<img alt='image'><img>top<iframe src='http://b/'></iframe>");
  web.Add("http://a/", "<title>unread</title>a<iframe src='http://inner/'></iframe>");
  web.Add("http://inner/", "inner");
  web.Add("http://b/", "b");
  window.Visit("http://top/");

  CPageDocument document("");
  page.ExtractPageText(document);
  CHECK(document.Charset() == "utf-8");
  CHECK(document.Tokens() == CStringList{"caf\xE9", "top", "image", "a", "inner", "b"});
}

TEST_CASE_FIXTURE(CPageInWindow, "A page is only as ready as its slowest frame") {
  web.Add("http://top/", "<iframe src='http://frame/'></iframe>");
  for (const Progress progress : {Progress::kStallsLoading, Progress::kStallsInteractive}) {
    web.Add("http://frame/", "", progress);
    window.Visit("http://top/");
    CHECK(page.AllFramesLoaded(Frames::kTopOnly));
    CHECK(page.AllFramesLoaded(Frames::kAll) == (progress == Progress::kStallsInteractive));
    CHECK(!page.AllFramesComplete(Frames::kAll));
    window.FinishStalledLoads();
    CHECK(page.AllFramesComplete(Frames::kAll));
  }
}

TEST_CASE_FIXTURE(CPageInWindow, "Waiting ends with the load, the time limit or the thread's end") {
  web.Add("http://quick/", "");
  web.Add("http://slow/", "", Progress::kStallsInteractive);
  CHECK(page.NavigateAndWait("http://quick/").result == S_OK);
  CHECK(page.GetLocationURL() == "http://quick/");

  const auto [result, timed_out, shows_own_page] = page.NavigateAndWait("http://slow/", 150ms);
  CHECK((result == E_FAIL && timed_out && shows_own_page));

  PostQuitMessage(7);
  CHECK(page.NavigateAndWait("http://slow/").result == E_ABORT);
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0)) DispatchMessageA(&message);
  CHECK(message.wParam == 7);
}

TEST_CASE_FIXTURE(CPageInWindow, "Replacing the body removes the background image too") {
  web.Add("http://top/", "<body background='cards.gif'>old</body>");
  window.Visit("http://top/");
  REQUIRE(window.Top().page.body.background == L"cards.gif");
  CHECK(page.ReplaceBody("<p>new</p>") == S_OK);
  CHECK(window.BodyText() == "new");
  CHECK(window.Top().page.body.background.empty());
}

TEST_CASE("Without a browser, every operation fails") {
  const CBrowserPage page(nullptr);
  CPageDocument document("");
  CHECK(!page.GetLocationURL());
  CHECK(!page.AllFramesLoaded(Frames::kAll));
  for (const HRESULT result :
       {page.Navigate("http://a/"), page.FreezeScreen(Painting::kHold), page.ReplaceBody(""),
        page.CollectHeadInfo(document), page.CollectText(document)}) {
    CHECK(result == E_FAIL);
  }
}
