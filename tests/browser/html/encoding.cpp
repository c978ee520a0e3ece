#include "tests/browser/html/encoding.h"

#include <map>

std::wstring Decode(std::string_view bytes, UINT code_page) {
  const int size = static_cast<int>(bytes.size());
  std::wstring text(bytes.size(), L'\0');
  text.resize(MultiByteToWideChar(code_page, 0, bytes.data(), size, text.data(), size));
  return text;
}

std::string ToUtf8(std::wstring_view text) {
  std::string bytes(3 * text.size(), '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                   bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr));
  return bytes;
}

UINT CodePageOfCharset(std::wstring_view charset) {
  static const std::map<std::wstring, UINT> kCodePages = {
      {L"utf-8", CP_UTF8},     {L"utf8", CP_UTF8},      {L"iso-8859-2", 28592},
      {L"iso-8859-15", 28605}, {L"windows-1250", 1250}, {L"windows-1251", 1251},
      {L"koi8-r", 20866},      {L"shift_jis", 932},     {L"gb2312", 936},
      {L"gbk", 936},           {L"gb18030", 936},       {L"euc-kr", 949},
      {L"euc_kr", 949},        {L"big5", 950}};
  const auto found = kCodePages.find(ToLowerAscii(charset));
  return found != kCodePages.end() && IsValidCodePage(found->second) ? found->second
                                                                     : kWesternCodePage;
}

std::wstring ToLowerAscii(std::wstring_view text) {
  std::wstring lower(text);
  for (wchar_t& c : lower) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  return lower;
}
