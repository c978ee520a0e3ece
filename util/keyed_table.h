#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

// Entries in insertion order, found in constant time by the text that `KeyOf` reads from each.
// As in a vector, adding or erasing an entry may move the others. A key must not be changed.
template <typename Entry, auto KeyOf>
class CKeyedTable {
 public:
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  const Entry* Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(key, Hash(key))];
    return slot.IsFree() ? nullptr : &entries_[slot.position];
  }

  Entry* Find(std::string_view key) { return const_cast<Entry*>(std::as_const(*this).Find(key)); }

  // A missing entry is constructed from the arguments, which must give it this key.
  template <typename... Arguments>
  Entry& FindOrAdd(std::string_view key, Arguments&&... arguments) {
    ReserveSlots(size() + 1);
    const uint32_t hash = Hash(key);
    Slot& slot = slots_[SlotOf(key, hash)];
    if (slot.IsFree()) {
      entries_.emplace_back(std::forward<Arguments>(arguments)...);
      slot = {hash, static_cast<uint32_t>(size() - 1)};
    }
    return entries_[slot.position];
  }

  // Costs a pass over the whole table, however few entries go. Returns how many did.
  template <typename Predicate>
  size_t EraseIf(Predicate should_go) {
    const size_t erased = std::erase_if(entries_, should_go);
    if (erased > 0) Reindex();
    return erased;
  }

  bool Erase(std::string_view key) {
    const Entry* entry = Find(key);
    if (!entry) return false;
    entries_.erase(begin() + (entry - entries_.data()));
    Reindex();
    return true;
  }

  void Reserve(size_t count) {
    entries_.reserve(count);
    ReserveSlots(count);
  }

  void Clear() { *this = {}; }

  std::vector<Entry> TakeEntries() && {
    slots_.clear();
    return std::move(entries_);
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t position = UINT32_MAX;

    bool IsFree() const { return position == UINT32_MAX; }
  };

  static std::string_view Key(const Entry& entry) { return std::invoke(KeyOf, entry); }

  static uint32_t Hash(std::string_view key) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(key));
  }

  // Linear probing: the first slot from the hash's own that is free or satisfies `matches`.
  template <typename Matches>
  size_t Probe(uint32_t hash, Matches matches) const {
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (!slots_[at].IsFree() && !matches(slots_[at])) at = (at + 1) & mask;
    return at;
  }

  size_t SlotOf(std::string_view key, uint32_t hash) const {
    return Probe(hash, [&](Slot s) { return s.hash == hash && Key(entries_[s.position]) == key; });
  }

  void Place(Slot slot) {
    slots_[Probe(slot.hash, [](Slot) { return false; })] = slot;
  }

  // At least half the slots stay free, which keeps the probes short.
  void ReserveSlots(size_t count) {
    if (2 * count <= slots_.size()) return;
    for (const Slot slot : std::exchange(slots_, std::vector<Slot>(std::bit_ceil(2 * count)))) {
      if (!slot.IsFree()) Place(slot);
    }
  }

  void Reindex() {
    std::ranges::fill(slots_, Slot{});
    for (uint32_t i = 0; i < size(); ++i) Place({Hash(Key(entries_[i])), i});
  }

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // A power of two of them.
};
