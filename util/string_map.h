#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "util/keyed_table.h"

// A map from texts that is walked in insertion order, so that every build gives the same answers.
// Adding or erasing an entry may move the others.
template <typename Value>
class COrderedMap {
 public:
  using Entry = std::pair<std::string, Value>;

  COrderedMap() = default;
  COrderedMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) (*this)[key] = value;
  }

  size_t size() const { return table_.size(); }
  bool empty() const { return table_.empty(); }
  auto begin() { return table_.begin(); }
  auto end() { return table_.end(); }
  auto begin() const { return table_.begin(); }
  auto end() const { return table_.end(); }

  Value& operator[](std::string_view key) { return table_.FindOrAdd(key, key, Value()).second; }

  const Value* Find(std::string_view key) const {
    const Entry* entry = table_.Find(key);
    return entry ? &entry->second : nullptr;
  }
  Value* Find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // Each costs a pass over the whole map.
  bool Erase(std::string_view key) { return table_.Erase(key); }
  template <typename Predicate>
  size_t EraseIf(Predicate should_go) {
    return table_.EraseIf(should_go);
  }

  void Clear() { table_.Clear(); }

  // Equal maps have the same entries in the same order.
  bool operator==(const COrderedMap& other) const { return std::ranges::equal(*this, other); }

 private:
  CKeyedTable<Entry, &Entry::first> table_;
};

using CStringMap = COrderedMap<std::string>;
using CStringIntMap = COrderedMap<int>;

enum class IfPresent { kKeep, kOverwrite };
enum class IfMissing { kLeaveOut, kInclude };

void CopyStringMap(const CStringMap& source, CStringMap& destination);
void CopyStringIntMap(const CStringIntMap& source, CStringIntMap& destination);
void MergeStringMap(const CStringMap& source, IfPresent if_present, CStringMap& destination);
void MergeStringIntMap(const CStringIntMap& source, IfPresent if_present,
                       CStringIntMap& destination);

// The keys of `a` that have another value in `b`, with b's value; and, on request, those that `b`
// lacks, with a's value.
CStringMap StringMapDifference(const CStringMap& a, const CStringMap& b, IfMissing if_missing);

template <typename Value>
void DeleteMapValues(COrderedMap<std::unique_ptr<Value>>& map) {
  map.Clear();
}

// Replaces the map by the pairs of a text such as "a=1; b=2". At an item without the key
// separator it returns false and keeps the pairs before it.
bool ParseKeyValueText(std::string_view text, CStringMap& map, char item_separator,
                       char key_separator);
