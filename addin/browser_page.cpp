// CBrowserPage: navigating, ready states and changing the page.

#include "addin/browser_page.h"

#include <algorithm>
#include <string_view>

#include "addin/document_model.h"
#include "platform/code_page.h"
#include "platform/win32/com_values.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr DWORD kPollIntervalMs = 100;

// The browser's own pages, such as the one for a load that failed, are resources of its library.
constexpr std::wstring_view kErrorScheme = L"res:";

// Painting cannot be stopped, only put off.
constexpr LONG kHeldUpdateIntervalMs = 60 * 60 * 1000;

bool HasReached(IWebBrowser2* browser, READYSTATE least) {
  READYSTATE state = READYSTATE_UNINITIALIZED;
  return browser && SUCCEEDED(browser->get_ReadyState(&state)) && state >= least;
}

bool HaveReached(IWebBrowser2* top, Frames frames, READYSTATE least) {
  for (CFrameWalk walk(top); !walk.IsOver();) {
    const ComPtr<IWebBrowser2> browser = walk.Next();
    if (!HasReached(browser.Get(), least)) return false;
    if (frames == Frames::kAll) walk.Enter(browser.Get());
  }
  return true;
}

wchar_t ToLowerAscii(wchar_t letter) {
  return letter >= L'A' && letter <= L'Z' ? static_cast<wchar_t>(letter - L'A' + L'a') : letter;
}

// No character outside ASCII may pass for one of the prefix's.
bool StartsWithAsciiNoCase(std::wstring_view text, std::wstring_view lower_prefix) {
  return text.size() >= lower_prefix.size() &&
         std::ranges::equal(text.substr(0, lower_prefix.size()), lower_prefix, {}, ToLowerAscii);
}

// As Automation marks an optional argument that is left out.
VARIANT Omitted() {
  VARIANT omitted{};
  omitted.vt = VT_ERROR;
  omitted.scode = DISP_E_PARAMNOTFOUND;
  return omitted;
}

HRESULT NavigateWith(IWebBrowser2& browser, std::wstring_view url, CVariant& flags) {
  CVariant target_frame, post_data, headers;
  return browser.Navigate(CBstr(url).Get(), &flags.Get(), &target_frame.Get(), &post_data.Get(),
                          &headers.Get());
}

// False when the thread is told to quit. That message is left for the browser's own loop.
bool DispatchPendingMessages() {
  for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    DispatchMessageA(&message);
  }
  return true;
}

}  // namespace

std::optional<std::string> CBrowserPage::GetLocationURL() const {
  const std::optional<std::wstring> url = GetReportedLocationURL();
  return url ? std::optional(UrlToMultiByte(*url)) : std::nullopt;
}

std::optional<std::wstring> CBrowserPage::GetReportedLocationURL() const {
  CBstr url;
  if (!browser_ || FAILED(browser_->get_LocationURL(url.Receive()))) return std::nullopt;
  return std::wstring(url.Wide());
}

HRESULT CBrowserPage::Navigate(std::string_view url) const { return Navigate(ToWide(url)); }

HRESULT CBrowserPage::Navigate(std::wstring_view url) const {
  if (!browser_) return E_FAIL;
  CVariant flags;
  return NavigateWith(*browser_.Get(), url, flags);
}

HRESULT CBrowserPage::NavigateInPlace(std::wstring_view url) const {
  if (!browser_) return E_FAIL;
  CVariant flags(static_cast<LONG>(navNoHistory));
  return NavigateWith(*browser_.Get(), url, flags);
}

HRESULT CBrowserPage::Stop() const { return browser_ ? browser_->Stop() : E_FAIL; }

HRESULT CBrowserPage::ShowBlankPage() const {
  if (!browser_) return E_FAIL;
  browser_->Stop();
  CVariant flags(static_cast<LONG>(navNoHistory));
  return NavigateWith(*browser_.Get(), L"about:blank", flags);
}

CBrowserPage::WaitResult CBrowserPage::NavigateAndWait(std::string_view url,
                                                       std::chrono::milliseconds time_limit) const {
  if (const HRESULT result = Navigate(url); FAILED(result)) return {.result = result};
  const DWORD start = GetTickCount();
  while (!AllFramesComplete(Frames::kAll)) {
    if (GetTickCount() - start > time_limit.count()) return {.result = E_FAIL, .timed_out = true};
    Sleep(kPollIntervalMs);
    if (!DispatchPendingMessages()) return {.result = E_ABORT};
  }
  return {};
}

bool CBrowserPage::IsBrowserLoaded(IWebBrowser2* browser, Frames frames) {
  return HaveReached(browser, frames, READYSTATE_LOADED);
}

bool CBrowserPage::IsBrowserComplete(IWebBrowser2* browser, Frames frames) {
  return HaveReached(browser, frames, READYSTATE_COMPLETE);
}

bool CBrowserPage::CanBeRead() const { return HasReached(browser_.Get(), READYSTATE_INTERACTIVE); }

bool CBrowserPage::AllFramesLoaded(Frames frames) const {
  return IsBrowserLoaded(browser_.Get(), frames);
}

bool CBrowserPage::AllFramesComplete(Frames frames) const {
  return IsBrowserComplete(browser_.Get(), frames);
}

bool CBrowserPage::ShowsLoadedFrame() const {
  CFrameWalk walk(browser_.Get());
  walk.Enter(walk.Next().Get());
  while (!walk.IsOver()) {
    const ComPtr<IWebBrowser2> frame = walk.Next();
    if (HasReached(frame.Get(), READYSTATE_LOADED)) return true;
    walk.Enter(frame.Get());
  }
  return false;
}

bool CBrowserPage::AllOwnFramesLoaded() const {
  CFrameWalk walk(browser_.Get());
  walk.Enter(walk.Next().Get());
  while (!walk.IsOver()) {
    if (!IsBrowserLoaded(walk.Next().Get(), Frames::kAll)) return false;
  }
  return true;
}

ComPtr<IUnknown> CBrowserPage::ShownDocument() const {
  ComPtr<IDispatch> document;
  if (FAILED(GetObjectProperty(browser_.Get(), &IWebBrowser2::get_Document, document))) return {};
  return QueryAs<IUnknown>(document.Get());
}

bool CBrowserPage::ShowsDocument(IUnknown* document) const {
  for (CFrameWalk walk(browser_.Get()); !walk.IsOver();) {
    const ComPtr<IWebBrowser2> browser = walk.Next();
    if (CBrowserPage(browser).ShownDocument().Get() == document) return true;
    walk.Enter(browser.Get());
  }
  return false;
}

HRESULT CBrowserPage::FreezeScreen(Painting painting) const {
  ComPtr<IHTMLDocument2> document;
  RETURN_IF_FAILED(GetHtmlDocument(browser_.Get(), document));
  return FreezeScreenOf(document.Get(), painting);
}

HRESULT CBrowserPage::FreezeScreenOf(IUnknown* document, Painting painting) {
  const auto html = QueryAs<IHTMLDocument2>(document);
  ComPtr<IHTMLWindow2> window;
  ComPtr<IHTMLScreen> screen;
  if (!html) return E_NOINTERFACE;
  RETURN_IF_FAILED(GetObjectProperty(html.Get(), &IHTMLDocument2::get_parentWindow, window));
  RETURN_IF_FAILED(GetObjectProperty(window.Get(), &IHTMLWindow2::get_screen, screen));
  return screen->put_updateInterval(painting == Painting::kHold ? kHeldUpdateIntervalMs : 0);
}

HRESULT CBrowserPage::ReplaceBody(std::string_view html) const {
  ComPtr<IHTMLDocument2> document;
  ComPtr<IHTMLElement> body;
  RETURN_IF_FAILED(GetHtmlDocument(browser_.Get(), document));
  RETURN_IF_FAILED(GetObjectProperty(document.Get(), &IHTMLDocument2::get_body, body));
  RETURN_IF_FAILED(body->put_innerHTML(CBstr(html).Get()));
  return body->setAttribute(CBstr("background").Get(), CVariant(nullptr).Get(), 0);
}

HRESULT CBrowserPage::ReplaceDocument(std::string_view html) const {
  ComPtr<IHTMLDocument2> document;
  ComPtr<IDispatch> opened;
  RETURN_IF_FAILED(GetHtmlDocument(browser_.Get(), document));
  // "replace" goes where a window's name would, as in document.open("text/html", "replace").
  CVariant replace_entry("replace");
  RETURN_IF_FAILED(
      document->open(CBstr("text/html").Get(), replace_entry.Get(), Omitted(), Omitted(), &opened));
  const HRESULT written = document->write(CTextArray(html).Get());
  // Closing ends the stream; what was written shows whether or not it succeeds.
  document->close();
  return written;
}

bool CBrowserPage::ShowsErrorPage() const {
  ComPtr<IHTMLDocument2> document;
  CBstr url;
  if (FAILED(GetHtmlDocument(browser_.Get(), document))) return false;
  if (FAILED(document->get_URL(url.Receive()))) return false;
  return StartsWithAsciiNoCase(url.Wide(), kErrorScheme);
}
