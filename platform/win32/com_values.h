#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>
#include <string_view>
#include <utility>

// Owners of the values that cross a COM border. Making one from a text may throw std::bad_alloc.

// In the system code page. A null BSTR is the empty text.
std::string BstrText(BSTR text);

class CBstr {
 public:
  CBstr() = default;
  explicit CBstr(std::wstring_view text);
  explicit CBstr(std::string_view text);
  CBstr(const CBstr&) = delete;
  CBstr& operator=(const CBstr&) = delete;
  ~CBstr() { SysFreeString(text_); }

  BSTR Get() const { return text_; }
  std::wstring_view Wide() const { return {text_, SysStringLen(text_)}; }
  std::string Text() const { return BstrText(text_); }

  // For an out parameter. Frees the text held so far.
  BSTR* Receive();

  // Hands the text to a caller, who must free it.
  [[nodiscard]] BSTR Detach() { return std::exchange(text_, nullptr); }

 private:
  BSTR text_ = nullptr;
};

class CVariant {
 public:
  CVariant() = default;                      // VT_EMPTY
  explicit CVariant(std::nullptr_t);         // VT_NULL
  explicit CVariant(LONG number);            // VT_I4
  explicit CVariant(std::string_view text);  // VT_BSTR
  CVariant(const CVariant&) = delete;
  CVariant& operator=(const CVariant&) = delete;
  ~CVariant() { VariantClear(&value_); }

  VARIANT& Get() { return value_; }
  const VARIANT& Get() const { return value_; }

 private:
  VARIANT value_{};
};

// A SAFEARRAY of one VARIANT that holds a text, as IHTMLDocument2::write takes it.
class CTextArray {
 public:
  explicit CTextArray(std::string_view text);
  CTextArray(const CTextArray&) = delete;
  CTextArray& operator=(const CTextArray&) = delete;
  ~CTextArray() { SafeArrayDestroy(array_); }

  SAFEARRAY* Get() const { return array_; }

 private:
  SAFEARRAY* array_ = nullptr;
};
