#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>

#include <vector>

#include "platform/win32/com_guard.h"
#include "platform/win32/com_ptr.h"

// Steps through a browser's document object model, for the sources of CBrowserPage.

// Reads a property that holds an object. No owner, or no object in the property, is E_FAIL.
template <typename Owner, typename Object>
HRESULT GetObjectProperty(Owner* owner, auto getter, ComPtr<Object>& result) {
  if (!owner) return E_FAIL;
  RETURN_IF_FAILED((owner->*getter)(result.ReleaseAndGetAddressOf()));
  return result ? S_OK : E_FAIL;
}

// E_FAIL for a browser that shows something else, or nothing.
HRESULT GetHtmlDocument(IWebBrowser2* browser, ComPtr<IHTMLDocument2>& result);

// Walks a browser and the browsers of its frames, depth first, however deep they nest.
class CFrameWalk {
 public:
  explicit CFrameWalk(IWebBrowser2* top) : pending_{top} {}

  bool IsOver() const { return pending_.empty(); }
  ComPtr<IWebBrowser2> Next();

  // The frames of this browser come next. E_FAIL when its document is not a container.
  HRESULT Enter(IWebBrowser2* browser);

 private:
  std::vector<ComPtr<IWebBrowser2>> pending_;  // The next one is the last.
};
