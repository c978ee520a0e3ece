/*
 * Makes the COM object that tells a tool band its parent window and forwards its service requests
 * to the browser in the shared window state.
 */
#include "tests/browser/band_site.h"

namespace {

class CBandSite : public CWindowObject<IOleWindow, IServiceProvider> {
 public:
  CBandSite(std::shared_ptr<CWindowState> state, HWND window)
      : CWindowObject(std::move(state)), window_(window) {}

  STDMETHODIMP GetWindow(HWND* window) override {
    return Answer(window, [&] { return window_; });
  }

  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** result) override {
    *result = nullptr;
    // The browser is read from the state at each call, so the site holds no reference of its own
    // to it.
    const auto provider = QueryAs<IServiceProvider>(State()->browser.Get());
    // AdmitCall comes second, so it is not asked when there is no provider.
    if (!provider || !State()->AdmitCall()) return E_FAIL;
    return provider->QueryService(service, iid, result);
  }

 private:
  IUnknown* FindInterface(REFIID iid) override {
    return InterfaceAmong<IOleWindow, IServiceProvider>(*this, iid);
  }

  HWND window_;
};

}  // namespace

ComPtr<IOleWindow> MakeBandSite(std::shared_ptr<CWindowState> state, HWND window) {
  return MakeComObject<CBandSite>(std::move(state), window);
}
