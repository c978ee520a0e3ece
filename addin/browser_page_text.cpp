// CBrowserPage: reading a page's texts.

#include "addin/browser_page.h"
#include "addin/document_model.h"
#include "classifier/page_document.h"
#include "platform/code_page.h"
#include "platform/win32/com_values.h"
#include "platform/win32/wide_text.h"

namespace {

// Nothing when there is no owner, or it refuses.
template <typename Owner>
std::optional<std::string> TextProperty(const ComPtr<Owner>& owner, auto getter) {
  CBstr text;
  if (!owner || FAILED((owner.Get()->*getter)(text.Receive()))) return std::nullopt;
  return text.Text();
}

// Null for an item that cannot be had, or is of another kind.
template <typename Element>
ComPtr<Element> ItemAs(const ComPtr<IHTMLElementCollection>& collection, LONG index) {
  ComPtr<IDispatch> item;
  if (FAILED(collection->item(CVariant(index).Get(), CVariant(0L).Get(), &item))) return {};
  return QueryAs<Element>(item.Get());
}

HRESULT GetMetaElements(IHTMLDocument2* document, ComPtr<IHTMLElementCollection>& result) {
  ComPtr<IHTMLElementCollection> all;
  ComPtr<IDispatch> tagged;
  RETURN_IF_FAILED(GetObjectProperty(document, &IHTMLDocument2::get_all, all));
  RETURN_IF_FAILED(all->tags(CVariant("meta").Get(), &tagged));
  result = QueryAs<IHTMLElementCollection>(tagged.Get());
  return result ? S_OK : E_FAIL;
}

HRESULT CollectMetaText(IHTMLDocument2* document, CPageDocument& page) {
  ComPtr<IHTMLElementCollection> elements;
  LONG count = 0;
  RETURN_IF_FAILED(GetMetaElements(document, elements));
  RETURN_IF_FAILED(elements->get_length(&count));
  for (LONG i = 0; i < count; ++i) {
    const auto meta = ItemAs<IHTMLMetaElement>(elements, i);
    const std::string name = ToLower(TextProperty(meta, &IHTMLMetaElement::get_name).value_or(""));
    if (name != kKeywordsAttribute && name != kDescriptionAttribute) continue;
    if (const auto content = TextProperty(meta, &IHTMLMetaElement::get_content)) {
      page.SetAttribute(name, *content);
      break;
    }
  }
  return S_OK;
}

void CollectBodyText(IHTMLDocument2* document, CPageDocument& page) {
  ComPtr<IHTMLElement> body;
  if (FAILED(GetObjectProperty(document, &IHTMLDocument2::get_body, body))) return;
  page.AddText(TextProperty(body, &IHTMLElement::get_innerText).value_or(""));
}

void CollectImageTexts(IHTMLDocument2* document, CPageDocument& page) {
  ComPtr<IHTMLElementCollection> images;
  LONG count = 0;
  if (FAILED(GetObjectProperty(document, &IHTMLDocument2::get_images, images))) return;
  if (FAILED(images->get_length(&count))) return;
  for (LONG i = 0; i < count; ++i) {
    const auto image = ItemAs<IHTMLImgElement>(images, i);
    page.AddText(TextProperty(image, &IHTMLImgElement::get_alt).value_or(""));
  }
}

void AddFrameUrl(IWebBrowser2* frame, CStringList& frame_urls) {
  if (!frame) return;
  CBstr url;
  if (SUCCEEDED(frame->get_LocationURL(url.Receive()))) {
    frame_urls.push_back(UrlToMultiByte(url.Wide()));
  }
}

// Takes the texts of the walk's next browser, and leads the walk into its frames. A frame that has
// not loaded is left out itself; those inside it that have loaded are read.
HRESULT CollectNextDocument(CFrameWalk& walk, CPageDocument& page, CStringList* frame_urls,
                            UnloadedFrames unloaded) {
  const ComPtr<IWebBrowser2> browser = walk.Next();
  if (unloaded == UnloadedFrames::kLeftOut &&
      !CBrowserPage::IsBrowserLoaded(browser.Get(), Frames::kTopOnly)) {
    return walk.Enter(browser.Get());
  }
  if (frame_urls) AddFrameUrl(browser.Get(), *frame_urls);
  if (ComPtr<IHTMLDocument2> document; SUCCEEDED(GetHtmlDocument(browser.Get(), document))) {
    CollectBodyText(document.Get(), page);
    CollectImageTexts(document.Get(), page);
  }
  return walk.Enter(browser.Get());
}

}  // namespace

CShownPage CBrowserPage::ReadShownPage() const {
  CShownPage shown;
  shown.reported_url = GetReportedLocationURL().value_or(L"");
  shown.document = CPageDocument(UrlToMultiByte(shown.reported_url));
  CollectHeadInfo(shown.document);
  CollectBrowserText(browser_.Get(), shown.document, &shown.frame_urls, UnloadedFrames::kLeftOut);
  shown.document.BuildTokenList();
  shown.is_error_page = ShowsErrorPage();
  return shown;
}

void CBrowserPage::ExtractPageText(CPageDocument& page, CStringList* frame_urls) const {
  CollectHeadInfo(page);
  CollectText(page, frame_urls);
  page.BuildTokenList();
}

HRESULT CBrowserPage::CollectHeadInfo(CPageDocument& page) const {
  ComPtr<IHTMLDocument2> document;
  RETURN_IF_FAILED(GetHtmlDocument(browser_.Get(), document));
  if (const auto title = TextProperty(document, &IHTMLDocument2::get_title)) {
    page.SetAttribute(kTitleAttribute, *title);
  }
  if (const auto charset = TextProperty(document, &IHTMLDocument2::get_charset)) {
    page.SetCharset(*charset);
  }
  return CollectMetaText(document.Get(), page);
}

HRESULT CBrowserPage::CollectText(CPageDocument& page, CStringList* frame_urls) const {
  return CollectBrowserText(browser_.Get(), page, frame_urls);
}

HRESULT CBrowserPage::CollectBrowserText(IWebBrowser2* browser, CPageDocument& page,
                                         CStringList* frame_urls, UnloadedFrames unloaded) {
  CFrameWalk walk(browser);
  // The page's own address is not a frame's, and its own text is read however far it has come.
  const HRESULT top_result = CollectNextDocument(walk, page, nullptr, UnloadedFrames::kRead);
  while (!walk.IsOver()) CollectNextDocument(walk, page, frame_urls, unloaded);
  return top_result;
}
