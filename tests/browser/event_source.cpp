#include "tests/browser/event_source.h"

#include <algorithm>

#include "platform/win32/com_values.h"
#include "tests/browser/html/encoding.h"

namespace {

constexpr LONG kResourceNotFound = static_cast<LONG>(0x800C0005);

// Neither owns what it points to.

VARIANT Pointing(VARTYPE type, void* target) {
  VARIANT pointer{};
  pointer.vt = type;
  pointer.byref = target;
  return pointer;
}

VARIANT Referring(VARIANT& value) { return Pointing(VT_BYREF | VT_VARIANT, &value); }

void Invoke(const CWindowState& state, DISPID event, std::vector<VARIANT> arguments) {
  std::ranges::reverse(arguments);
  DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  // A sink may disconnect itself or another. As in a browser, the call adds no reference to it.
  for (DWORD cookie = 1; cookie <= state.last_cookie; ++cookie) {
    const auto sink = state.sinks.find(cookie);
    if (sink == state.sinks.end()) continue;
    sink->second->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                         nullptr, nullptr, nullptr);
  }
}

}  // namespace

void FireBrowserEvent(const CWindowState& state, DISPID event, IDispatch* browser,
                      const std::string& url, int http_status) {
  const CBstr url_text(FromUtf8(url));
  VARIANT url_value = Pointing(VT_BSTR, url_text.Get());
  CVariant empty_value;
  CVariant status(http_status >= 400 ? http_status : kResourceNotFound);
  VARIANT_BOOL cancel_value = VARIANT_FALSE;

  const VARIANT source = Pointing(VT_DISPATCH, browser);
  const VARIANT address = Referring(url_value);
  const VARIANT empty = Referring(empty_value.Get());
  const VARIANT cancel = Pointing(VT_BYREF | VT_BOOL, &cancel_value);
  switch (event) {
    case DISPID_BEFORENAVIGATE2:
      return Invoke(state, event, {source, address, empty, empty, empty, empty, cancel});
    case DISPID_NAVIGATEERROR:
      return Invoke(state, event, {source, address, empty, Referring(status.Get()), cancel});
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE:
      return Invoke(state, event, {source, address});
    default:
      return Invoke(state, event, {});
  }
}
