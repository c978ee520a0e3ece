// Whatever the administrator types into a list, line by line, the list that is saved loads again
// the same, and each entry matches the addresses that it names. Whatever lines a hand-edited file
// holds, the list that loads from them has no empty entry, which would match every address, and
// holds its entries in lower case, as the dialogs save them.

#include <algorithm>
#include <cctype>

#include "addin/settings_file.h"
#include "addin/url_list.h"
#include "platform/code_page.h"
#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"
#include "util/win32/profile.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f\x1A";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

// A letter, then letters, digits, '+', '-' or '.', then "://".
bool StartsWithScheme(std::string_view text) {
  const size_t end = text.find("://");
  if (end == std::string_view::npos || end == 0) return false;
  for (size_t i = 0; i < end; ++i) {
    const unsigned char c = text[i];
    const bool is_letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    const bool is_other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!is_letter && (i == 0 || !is_other)) return false;
  }
  return true;
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The address that a typed text names: as typed when it has a scheme, which the entry keeps.
std::string AddressOf(std::string_view typed) {
  const std::string_view address = Trimmed(typed);
  return StartsWithScheme(address) ? std::string(address) : "http://" + std::string(address);
}

void CheckTyped(const CStringList& lines) {
  CStringList entries;
  CStringList addresses;
  for (const std::string& line : lines) {
    // A window's text ends at a NUL.
    const std::string_view typed = std::string_view(line).substr(0, line.find('\0'));
    if (auto entry = NormalizeListEntry(typed)) {
      entries.push_back(std::move(*entry));
      addresses.push_back(AddressOf(typed));
    }
  }
  CUrlList saved("BlackList", CUrlList::Reach::kPrefix);
  Require(saved.Save(entries));

  CUrlList loaded("BlackList", CUrlList::Reach::kPrefix);
  loaded.Load();
  Require(loaded.Entries() == saved.Entries());
  for (const std::string& address : addresses) {
    // The file writes a line break as a blank, and no browser gives an address with one.
    if (AsIniLine(address) != address) continue;
    Require(loaded.Matches(address));
    // Neither the case of the letters nor a user and password in front of the host count.
    Require(loaded.Matches(AsciiUpper(address)));
    const size_t host = address.find("://") + 3;
    Require(loaded.Matches(address.substr(0, host) + "someone:secret@" + address.substr(host)));
  }
  // An entry starts the addresses that it names, and does not merely stand in them.
  for (const std::string& entry : loaded.Entries()) {
    CUrlList alone("WhiteList", CUrlList::Reach::kPrefix);
    Require(alone.Save({{entry}}));
    Require(alone.Matches(entry + "/page") && !alone.Matches("x" + entry));
  }
}

// Letters, digits and marks that no settings file treats in a way of its own.
bool IsPlain(std::string_view line) {
  constexpr std::string_view kMarks = "./:-_~?&%#+";
  return !line.empty() && std::ranges::all_of(line, [&](unsigned char c) {
    return (c < 128 && std::isalnum(c)) || kMarks.find(static_cast<char>(c)) != kMarks.npos;
  });
}

// Whether the entries are some of the lines, in their order.
bool IsTakenFrom(const CStringList& entries, const CStringList& lines) {
  auto line = lines.begin();
  for (const std::string& entry : entries) {
    line = std::find(line, lines.end(), entry);
    if (line == lines.end()) return false;
    ++line;
  }
  return true;
}

// Each line stands as it is, under its own digest, and as its digest alone. Only the second form
// makes an entry, in lower case: when every line is plain, each line is an entry, in order.
void CheckHandEdited(const CStringList& lines) {
  CStringList file;
  CStringList lowered;
  for (const std::string& line : lines) {
    file.insert(file.end(), {line, SettingsDigest(line) + "=" + line, SettingsDigest(line)});
    lowered.push_back(ToLower(line));
  }
  CStringList plain = lowered;
  std::erase(plain, "");
  const bool is_plain = std::ranges::all_of(plain, IsPlain);
  for (const char* section : {"WhiteList", "BlackList"}) {
    if (!WriteIniSection(section, file, kSettingsFile)) return;  // Too long for a section.
    CUrlList loaded(section, CUrlList::Reach::kPrefix);
    loaded.Load();
    Require(IsTakenFrom(loaded.Entries(), lowered));
    if (is_plain) Require(loaded.Entries() == plain);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CStringList lines = SplitToList(AsText({data, size}), '\n');
  CheckTyped(lines);
  CheckHandEdited(lines);
  return 0;
}
