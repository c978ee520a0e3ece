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
  enum class Reach {
    kPrefix,     // An entry matches every address that starts with it.
    kWholeHost,  // An entry that ends in its host matches that host alone, and not one that only
                 // starts with it: "http://a.example" passes neither "http://a.example.b.example"
                 // nor "http://a.examples.net". One that goes on into a path is a prefix again.
  };

  CUrlList(std::string section, Reach reach) : section_(std::move(section)), reach_(reach) {}

  // Takes the entries of the file, in lower case.
  void Load();

  // Replaces the section and the list by the entries in lower case. After false, neither changed.
  [[nodiscard]] bool Save(std::span<const std::string> entries);

  const CStringList& Entries() const { return entries_; }

  // Whether the address, in lower case, starts with an entry, as far as the list's reach allows.
  // The "user:password@" of either does not count.
  bool Matches(std::string_view url) const;

 private:
  void SetEntries(CStringList entries);
  bool Reaches(std::string_view prefix, std::string_view address) const;

  std::string section_;
  Reach reach_;
  CStringList entries_;
  CStringList prefixes_;  // The entries as they are matched.
};

// The entry for an address that the administrator typed: "http://" in front unless it starts with a
// scheme of its own, in any case, and without one closing slash. Blanks and line breaks around it
// go, since the file would not keep them. Nothing for an entry without a host, such as "http://" or
// "/", which would start every address.
std::optional<std::string> NormalizeListEntry(std::string_view typed);
