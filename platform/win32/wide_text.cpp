#include "platform/win32/wide_text.h"

#include <windows.h>

#include <cstdio>

namespace {

// One character, as one UTF-16 unit or a surrogate pair, in the code page alone. Nothing when the
// code page cannot hold it exactly.
std::string ExactlyInCodePage(std::wstring_view character) {
  char bytes[8];
  BOOL used_default = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, character.data(),
                                       static_cast<int>(character.size()), bytes, sizeof bytes,
                                       nullptr, &used_default);
  return size > 0 && !used_default ? std::string(bytes, size) : std::string();
}

// A lone surrogate has no UTF-8 form, so it stands as U+FFFD.
std::string PercentEncodedUtf8(std::wstring_view character) {
  char bytes[8];
  int size = WideCharToMultiByte(CP_UTF8, 0, character.data(), static_cast<int>(character.size()),
                                 bytes, sizeof bytes, nullptr, nullptr);
  if (size <= 0)
    size = WideCharToMultiByte(CP_UTF8, 0, L"\xFFFD", 1, bytes, sizeof bytes, nullptr, nullptr);
  std::string encoded;
  for (int i = 0; i < size; ++i) {
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(bytes[i]));
    encoded += escape;
  }
  return encoded;
}

size_t CharacterLength(std::wstring_view text) {
  const bool is_pair = text.size() > 1 && IS_HIGH_SURROGATE(text[0]) && IS_LOW_SURROGATE(text[1]);
  return is_pair ? 2 : 1;
}

bool HasLoneSurrogate(std::wstring_view text) {
  for (; !text.empty(); text.remove_prefix(CharacterLength(text))) {
    if (CharacterLength(text) == 1 && (IS_HIGH_SURROGATE(text[0]) || IS_LOW_SURROGATE(text[0]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::wstring ToWide(std::string_view text) {
  const auto convert = [&](wchar_t* buffer, size_t capacity) {
    return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer,
                               static_cast<int>(capacity));
  };
  std::wstring wide(convert(nullptr, 0), L'\0');
  convert(wide.data(), wide.size());
  return wide;
}

std::string ToMultiByte(std::wstring_view text) {
  const auto convert = [&](char* buffer, size_t capacity) {
    return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer,
                               static_cast<int>(capacity), nullptr, nullptr);
  };
  std::string bytes(convert(nullptr, 0), '\0');
  convert(bytes.data(), bytes.size());
  return bytes;
}

std::optional<std::string> ToMultiByteExactly(std::wstring_view text) {
  BOOL used_default = FALSE;
  const auto convert = [&](char* buffer, size_t capacity) {
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                               static_cast<int>(text.size()), buffer, static_cast<int>(capacity),
                               nullptr, &used_default);
  };
  std::string bytes(convert(nullptr, 0), '\0');
  convert(bytes.data(), bytes.size());
  // The round trip also catches what the flag may let through, such as a lone surrogate.
  if (used_default || ToWide(bytes) != text) return std::nullopt;
  return bytes;
}

std::string UrlToMultiByte(std::wstring_view url) {
  std::string bytes;
  while (!url.empty()) {
    const std::wstring_view character = url.substr(0, CharacterLength(url));
    std::string exact = ExactlyInCodePage(character);
    bytes += exact.empty() ? PercentEncodedUtf8(character) : exact;
    url.remove_prefix(character.size());
  }
  return bytes;
}

std::optional<std::string> UrlToMultiByteExactly(std::wstring_view url) {
  if (HasLoneSurrogate(url)) return std::nullopt;
  return UrlToMultiByte(url);
}
