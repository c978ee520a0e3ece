#include "addin/tool_menu.h"

#include <shlguid.h>

#include "addin/dialogs/filter_settings_dialog.h"
#include "platform/ignore_exceptions.h"

namespace {

constexpr DWORD kShowSettingsCommand = 0;

}  // namespace

STDMETHODIMP ToolMenu::SetSite(IUnknown* site) {
  if (!site) return S_OK;
  KeepSite(*site);
  const auto top_level = QueryServiceOf<IServiceProvider>(site, SID_STopLevelBrowser);
  browser_ = QueryServiceOf<IWebBrowser2>(top_level.Get(), SID_SWebBrowserApp);
  return S_OK;
}

STDMETHODIMP ToolMenu::Exec(const GUID*, DWORD command, DWORD, VARIANT*, VARIANT*) {
  if (command != kShowSettingsCommand) return S_OK;
  const ComPtr<ToolMenu> kept_alive(this);
  IgnoreExceptions([this] { ShowFilterSettings(browser_); });
  return S_OK;
}
