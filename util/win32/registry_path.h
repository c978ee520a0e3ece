#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/handle.h"
#include "util/text.h"

// Walks down from a root key and keeps every key on the way open. Values are those of the
// innermost key. The root is borrowed, and never closed.
class CRegKeyPath {
 public:
  enum class Access { kRead, kReadWrite };
  enum class AfterWriting { kCollapse, kKeepOpen };  // What WriteStringAt does.

  struct StringValue {
    std::string name;
    std::string text;
  };

  explicit CRegKeyPath(HKEY root, AfterWriting after_writing = AfterWriting::kCollapse)
      : root_(root), after_writing_(after_writing) {}

  // Walking. A path goes on from the innermost key; after a failure that is the last one reached.

  static CStringList SplitPath(std::string_view path) { return SplitTokens(path, "\\"); }

  bool CreatePath(std::string_view path);
  bool OpenPath(std::string_view path, Access access);

  // Opens the path, and appends the names of its subkeys. True when the list is not empty then.
  bool EnumSubKeys(std::string_view path, CStringList& names);

  void Collapse() { keys_.clear(); }

  // Leaves at most `level` keys open. The root counts as one, and always stays.
  void CloseToLevel(int level);

  // Reading

  std::optional<DWORD> ReadDword(const std::string& name) const;

  // The non-empty pieces between the NULs of a value of any type.
  CStringList ReadMultiString(const std::string& name) const;

  // The first of these pieces. An empty value reads like a missing one.
  std::string ReadString(const std::string& name) const { return ReadStringOr(name, ""); }
  std::string ReadStringOr(const std::string& name, const std::string& fallback) const;
  int ReadInt(const std::string& name, int fallback) const;

  // Every value of the plain string type.
  std::vector<StringValue> ReadStringValues() const;

  // Writing

  bool WriteValue(const std::string& name, std::string_view bytes, DWORD type);
  bool WriteDword(const std::string& name, DWORD value);
  bool WriteString(const std::string& name, const std::string& text);
  bool WriteMultiString(const std::string& name, std::span<const std::string> texts);

  // Opens the path first, and creates no key.
  bool WriteStringAt(std::string_view path, const std::string& name, const std::string& text);

 private:
  HKEY Current() const { return keys_.empty() ? root_ : keys_.back().get(); }

  template <typename OpenSubkey>
  bool Descend(std::string_view path, OpenSubkey open_subkey);

  const HKEY root_;
  const AfterWriting after_writing_;
  std::vector<CKeyHandle> keys_;  // Those below the root, outermost first.
};
