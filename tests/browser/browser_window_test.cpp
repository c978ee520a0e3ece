#include "tests/browser/browser_window.h"

#include "platform/win32/com_values.h"
#include "tests/browser/html/encoding.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

namespace {

// Notes each event as its name, with a star when it names a frame's browser.
class CEventRecorder : public CComObject<IDispatch> {
 public:
  explicit CEventRecorder(CBrowserWindow& window) : browser_(window.Browser()) {
    ComPtr<IConnectionPoint> point;
    QueryAs<IConnectionPointContainer>(browser_)->FindConnectionPoint(__uuidof(DWebBrowserEvents2),
                                                                      &point);
    DWORD cookie = 0;
    point->Advise(this, &cookie);
  }

  std::string TakeEvents() { return JoinWithChar(std::exchange(events_, {}), ' '); }

  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

  STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                      EXCEPINFO*, UINT*) override {
    static const std::map<DISPID, std::string> kNames = {{DISPID_BEFORENAVIGATE2, "before"},
                                                         {DISPID_DOWNLOADBEGIN, "begin"},
                                                         {DISPID_NAVIGATEERROR, "error"},
                                                         {DISPID_NAVIGATECOMPLETE2, "arrived"},
                                                         {DISPID_DOWNLOADCOMPLETE, "fetched"},
                                                         {DISPID_DOCUMENTCOMPLETE, "complete"},
                                                         {DISPID_ONQUIT, "quit"}};
    const UINT count = parameters->cArgs;
    const bool names_frame = count > 0 && parameters->rgvarg[count - 1].pdispVal != browser_;
    events_.push_back(kNames.at(event) + (names_frame ? "*" : ""));
    return S_OK;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override { return InterfaceAmong<IDispatch>(*this, iid); }

  IDispatch* browser_;
  CStringList events_;
};

std::string FrameTexts(const CFrame& frame) {
  return ToUtf8(frame.page.body.text) + "(" +
         JoinAsText(frame.frames, ",", [](const auto& child) { return FrameTexts(*child); }) + ")";
}

}  // namespace

TEST_CASE("events come in a browser's order, and wait for a stalled frame") {
  CWeb web;
  web.Add("http://a.example/", "<frame src=slow.html><frame src=dead.html>");
  web.Add("http://a.example/slow.html", "slow", Progress::kStallsLoading);
  CBrowserWindow window(web);
  const auto recorder = MakeComObject<CEventRecorder>(window);

  window.Navigate("http://dead.example/");
  CHECK(recorder->TakeEvents() == "");
  window.DispatchUntilIdle();
  CHECK(recorder->TakeEvents() == "before begin error arrived fetched complete");

  window.Visit("http://a.example/");
  CHECK(recorder->TakeEvents() ==
        "before begin arrived before* arrived* before* error* arrived* complete*");
  CHECK(window.Top().frames[0]->ready_state == READYSTATE_LOADING);
  window.FinishStalledLoads();
  window.Close();
  CHECK(recorder->TakeEvents() == "complete* fetched complete quit");
}

TEST_CASE("frames come from the web or from beside the page's file, and never from an ancestor") {
  const CTempFolder folder;
  folder.MakeFolder("sub");
  folder.Write("sub\\a b.html", "beside<iframe src='../leaf.html#x'></iframe><iframe src=/top>");
  folder.Write("leaf.html", "leaf");
  CWeb web;
  web.Add("http://a.example/web.html", "web");
  web.AddFile("http://a.example/top",
              folder.Write("top.html", "<frame src=sub/a%20b.html?q><frame src=web.html><frame>"));
  CBrowserWindow window(web);
  window.Visit("http://a.example/top");
  CHECK(FrameTexts(window.Top()) == "(beside(leaf()),web(),())");
}

TEST_CASE("the document model counts its references and refuses the chosen call") {
  const CWeb web;
  CBrowserWindow window(web);
  {
    ComPtr<IDispatch> document;
    window.RefuseCall(2);
    CHECK(window.Browser()->get_Document(&document) == S_OK);
    CHECK(!QueryAs<IHTMLDocument2>(document.Get()));
    CHECK(window.HasRefused());

    ComPtr<IHTMLElement> body;
    REQUIRE(QueryAs<IHTMLDocument2>(document.Get())->get_body(&body) == S_OK);
    CHECK(body->put_innerHTML(CBstr("<b>new</b>").Get()) == S_OK);
    CHECK(body->click() == E_NOTIMPL);
    const ComPtr<IWebBrowser2> browser = window.Browser();
    CHECK(window.LiveReferences() == 3);
  }
  CHECK(window.LiveReferences() == 0);
  CHECK(window.WrittenBody() == "<b>new</b>");
  CHECK(window.BodyText() == "new");
}

TEST_CASE("a frameset's body is fixed, and writing the document anew replaces it whole") {
  CWeb web;
  web.Add("http://a.example/", "<frameset><frame src='http://b.example/'></frameset>");
  web.Add("http://b.example/", "framed");
  CBrowserWindow window(web);
  window.Visit("http://a.example/");
  ComPtr<IDispatch> dispatch;
  REQUIRE(window.Browser()->get_Document(&dispatch) == S_OK);
  const auto document = QueryAs<IHTMLDocument2>(dispatch.Get());
  ComPtr<IHTMLElement> body;
  REQUIRE(document->get_body(&body) == S_OK);
  CHECK(FAILED(body->put_innerHTML(CBstr("<b>new</b>").Get())));
  CHECK(window.Top().frames.size() == 1);

  CVariant none;
  ComPtr<IDispatch> opened;
  CHECK(document->open(CBstr("text/html").Get(), none.Get(), none.Get(), none.Get(), &opened) ==
        S_OK);
  CHECK(document->write(CTextArray("<p>new</p>").Get()) == S_OK);
  CHECK(document->close() == S_OK);
  CHECK(window.Top().frames.empty());
  CHECK(window.BodyText() == "new");
  CHECK(window.WrittenBody() == "<p>new</p>");
}

TEST_CASE("an error status shows the server's page, or else the browser's own") {
  CWeb web;
  web.Add("http://a.example/", "sorry", Progress::kCompletes, 404);
  web.Add("http://b.example/", "", Progress::kCompletes, 500);
  CBrowserWindow window(web);
  const auto recorder = MakeComObject<CEventRecorder>(window);
  const struct {
    std::string url, document_url, text;
  } cases[] = {
      {"http://a.example/", "http://a.example/", "sorry"},
      {"http://b.example/", "res://shdoclc.dll/http_500.htm#http://b.example/",
       "The page cannot be displayed"},
      {"http://c.example/", "res://shdoclc.dll/dnserror.htm#http://c.example/",
       "The page cannot be displayed"},
  };
  for (const auto& [url, document_url, text] : cases) {
    window.Visit(url);
    CHECK(recorder->TakeEvents() == "before begin error arrived fetched complete");
    CHECK(window.Top().document_url == document_url);
    CHECK(window.BodyText() == text);
  }
}
