#include "tests/browser/browser_window.h"

#include <functional>

#include "platform/win32/com_values.h"
#include "tests/browser/html/encoding.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

namespace {

// Notes each event as its name, with a star when it names a frame's browser.
class CEventRecorder : public CComObject<IDispatch> {
 public:
  // Each event may also be seen as it comes.
  explicit CEventRecorder(CBrowserWindow& window,
                          std::function<void(const std::string&)> on_event = nullptr)
      : browser_(window.Browser()), on_event_(std::move(on_event)) {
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
    if (on_event_) on_event_(events_.back());
    return S_OK;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override { return InterfaceAmong<IDispatch>(*this, iid); }

  IDispatch* browser_;
  std::function<void(const std::string&)> on_event_;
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
        "before begin arrived before* begin arrived* before* begin error* arrived* fetched "
        "complete* fetched");
  CHECK(window.Top().frames[0]->ready_state == READYSTATE_LOADING);
  window.FinishStalledLoads();
  window.Close();
  CHECK(recorder->TakeEvents() == "fetched complete* complete quit");
}

TEST_CASE("a frame is made when its load begins, and a late part comes after the frames") {
  CWeb web;
  web.Add("http://a.example/", "early<iframe src=b.html></iframe>\r\n<!-- late -->\nlate",
          Progress::kArrivesLate);
  web.Add("http://a.example/b.html", "framed");
  CBrowserWindow window(web);
  CStringList seen;
  const auto recorder = MakeComObject<CEventRecorder>(window, [&](const std::string& event) {
    if (!event.starts_with("before") && !event.starts_with("complete")) return;
    ComPtr<IDispatch> document;
    window.Browser()->get_Document(&document);
    ComPtr<IEnumUnknown> frames;
    QueryAs<IOleContainer>(document.Get())->EnumObjects(OLECONTF_EMBEDDINGS, &frames);
    ComPtr<IUnknown> frame;
    const bool has_frame = frames->Next(1, &frame, nullptr) == S_OK;
    seen.push_back(event + ":" + window.BodyText() + (has_frame ? "+frame" : ""));
  });
  window.Visit("http://a.example/");
  CHECK(seen == CStringList{"before:", "before*:early+frame", "complete*:early+frame",
                            "complete:early\r\nlate+frame"});

  window.NavigateFrame(0, "http://c.example/");
  window.DispatchUntilIdle();
  CHECK(
      recorder->TakeEvents().ends_with("complete before* begin error* arrived* fetched complete*"));
  CHECK(window.Top().frames[0]->url == "http://c.example/");
}

TEST_CASE("a document that is not HTML has a ready state, and nothing of the document model") {
  const CTempFolder folder;
  CWeb web;
  web.AddFile("http://a.example/leaflet", folder.Write("leaflet.PDF", "%PDF-1.4 casino"));
  CBrowserWindow window(web);
  window.Visit("http://a.example/leaflet");
  READYSTATE state = READYSTATE_UNINITIALIZED;
  CHECK(window.Browser()->get_ReadyState(&state) == S_OK);
  CHECK(state == READYSTATE_COMPLETE);
  ComPtr<IDispatch> document;
  REQUIRE(window.Browser()->get_Document(&document) == S_OK);
  CHECK(!QueryAs<IHTMLDocument2>(document.Get()));
  CHECK(!QueryAs<IOleContainer>(document.Get()));
}

TEST_CASE("stopping ends the load where it is") {
  CWeb web;
  web.Add("http://a.example/", "<iframe src=b.html></iframe>");
  web.Add("http://a.example/b.html", "framed", Progress::kStallsLoading);
  CBrowserWindow window(web);
  const auto recorder = MakeComObject<CEventRecorder>(window);
  window.Navigate("http://a.example/");
  window.DispatchUntilIdle();
  CHECK(window.Browser()->Stop() == S_OK);
  window.FinishStalledLoads();
  CHECK(recorder->TakeEvents() == "before begin arrived before* begin arrived* fetched");
  CHECK(window.Top().ready_state == READYSTATE_INTERACTIVE);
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

  VARIANT omitted{};
  omitted.vt = VT_ERROR;
  omitted.scode = DISP_E_PARAMNOTFOUND;
  CVariant empty, replace("replace"), window_name("_self");
  const BSTR html = CBstr("text/html").Detach();
  ComPtr<IDispatch> opened;
  CHECK(document->open(html, empty.Get(), omitted, omitted, &opened) == E_INVALIDARG);
  CHECK(document->open(html, omitted, empty.Get(), omitted, &opened) == E_INVALIDARG);
  CHECK(document->open(html, window_name.Get(), omitted, omitted, &opened) == E_NOTIMPL);
  CHECK(window.Top().frames.size() == 1);

  CHECK(document->open(html, replace.Get(), omitted, omitted, &opened) == S_OK);
  CHECK(document->write(CTextArray("<p>new</p>").Get()) == S_OK);
  CHECK(document->close() == S_OK);
  CHECK(window.Top().frames.empty());
  CHECK(window.BodyText() == "new");
  CHECK(window.WrittenBody() == "<p>new</p>");
  CHECK(!window.Top().has_own_history_entry);

  CHECK(document->open(html, omitted, omitted, omitted, &opened) == S_OK);
  CHECK(window.Top().has_own_history_entry);
  SysFreeString(html);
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
