#include "addin/url_list.h"

#include <algorithm>

#include "addin/settings_file.h"
#include "platform/code_page.h"
#include "util/win32/profile.h"

namespace {

// What ends the user, host and port that follow "://". Browsers read a backslash as a slash.
constexpr std::string_view kAuthorityEnds = "/\\?#";

std::string_view AuthorityOf(std::string_view rest) {
  size_t end = 0;
  while (end < rest.size() && kAuthorityEnds.find(rest[end]) == std::string_view::npos) {
    end += IsLeadByte(rest[end]) ? 2 : 1;
  }
  return rest.substr(0, end);
}

// Whether the entry, without its user, stops before the address's path: it then names a host.
// One without "://" names none.
bool EndsInAuthority(std::string_view prefix) {
  const size_t scheme_end = prefix.find("://");
  if (scheme_end == std::string_view::npos) return false;
  const std::string_view rest = prefix.substr(scheme_end + 3);
  return AuthorityOf(rest).size() == rest.size();
}

// Where the port's ":" stands in a host and port, or npos. An IPv6 literal holds colons of its own
// between its brackets; one that is not closed yet has no port.
size_t PortColon(std::string_view host_and_port) {
  const size_t host_end = host_and_port.starts_with('[') ? host_and_port.find(']') : 0;
  if (host_end == std::string_view::npos) return std::string_view::npos;
  return host_and_port.find(':', host_end);
}

// Whether the host and port are a whole host alone, which a ":" and a port may follow.
bool IsHostWithoutPort(std::string_view host_and_port) {
  if (host_and_port.starts_with('[')) return host_and_port.find(']') == host_and_port.size() - 1;
  return PortColon(host_and_port) == std::string_view::npos;
}

// Whether what follows the entry in the address can only be the rest of the same host: nothing, a
// port after a host without one, or the path, query or fragment.
bool EndsHost(std::string_view prefix, std::string_view continuation) {
  if (continuation.empty() || kAuthorityEnds.find(continuation[0]) != std::string_view::npos) {
    return true;
  }
  return continuation[0] == ':' && IsHostWithoutPort(prefix.substr(prefix.find("://") + 3));
}

std::string WithoutUserInfo(std::string url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || url.compare(colon, 3, "://") != 0) return url;

  const size_t start = colon + 3;
  const std::string_view authority = AuthorityOf(std::string_view(url).substr(start));
  const size_t at = FindLastCharacter(authority, "@");
  // With no host after it, the "@" is kept: "http://a.example@" must not shrink to "http://",
  // an entry that every address starts with.
  if (at != std::string_view::npos && at + 1 < authority.size()) url.erase(start, at + 1);
  return url;
}

// The settings file keeps none of these at either end of a line, a Ctrl-Z among them, and a line
// break is written as a blank.
std::string_view WithoutBlanksAround(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f\x1A";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

// Whether the text starts with a scheme and "://": a letter, then letters, digits, '+', '-' or '.'.
bool HasScheme(std::string_view text) {
  constexpr std::string_view kSchemeCharacters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-.";
  constexpr size_t kLetterCount = 52;
  const size_t end = text.find("://");
  if (end == std::string_view::npos || end == 0) return false;
  const std::string_view scheme = text.substr(0, end);
  return kSchemeCharacters.find(scheme[0]) < kLetterCount &&
         scheme.find_first_not_of(kSchemeCharacters) == std::string_view::npos;
}

// The host in what follows "://": after the "user:password@" and before the port.
std::string_view HostOf(std::string_view rest) {
  std::string_view authority = AuthorityOf(rest);
  const size_t at = FindLastCharacter(authority, "@");
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  return authority.substr(0, PortColon(authority));
}

}  // namespace

void CUrlList::Load() { SetEntries(ReadListSection(section_)); }

bool CUrlList::Save(std::span<const std::string> entries) {
  CStringList stored;
  for (const std::string& entry : entries) stored.push_back(ToLower(AsIniLine(entry)));
  if (!WriteListSection(section_, stored)) return false;
  SetEntries(std::move(stored));
  return true;
}

bool CUrlList::Matches(std::string_view url) const {
  const std::string address = WithoutUserInfo(ToLower(url));
  return std::ranges::any_of(prefixes_,
                             [&](const std::string& prefix) { return Reaches(prefix, address); });
}

bool CUrlList::Reaches(std::string_view prefix, std::string_view address) const {
  if (!address.starts_with(prefix)) return false;
  if (reach_ == Reach::kPrefix || !EndsInAuthority(prefix)) return true;
  return EndsHost(prefix, address.substr(prefix.size()));
}

void CUrlList::SetEntries(CStringList entries) {
  CStringList prefixes;
  for (const std::string& entry : entries) prefixes.push_back(WithoutUserInfo(entry));
  entries_ = std::move(entries);
  prefixes_ = std::move(prefixes);
}

std::optional<std::string> NormalizeListEntry(std::string_view typed) {
  std::string entry(WithoutBlanksAround(typed));
  if (!HasScheme(entry)) entry.insert(0, "http://");
  const size_t host = entry.find("://") + 3;
  if (entry.ends_with('/')) entry.pop_back();
  // The slash may have stood after a blank, or have been the scheme's own.
  entry = std::string(WithoutBlanksAround(entry));
  if (entry.size() <= host || HostOf(std::string_view(entry).substr(host)).empty()) {
    return std::nullopt;
  }
  return entry;
}
