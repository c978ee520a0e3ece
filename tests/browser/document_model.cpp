#include "tests/browser/document_model.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "platform/win32/com_values.h"
#include "refusing_bases.h"
#include "tests/browser/event_source.h"
#include "tests/browser/html/encoding.h"
#include "tests/browser/web_browser.h"

namespace {

std::wstring_view TextOf(BSTR text) { return {text, SysStringLen(text)}; }

// The document model gives a null BSTR for an empty text.
BSTR NewText(std::wstring_view text) { return text.empty() ? nullptr : CBstr(text).Detach(); }

// Setting innerHTML fails on these. A document's body is a BODY or a FRAMESET.
const std::set<std::wstring_view> kFixedContentElements = {
    L"col",   L"colgroup", L"frameset", L"html",  L"head",  L"style",
    L"table", L"tbody",    L"tfoot",    L"thead", L"title", L"tr"};

// Unknown runtime error, as the browser gives it for a property that it cannot set.
constexpr HRESULT kCannotSet = static_cast<HRESULT>(0x800A0258);

// As Automation marks an optional argument that the caller left out.
bool IsOmitted(const VARIANT& argument) {
  return argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND;
}

// A name and features open a window instead, which this browser does not do; only the name
// "replace" is one for a document.
bool OpensWindow(const VARIANT& name, const VARIANT& features) {
  if (!IsOmitted(features)) return true;
  return !IsOmitted(name) && ToLowerAscii(TextOf(name.bstrVal)) != L"replace";
}

// The written HTML is the whole document now, and shows at once. No frame of it is loaded.
void ShowWritten(CFrame& frame) {
  frame.page = ParseHtml(*frame.open_stream);
  frame.frames.clear();
  frame.written_body = ToUtf8(*frame.open_stream);
  frame.is_written_anew = true;
}

// A view of one frame through one interface that derives from IDispatch.
template <typename Interface, typename... Others>
class CFrameView : public CWindowObject<Interface, Others...> {
 public:
  CFrameView(std::shared_ptr<CWindowState> state, std::shared_ptr<CFrame> frame)
      : CWindowObject<Interface, Others...>(std::move(state)), frame_(std::move(frame)) {}

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    if (!this->State()->AdmitCall()) return nullptr;
    return InterfaceAmong<IDispatch, Interface, Others...>(*this, iid);
  }

  HRESULT AnswerText(BSTR* result, std::wstring_view text) {
    return this->Answer(result, [&] { return NewText(text); });
  }

  template <typename View, typename Result, typename... Arguments>
  HRESULT AnswerView(Result** result, const Arguments&... arguments) {
    return this->Answer(result,
                        [&] { return this->template NewObject<View>(frame_, arguments...); });
  }

  std::shared_ptr<CFrame> frame_;
};

class CScreen : public RefusingIHTMLScreen<CFrameView<IHTMLScreen>> {
 public:
  using RefusingIHTMLScreen::RefusingIHTMLScreen;

  STDMETHODIMP put_updateInterval(LONG interval) override {
    if (!State()->AdmitCall()) return E_FAIL;
    State()->painting_intervals.push_back(interval);
    State()->painting_times.push_back(State()->now());
    return S_OK;
  }
};

class CParentWindow : public RefusingIHTMLWindow2<CFrameView<IHTMLWindow2>> {
 public:
  using RefusingIHTMLWindow2::RefusingIHTMLWindow2;

  STDMETHODIMP get_screen(IHTMLScreen** screen) override { return AnswerView<CScreen>(screen); }
};

class CBody : public RefusingIHTMLElement<CFrameView<IHTMLElement>> {
 public:
  using RefusingIHTMLElement::RefusingIHTMLElement;

  STDMETHODIMP get_innerText(BSTR* text) override {
    ++State()->text_reads;
    return AnswerText(text, frame_->page.body.text);
  }

  STDMETHODIMP put_innerHTML(BSTR html) override {
    if (!State()->AdmitCall() || State()->refuses_changes) return E_FAIL;
    if (kFixedContentElements.contains(frame_->page.body.element)) return kCannotSet;
    CHtmlBody body = ParseHtml(TextOf(html)).body;
    body.background = frame_->page.body.background;  // The element keeps its own attributes.
    frame_->page.body = std::move(body);
    frame_->frames.clear();
    frame_->written_body = ToUtf8(TextOf(html));
    frame_->is_written_anew = false;
    return S_OK;
  }

  STDMETHODIMP setAttribute(BSTR name, VARIANT value, LONG) override {
    if (ToLowerAscii(TextOf(name)) != L"background") return E_NOTIMPL;
    if (!State()->AdmitCall()) return E_FAIL;
    frame_->page.body.background = value.vt == VT_BSTR ? TextOf(value.bstrVal) : L"";
    return S_OK;
  }
};

class CMeta : public RefusingIHTMLMetaElement<CFrameView<IHTMLMetaElement>> {
 public:
  static const auto& AllOf(const CHtmlPage& page) { return page.meta_elements; }

  CMeta(std::shared_ptr<CWindowState> state, std::shared_ptr<CFrame> frame, CMetaElement element)
      : RefusingIHTMLMetaElement(std::move(state), std::move(frame)),
        element_(std::move(element)) {}

  STDMETHODIMP get_name(BSTR* name) override { return AnswerText(name, element_.name); }
  STDMETHODIMP get_content(BSTR* content) override { return AnswerText(content, element_.content); }

 private:
  CMetaElement element_;
};

class CImage : public RefusingIHTMLImgElement<CFrameView<IHTMLImgElement>> {
 public:
  static const auto& AllOf(const CHtmlPage& page) { return page.body.image_texts; }

  CImage(std::shared_ptr<CWindowState> state, std::shared_ptr<CFrame> frame, std::wstring text)
      : RefusingIHTMLImgElement(std::move(state), std::move(frame)), text_(std::move(text)) {}

  STDMETHODIMP get_alt(BSTR* text) override { return AnswerText(text, text_); }

 private:
  std::wstring text_;
};

using CCollectionBase = RefusingIHTMLElementCollection<CFrameView<IHTMLElementCollection>>;

template <typename Element>
class CCollectionOf : public CCollectionBase {
 public:
  using CCollectionBase::CCollectionBase;

  STDMETHODIMP get_length(LONG* length) override {
    return Answer(length, [&] { return Length(); });
  }

  // An index outside the collection gives null, and is no failure.
  STDMETHODIMP item(VARIANT index, VARIANT, IDispatch** element) override {
    if (index.vt != VT_I4) return E_INVALIDARG;
    if (index.lVal < 0 || index.lVal >= Length()) return Answer(element, [] { return nullptr; });
    return AnswerView<Element>(element, Element::AllOf(frame_->page)[index.lVal]);
  }

 private:
  LONG Length() const { return static_cast<LONG>(Element::AllOf(frame_->page).size()); }
};

class CAllElements : public CCollectionBase {
 public:
  using CCollectionBase::CCollectionBase;

  STDMETHODIMP tags(VARIANT name, IDispatch** elements) override {
    if (name.vt != VT_BSTR || ToLowerAscii(TextOf(name.bstrVal)) != L"meta") return E_NOTIMPL;
    return AnswerView<CCollectionOf<CMeta>>(elements);
  }
};

class CEmbeddedObjects : public RefusingIEnumUnknown<CWindowObject<IEnumUnknown>> {
 public:
  // A frame whose load has not begun is not made yet.
  CEmbeddedObjects(std::shared_ptr<CWindowState> state, const std::shared_ptr<CFrame>& parent)
      : RefusingIEnumUnknown(std::move(state)) {
    std::ranges::copy_if(parent->frames, std::back_inserter(frames_), [](const auto& frame) {
      return frame->ready_state != READYSTATE_UNINITIALIZED;
    });
  }

  STDMETHODIMP Next(ULONG wanted, IUnknown** objects, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!State()->AdmitCall()) return E_FAIL;
    ULONG count = 0;
    while (count < wanted && next_ < frames_.size()) {
      objects[count++] = MakeFrameBrowser(State(), frames_[next_++]).Detach();
    }
    if (fetched) *fetched = count;
    return count == wanted ? S_OK : S_FALSE;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override { return InterfaceAmong<IEnumUnknown>(*this, iid); }

  std::vector<std::shared_ptr<CFrame>> frames_;
  size_t next_ = 0;
};

using CDocumentBase =
    RefusingIHTMLDocument2<RefusingIOleContainer<CFrameView<IHTMLDocument2, IOleContainer>>>;

class CDocument : public CDocumentBase {
 public:
  using CDocumentBase::CDocumentBase;
  ~CDocument() override {
    if (frame_->document_object == static_cast<IHTMLDocument2*>(this)) {
      frame_->document_object = nullptr;
    }
  }

  STDMETHODIMP get_title(BSTR* title) override { return AnswerText(title, frame_->page.title); }
  STDMETHODIMP get_URL(BSTR* url) override {
    return AnswerText(url, FromUtf8(frame_->document_url));
  }
  STDMETHODIMP get_charset(BSTR* name) override { return AnswerText(name, frame_->page.charset); }
  STDMETHODIMP get_body(IHTMLElement** body) override { return AnswerView<CBody>(body); }

  STDMETHODIMP get_all(IHTMLElementCollection** elements) override {
    return AnswerView<CAllElements>(elements);
  }

  STDMETHODIMP get_images(IHTMLElementCollection** images) override {
    return AnswerView<CCollectionOf<CImage>>(images);
  }

  STDMETHODIMP get_parentWindow(IHTMLWindow2** window) override {
    return AnswerView<CParentWindow>(window);
  }

  STDMETHODIMP EnumObjects(DWORD kinds, IEnumUnknown** objects) override {
    return kinds == OLECONTF_EMBEDDINGS ? AnswerView<CEmbeddedObjects>(objects) : E_NOTIMPL;
  }

  // Opening empties the document, frameset and frames included, as the first write shows. Each
  // optional argument is left out, or of its own type; an empty one is none of these.
  STDMETHODIMP open(BSTR type, VARIANT name, VARIANT features, VARIANT replace,
                    IDispatch** opened) override {
    if (!opened) return E_POINTER;
    *opened = nullptr;
    if (!IsOmitted(name) && name.vt != VT_BSTR) return E_INVALIDARG;
    if (!IsOmitted(features) && features.vt != VT_BSTR) return E_INVALIDARG;
    if (!IsOmitted(replace) && replace.vt != VT_BOOL) return E_INVALIDARG;
    if (OpensWindow(name, features)) return E_NOTIMPL;
    if (!State()->AdmitCall() || State()->refuses_changes) return E_FAIL;
    if (SysStringLen(type) > 0 && ToLowerAscii(TextOf(type)) != L"text/html") return E_NOTIMPL;
    Open();
    frame_->has_own_history_entry = IsOmitted(name);
    if (frame_ == State()->top) {
      State()->EnterHistory(frame_->url,
                            IsOmitted(name) ? HistoryEntry::kNew : HistoryEntry::kCurrent);
    }
    QueryInterface(IID_PPV_ARGS(opened));
    return S_OK;
  }

  // Without open, a write opens the document itself.
  STDMETHODIMP write(SAFEARRAY* texts) override {
    if (!texts || SafeArrayGetDim(texts) != 1) return E_INVALIDARG;
    if (!State()->AdmitCall() || State()->refuses_changes) return E_FAIL;
    if (!frame_->open_stream) Open();
    LONG first = 0, last = -1;
    SafeArrayGetLBound(texts, 1, &first);
    SafeArrayGetUBound(texts, 1, &last);
    for (LONG i = first; i <= last; ++i) {
      CVariant text;
      if (FAILED(SafeArrayGetElement(texts, &i, &text.Get()))) return E_INVALIDARG;
      if (text.Get().vt == VT_BSTR) *frame_->open_stream += TextOf(text.Get().bstrVal);
    }
    ShowWritten(*frame_);
    return S_OK;
  }

  STDMETHODIMP close() override {
    if (!State()->AdmitCall()) return E_FAIL;
    if (!frame_->open_stream) return S_OK;
    ShowWritten(*frame_);
    frame_->open_stream.reset();
    if (frame_ == State()->top) FireBrowserEvent(*State(), DISPID_DOWNLOADCOMPLETE, nullptr, "");
    return S_OK;
  }

 private:
  // Writing the top anew is a download of its own, from opening to closing.
  void Open() {
    frame_->open_stream.emplace();
    if (frame_ == State()->top) FireBrowserEvent(*State(), DISPID_DOWNLOADBEGIN, nullptr, "");
  }
};

}  // namespace

ComPtr<IHTMLDocument2> MakeDocument(std::shared_ptr<CWindowState> state,
                                    std::shared_ptr<CFrame> frame) {
  return MakeComObject<CDocument>(std::move(state), std::move(frame));
}
