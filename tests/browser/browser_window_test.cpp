#include "tests/browser/browser_window.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/win32/com_values.h"
#include "tests/browser/html/encoding.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

namespace {

// Notes each event as its name, with a star when it names a frame's browser.
class CEventRecorder : public CComObject<IDispatch> {
 public:
  // Each event may also be seen as it comes, with the browser that it names, or null.
  using OnEvent = std::function<void(const std::string& event, IDispatch* browser)>;

  explicit CEventRecorder(CBrowserWindow& window, OnEvent on_event = nullptr)
      : browser_(window.Browser()), on_event_(std::move(on_event)) {
    ComPtr<IConnectionPoint> point;
    QueryAs<IConnectionPointContainer>(browser_)->FindConnectionPoint(__uuidof(DWebBrowserEvents2),
                                                                      &point);
    DWORD cookie = 0;
    point->Advise(this, &cookie);
  }

  std::string TakeEvents() {
    addresses_.clear();
    return JoinWithChar(std::exchange(events_, {}), ' ');
  }

  // What TakeEvents would give, each event with the address that it names, as "before*@URL".
  CStringList AddressedEvents() const {
    CStringList events;
    for (size_t i = 0; i < events_.size(); ++i) events.push_back(events_[i] + "@" + addresses_[i]);
    return events;
  }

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
    IDispatch* const named = count > 0 ? parameters->rgvarg[count - 1].pdispVal : nullptr;
    events_.push_back(kNames.at(event) + (count > 0 && named != browser_ ? "*" : ""));
    const VARIANT* url = count > 1 ? parameters->rgvarg[count - 2].pvarVal : nullptr;
    addresses_.push_back(url && url->vt == VT_BSTR ? ToUtf8(url->bstrVal) : "");
    if (on_event_) on_event_(events_.back(), named);
    return S_OK;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override { return InterfaceAmong<IDispatch>(*this, iid); }

  IDispatch* browser_;
  OnEvent on_event_;
  CStringList events_;
  CStringList addresses_;
};

READYSTATE ReadyStateOf(IDispatch* browser) {
  READYSTATE state = READYSTATE_UNINITIALIZED;
  QueryAs<IWebBrowser2>(browser)->get_ReadyState(&state);
  return state;
}

// Where each event of a frame's came, by its name and the frame's address.
class CEventPlaces {
 public:
  explicit CEventPlaces(const CStringList& events) {
    for (size_t i = 0; i < events.size(); ++i) {
      std::string event = events[i];
      if (const auto star = event.find('*'); star != event.npos) event.erase(star, 1);
      places_.emplace(event, i);
    }
  }

  // Npos for an event that did not come.
  size_t operator()(const std::string& event, const std::string& url) const {
    const auto found = places_.find(event + "@" + url);
    return found == places_.end() ? std::string::npos : found->second;
  }

 private:
  std::map<std::string, size_t> places_;
};

// Every download that begins completes, and never before it begins.
bool DownloadsPair(const CStringList& events) {
  int open = 0;
  for (const std::string& event : events) {
    open += event.starts_with("begin@") ? 1 : event.starts_with("fetched@") ? -1 : 0;
    if (open < 0) return false;
  }
  return open == 0;
}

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
  const auto recorder =
      MakeComObject<CEventRecorder>(window, [&](const std::string& event, IDispatch*) {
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
  CHECK(recorder->TakeEvents() == "before begin arrived before* begin arrived* fetched fetched");
  CHECK(window.Top().ready_state == READYSTATE_INTERACTIVE);
}

TEST_CASE("text that arrives late goes on after a replaced body, and not into a document anew") {
  CWeb web;
  web.Add("http://a.example/", "<iframe src=b.html></iframe>early\n<!-- late -->\n<p>late",
          Progress::kArrivesLate);
  web.Add("http://a.example/b.html", "framed");
  for (const bool is_written_anew : {false, true}) {
    CAPTURE(is_written_anew);
    CBrowserWindow window(web);
    const auto recorder =
        MakeComObject<CEventRecorder>(window, [&](const std::string& event, IDispatch*) {
          if (event != "complete*") return;
          ComPtr<IDispatch> dispatch;
          window.Browser()->get_Document(&dispatch);
          const auto document = QueryAs<IHTMLDocument2>(dispatch.Get());
          ComPtr<IHTMLElement> body;
          document->get_body(&body);
          if (!is_written_anew) {
            body->put_innerHTML(CBstr("<p>blocked").Get());
          } else {
            document->write(CTextArray("<p>blocked").Get());
            document->close();
          }
        });
    window.Visit("http://a.example/");
    CHECK(window.BodyText() == (is_written_anew ? "blocked" : "blocked\r\nlate"));
    CHECK(window.Top().frames.empty());
  }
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

  const auto recorder = MakeComObject<CEventRecorder>(window);
  CHECK(document->open(html, replace.Get(), omitted, omitted, &opened) == S_OK);
  CHECK(recorder->TakeEvents() == "begin");
  CHECK(document->write(CTextArray("<p>new</p>").Get()) == S_OK);
  CHECK(document->close() == S_OK);
  CHECK(recorder->TakeEvents() == "fetched");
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

TEST_CASE(
    "a refresh halts what was on its way, fetches the top anew with one download, and keeps its "
    "ready state till then") {
  CWeb web;
  web.Add("http://a.example/", "old<iframe src=b.html></iframe>");
  web.Add("http://a.example/b.html", "framed");
  web.Add("http://s.example/", "<iframe src=slow.html></iframe>");
  web.Add("http://s.example/slow.html", "slow", Progress::kStallsInteractive);
  CBrowserWindow window(web);
  std::string seen;
  const auto recorder =
      MakeComObject<CEventRecorder>(window, [&](const std::string& event, IDispatch*) {
        seen +=
            event + ":" + std::to_string(window.Top().ready_state) + ":" + window.BodyText() + " ";
      });
  window.Visit("http://a.example/");
  web.Add("http://a.example/", "new<iframe src=b.html></iframe>");
  seen.clear();
  window.Refresh();
  CHECK(seen == "begin:4:old fetched:4:new ");
  CHECK(window.Top().frames.at(0)->ready_state == READYSTATE_COMPLETE);

  CVariant level(static_cast<LONG>(REFRESH_COMPLETELY));
  CHECK(window.Browser()->Refresh2(&level.Get()) == S_OK);
  window.DispatchUntilIdle();
  CHECK(recorder->TakeEvents().ends_with("complete begin fetched begin fetched"));

  window.Visit("http://s.example/");
  seen.clear();
  window.Refresh();
  CHECK(seen == "fetched:3: begin:3: ");
  CHECK(window.Top().ready_state == READYSTATE_INTERACTIVE);
  window.FinishStalledLoads();
  CHECK(seen == "fetched:3: begin:3: fetched:4: ");
  CHECK(window.History() == CStringList{"about:blank", "http://a.example/", "http://s.example/"});
}

TEST_CASE("the history takes each top-level document, and Back and Forward load its entries") {
  CWeb web;
  for (const char* name : {"a", "b", "c"}) web.Add(FormatText("http://%s.example/", name), name);
  web.Add("http://f.example/", "<iframe src=http://a.example/></iframe>");
  CBrowserWindow window(web);
  const auto recorder = MakeComObject<CEventRecorder>(window);
  const auto history = [&] {
    return JoinWithChar(window.History(), ' ') + " at " + std::to_string(window.HistoryIndex());
  };
  window.Visit("http://a.example/");
  window.Visit("http://b.example/");
  CHECK(history() == "about:blank http://a.example/ http://b.example/ at 2");
  recorder->TakeEvents();
  CHECK(window.GoBack() == S_OK);
  CHECK(recorder->TakeEvents() == "before begin arrived fetched complete");
  CHECK(window.BodyText() == "a");
  CHECK(window.GoForward() == S_OK);
  CHECK(window.BodyText() == "b");
  CHECK(window.GoForward() == E_FAIL);
  CHECK(recorder->TakeEvents() == "before begin arrived fetched complete");
  CHECK(history() == "about:blank http://a.example/ http://b.example/ at 2");

  CVariant url("http://c.example/"), no_history(static_cast<LONG>(navNoHistory)), empty;
  CHECK(window.Browser()->Navigate2(&url.Get(), &no_history.Get(), &empty.Get(), &empty.Get(),
                                    &empty.Get()) == S_OK);
  window.DispatchUntilIdle();
  CHECK(history() == "about:blank http://a.example/ http://c.example/ at 2");
  CHECK(window.GoBack() == S_OK);
  window.Visit("http://f.example/");
  window.NavigateFrame(0, "http://b.example/");
  window.DispatchUntilIdle();
  CHECK(history() == "about:blank http://a.example/ http://f.example/ at 2");

  ComPtr<IDispatch> dispatch;
  REQUIRE(window.Browser()->get_Document(&dispatch) == S_OK);
  const auto document = QueryAs<IHTMLDocument2>(dispatch.Get());
  VARIANT omitted{};
  omitted.vt = VT_ERROR;
  omitted.scode = DISP_E_PARAMNOTFOUND;
  CVariant replace("replace");
  const CBstr html("text/html");
  ComPtr<IDispatch> opened;
  CHECK(document->open(html.Get(), replace.Get(), omitted, omitted, &opened) == S_OK);
  CHECK(history() == "about:blank http://a.example/ http://f.example/ at 2");
  CHECK(document->open(html.Get(), omitted, omitted, omitted, &opened) == S_OK);
  CHECK(history() == "about:blank http://a.example/ http://f.example/ http://f.example/ at 3");

  for (int i = 0; i < 3; ++i) CHECK(window.GoBack() == S_OK);
  CHECK(window.GoBack() == E_FAIL);
  CHECK(window.Top().url == "about:blank");
}

TEST_CASE("a drawn loading order keeps the browser's rules, and its seed replays it") {
  CWeb web;
  web.Add("http://a.example/",
          "<iframe src=f.html></iframe><iframe src=dead.html></iframe>\n<!-- late -->\nlate",
          Progress::kArrivesLate);
  web.Add("http://a.example/f.html", "<iframe src=g.html></iframe><iframe src=h.html></iframe>");
  web.Add("http://a.example/g.html", "g");
  web.Add("http://a.example/h.html", "h", Progress::kStallsInteractive);
  const std::map<std::string, std::string> parents = {
      {"http://a.example/f.html", "http://a.example/"},
      {"http://a.example/dead.html", "http://a.example/"},
      {"http://a.example/g.html", "http://a.example/f.html"},
      {"http://a.example/h.html", "http://a.example/f.html"}};

  std::set<CStringList> orders;
  bool has_late_downloads = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    CAPTURE(seed);
    CBrowserWindow window(web);
    window.SetLoadingOrder(seed, std::chrono::milliseconds(seed <= 5 ? 2 : 0));
    bool completes_when_complete = true;
    const auto recorder =
        MakeComObject<CEventRecorder>(window, [&](const std::string& event, IDispatch* browser) {
          if (event.starts_with("complete")) {
            completes_when_complete &= ReadyStateOf(browser) == READYSTATE_COMPLETE;
          }
        });
    window.Navigate("http://a.example/");
    window.DispatchUntilIdle();
    CHECK(window.BodyText() == "late");
    CHECK(recorder->AddressedEvents().back() != "complete@http://a.example/");
    window.FinishStalledLoads();
    const CStringList events = recorder->AddressedEvents();
    orders.insert(events);

    const CEventPlaces place(events);
    // Downloads of a completed document may follow, and change nothing.
    const auto top_complete = std::ranges::find(events, "complete@http://a.example/");
    REQUIRE(top_complete != events.end());
    const bool only_downloads_after = std::all_of(top_complete + 1, events.end(), [](auto& event) {
      return event.starts_with("begin@") || event.starts_with("fetched@");
    });
    CHECK(only_downloads_after);
    has_late_downloads |= top_complete + 1 != events.end();
    CHECK(completes_when_complete);
    CHECK(DownloadsPair(events));
    for (const auto& [url, parent] : parents) {
      CAPTURE(url);
      CHECK(place("before", url) < place("arrived", url));
      CHECK(place("arrived", url) < place("complete", url));
      CHECK(place("arrived", parent) < place("before", url));
      CHECK(place("complete", url) < place("complete", parent));
    }
    CHECK(place("before", "http://a.example/dead.html") <
          place("error", "http://a.example/dead.html"));
    CHECK(place("error", "http://a.example/dead.html") <
          place("arrived", "http://a.example/dead.html"));
  }
  CHECK(orders.size() >= 30);
  CHECK(has_late_downloads);

  const auto order_of = [&](uint32_t seed) {
    CBrowserWindow window(web);
    window.SetLoadingOrder(seed, std::chrono::milliseconds(0));
    const auto recorder = MakeComObject<CEventRecorder>(window);
    window.Navigate("http://a.example/");
    window.DispatchUntilIdle();
    window.FinishStalledLoads();
    return recorder->AddressedEvents();
  };
  CHECK(order_of(7) == order_of(7));
}
