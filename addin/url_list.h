#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "util/text.h"

// A list of address prefixes that is kept in one section of the settings file. It has no lock.
class CUrlList {
 public:
  explicit CUrlList(std::string section) : section_(std::move(section)) {}

  // Takes the entries of the file, in lower case.
  void Load();

  // Replaces the section and the list by the entries in lower case. After false, neither changed.
  [[nodiscard]] bool Save(std::span<const std::string> entries);

  const CStringList& Entries() const { return entries_; }

  // Whether the address, in lower case, starts with an entry. The "user:password@" of either does
  // not count.
  bool Matches(std::string_view url) const;

 private:
  void SetEntries(CStringList entries);

  std::string section_;
  CStringList entries_;
  CStringList prefixes_;  // The entries as they are matched.
};

// The entry for an address that the administrator typed: "http://" in front unless it starts with a
// scheme of its own, in any case, and without one closing slash. Blanks and line breaks around it
// go, since the file would not keep them. Nothing for an entry without a host, such as "http://" or
// "/", which would start every address.
std::optional<std::string> NormalizeListEntry(std::string_view typed);
