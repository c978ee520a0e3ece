#include "platform/win32/com_values.h"

#include <new>

#include "platform/win32/wide_text.h"

std::string BstrText(BSTR text) { return ToMultiByte({text, SysStringLen(text)}); }

CBstr::CBstr(std::wstring_view text)
    : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
  if (!text_) throw std::bad_alloc();
}

CBstr::CBstr(std::string_view text) : CBstr(ToWide(text)) {}

BSTR* CBstr::Receive() {
  SysFreeString(Detach());
  return &text_;
}

CVariant::CVariant(std::nullptr_t) { value_.vt = VT_NULL; }

CVariant::CVariant(LONG number) {
  value_.lVal = number;
  value_.vt = VT_I4;
}

CVariant::CVariant(std::string_view text) {
  value_.bstrVal = CBstr(text).Detach();
  value_.vt = VT_BSTR;
}

CTextArray::CTextArray(std::string_view text) : array_(SafeArrayCreateVector(VT_VARIANT, 0, 1)) {
  if (!array_) throw std::bad_alloc();
  LONG index = 0;
  // The array copies the VARIANT, text included.
  if (FAILED(SafeArrayPutElement(array_, &index, &CVariant(text).Get()))) {
    SafeArrayDestroy(array_);
    throw std::bad_alloc();
  }
}
