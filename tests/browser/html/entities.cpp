#include "tests/browser/html/entities.h"

#include <cwchar>
#include <map>

#include "platform/win32/wide_text.h"
#include "tests/browser/html/encoding.h"
#include "util/text.h"

namespace {

constexpr wchar_t kReplacementCharacter = 0xFFFD;

// The names of characters that follow each other.
struct CNameRun {
  wchar_t first;
  std::string_view names;
};

constexpr CNameRun kNameRuns[] = {
    {L'"', "quot"},
    {L'&', "amp apos"},
    {L'<', "lt equals gt"},
    {0xA0,
     "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn "
     "sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave "
     "Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc "
     "Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute "
     "THORN szlig agrave aacute acirc atilde auml aring aelig ccedil egrave eacute ecirc euml "
     "igrave iacute icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave "
     "uacute ucirc uuml yacute thorn yuml"},
    {0x152, "OElig oelig"},
    {0x160, "Scaron scaron"},
    {0x178, "Yuml"},
    {0x2002, "ensp emsp"},
    {0x2009, "thinsp hairsp ZeroWidthSpace zwnj zwj lrm rlm"},
    {0x2013, "ndash mdash"},
    {0x2018, "lsquo rsquo sbquo"},
    {0x201C, "ldquo rdquo bdquo"},
    {0x2020, "dagger Dagger bull"},
    {0x2026, "hellip"},
    {0x2030, "permil pertenk prime Prime"},
    {0x2039, "lsaquo rsaquo"},
    {0x20AC, "euro"},
    {0x2122, "trade"},
    {0x2190, "larr uarr rarr darr harr"},
    {0x2212, "minus"},
    {0x2660, "spades"},
    {0x2663, "clubs"},
    {0x2665, "hearts diams"},
};

const std::map<std::wstring, wchar_t, std::less<>> kNamedCharacters = [] {
  std::map<std::wstring, wchar_t, std::less<>> characters;
  for (auto [character, names] : kNameRuns) {
    for (const std::string& name : SplitTokens(names, " ")) characters[ToWide(name)] = character++;
  }
  return characters;
}();

std::wstring CharacterOfNumber(unsigned long number) {
  if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) {
    return {kReplacementCharacter};
  }
  // Pages write "&#146;" and mean the byte of the Western code page.
  if (number <= 0xFF) return Decode(std::string(1, static_cast<char>(number)), kWesternCodePage);
  if (number <= 0xFFFF) return {static_cast<wchar_t>(number)};
  number -= 0x10000;
  return {static_cast<wchar_t>(0xD800 + (number >> 10)),
          static_cast<wchar_t>(0xDC00 + (number & 0x3FF))};
}

std::wstring_view TakeAll(std::wstring_view& text, std::wstring_view characters) {
  const std::wstring_view run = text.substr(0, text.find_first_not_of(characters));
  text.remove_prefix(run.size());
  return run;
}

// Both return nothing when the text begins with no such entity.

std::wstring TakeNumbered(std::wstring_view& text) {
  const bool is_hex = text.starts_with(L"#x") || text.starts_with(L"#X");
  text.remove_prefix(is_hex ? 2 : 1);
  const std::wstring digits(TakeAll(text, is_hex ? L"0123456789abcdefABCDEF" : L"0123456789"));
  if (digits.empty()) return {};
  return CharacterOfNumber(std::wcstoul(digits.c_str(), nullptr, is_hex ? 16 : 10));
}

std::wstring TakeNamed(std::wstring_view& text) {
  const auto found = kNamedCharacters.find(
      TakeAll(text, L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
  // The semicolon may be missing, but "&copy=1" is a part of an address.
  if (found == kNamedCharacters.end() || text.starts_with(L'=')) return {};
  return {found->second};
}

}  // namespace

std::wstring DecodeEntities(std::wstring_view text) {
  std::wstring decoded;
  for (size_t ampersand; (ampersand = text.find(L'&')) != text.npos;) {
    decoded += text.substr(0, ampersand);
    text.remove_prefix(ampersand + 1);

    std::wstring_view rest = text;
    const std::wstring character = rest.starts_with(L'#') ? TakeNumbered(rest) : TakeNamed(rest);
    decoded += character.empty() ? L"&" : character;
    if (!character.empty()) text = rest.substr(rest.starts_with(L';') ? 1 : 0);
  }
  return decoded += text;
}
