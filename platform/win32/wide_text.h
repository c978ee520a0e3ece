#pragma once

#include <optional>
#include <string>
#include <string_view>

// Between UTF-16 and the system code page.

std::wstring ToWide(std::string_view text);

// A character that the code page lacks becomes a similar one, or "?".
std::string ToMultiByte(std::wstring_view text);

// Nothing when the code page lacks one of the characters, so no look-alike or "?" stands in.
std::optional<std::string> ToMultiByteExactly(std::wstring_view text);

// For an address that is compared, shown or navigated to: a character that the code page lacks
// becomes its UTF-8 bytes, each as "%XX", never a look-alike such as "/" for U+FF0F.
std::string UrlToMultiByte(std::wstring_view url);

// The same for an address that is to be kept, as a list entry is: nothing when the text holds a
// lone surrogate, which has no UTF-8 form and would become U+FFFD, as another text may.
std::optional<std::string> UrlToMultiByteExactly(std::wstring_view url);
