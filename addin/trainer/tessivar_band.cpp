// Tessivar: the desk band that shows the trainer bar.

#include "addin/resources/trainer_ids.h"
#include "addin/tessivar.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr LONG kBandHeight = 25;
constexpr LONG kAnyWidth = -1;

HWND WindowOf(IUnknown* site) {
  const ComPtr<IOleWindow> owner = QueryAs<IOleWindow>(site);
  HWND window = nullptr;
  return owner && SUCCEEDED(owner->GetWindow(&window)) ? window : nullptr;
}

HRESULT GetBrowserOf(IUnknown* site, ComPtr<IWebBrowser2>& result) {
  ComPtr<IServiceProvider> provider;
  RETURN_IF_FAILED(site->QueryInterface(IID_PPV_ARGS(provider.GetAddressOf())));
  return provider->QueryService(SID_SWebBrowserApp, IID_PPV_ARGS(result.GetAddressOf()));
}

void DescribeBand(DESKBANDINFO& info) {
  if (info.dwMask & DBIM_MINSIZE) info.ptMinSize = {5, 5};
  if (info.dwMask & DBIM_MAXSIZE) info.ptMaxSize = {kAnyWidth, kBandHeight};
  if (info.dwMask & DBIM_INTEGRAL) info.ptIntegral = {1, 1};
  if (info.dwMask & DBIM_ACTUAL) info.ptActual = {kAnyWidth, kBandHeight};
  if (info.dwMask & DBIM_MODEFLAGS) info.dwModeFlags = DBIMF_VARIABLEHEIGHT;
  if (info.dwMask & DBIM_TITLE) {
    lstrcpynW(info.wszTitle, ToWide(LoadResourceString(IDS_BAND_TITLE)).c_str(),
              std::size(info.wszTitle));
  }
  info.dwMask &= ~DBIM_BKCOLOR;  // Asks for the default background.
}

}  // namespace

HRESULT Tessivar::CreateBarWindow(IUnknown* site) {
  const HWND site_window = WindowOf(site);
  if (!site_window) return E_FAIL;
  ComPtr<IWebBrowser2> browser;
  RETURN_IF_FAILED(GetBrowserOf(site, browser));
  SetBrowser(browser);

  RECT bounds{};
  GetClientRect(site_window, &bounds);
  const bool is_created =
      bar_container_.Create(
          {.style = WS_CHILD | WS_VISIBLE, .bounds = bounds, .parent = site_window}) &&
      bar_.CreateBar(bounds, bar_container_.Handle(), *this);
  return is_created ? S_OK : E_FAIL;
}

STDMETHODIMP Tessivar::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = bar_.Handle();
  return S_OK;
}

// A hidden band is nobody's peer, so the window's pages are blocked again.
STDMETHODIMP Tessivar::ShowDW(BOOL show) {
  if (!bar_.Handle()) return S_OK;
  return GuardComCall([&] {
    ShowWindow(bar_.Handle(), show ? SW_SHOW : SW_HIDE);
    show ? RegisterInstance() : UnregisterInstance();
    if (!show && is_band_shown_) ++band_hidings_;
    is_band_shown_ = show;
    return S_OK;
  });
}

STDMETHODIMP Tessivar::GetBandInfo(DWORD, DWORD, DESKBANDINFO* info) {
  if (!info) return E_INVALIDARG;
  return GuardComCall([&] {
    DescribeBand(*info);
    return S_OK;
  });
}
