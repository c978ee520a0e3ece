#include "addin/document_model.h"

HRESULT GetHtmlDocument(IWebBrowser2* browser, ComPtr<IHTMLDocument2>& result) {
  ComPtr<IDispatch> document;
  RETURN_IF_FAILED(GetObjectProperty(browser, &IWebBrowser2::get_Document, document));
  result = QueryAs<IHTMLDocument2>(document.Get());
  return result ? S_OK : E_FAIL;
}

ComPtr<IWebBrowser2> CFrameWalk::Next() {
  ComPtr<IWebBrowser2> next = pending_.back();
  pending_.pop_back();
  return next;
}

HRESULT CFrameWalk::Enter(IWebBrowser2* browser) {
  ComPtr<IDispatch> document;
  RETURN_IF_FAILED(GetObjectProperty(browser, &IWebBrowser2::get_Document, document));
  const ComPtr<IOleContainer> container = QueryAs<IOleContainer>(document.Get());
  if (!container) return E_FAIL;
  ComPtr<IEnumUnknown> objects;
  RETURN_IF_FAILED(container->EnumObjects(OLECONTF_EMBEDDINGS, &objects));
  if (!objects) return E_FAIL;

  std::vector<ComPtr<IWebBrowser2>> frames;
  for (ComPtr<IUnknown> object; objects->Next(1, &object, nullptr) == S_OK;) {
    if (const auto frame = QueryAs<IWebBrowser2>(object.Get())) frames.push_back(frame);
  }
  pending_.insert(pending_.end(), frames.rbegin(), frames.rend());
  return S_OK;
}
