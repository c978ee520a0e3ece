#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// The hash by which a CKeyedTable finds a key. Computed once, it serves lookups in many tables.
inline uint32_t KeyHash(std::string_view key) {
  return static_cast<uint32_t>(std::hash<std::string_view>()(key));
}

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

  // Calls `visit` with what Find gives for each key, in order; `hashes` holds their KeyHash, or is
  // empty to have them computed here. In a table too large for the processor's caches this is much
  // faster than one Find after another, since the memory that later keys need is fetched while
  // earlier ones are looked up.
  template <typename Keys, typename Visit>
  void FindEach(const Keys& keys, std::span<const uint32_t> hashes, Visit visit) const {
    const size_t count = std::size(keys);
    if (hashes.size() != count) {
      for (const auto& key : keys) visit(Find(key));
      return;
    }
    if (slots_.empty()) {
      for (size_t i = 0; i < count; ++i) visit(static_cast<const Entry*>(nullptr));
      return;
    }
    // Given a slot rather than a hash, PrefetchEntry is not optimised away by GCC 12.
    const size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < count; ++i) {
      if (i + 2 * kLookAhead < count)
        __builtin_prefetch(&slots_[hashes[i + 2 * kLookAhead] & mask]);
      if (i + kLookAhead < count) PrefetchEntry(slots_[hashes[i + kLookAhead] & mask]);
      const Slot& slot = slots_[SlotOf(keys[i], hashes[i])];
      visit(slot.IsFree() ? nullptr : &entries_[slot.position]);
    }
  }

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

  // The KeyHash of each entry, in order.
  std::vector<uint32_t> Hashes() const {
    std::vector<uint32_t> hashes(size());
    for (const Slot slot : slots_) {
      if (!slot.IsFree()) hashes[slot.position] = slot.hash;
    }
    return hashes;
  }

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

  // How many keys ahead FindEach asks for the memory of a lookup: first its slot, then its entry.
  static constexpr size_t kLookAhead = 8;

  static std::string_view Key(const Entry& entry) { return std::invoke(KeyOf, entry); }

  static uint32_t Hash(std::string_view key) { return KeyHash(key); }

  // The entry of a key's own slot is most often the one sought.
  void PrefetchEntry(const Slot& home) const {
    if (!home.IsFree()) __builtin_prefetch(&entries_[home.position]);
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
