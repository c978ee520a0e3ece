#include "util/ptr_hash_table.h"

#include <algorithm>
#include <utility>

// Keys are addresses, whose low bits say little.
uint32_t CPtrHashTable::BucketOf(uint32_t key) const { return (key >> 4) % bucket_count_; }

void CPtrHashTable::InitHashTable(uint32_t bucket_count, bool allocate_now) {
  RemoveAll();
  bucket_count_ = std::max(bucket_count, 1U);
  if (allocate_now) buckets_.resize(bucket_count_);
}

void CPtrHashTable::RemoveAll() {
  // One link at a time, since freeing a long chain by its head would recurse through it.
  for (Chain& chain : buckets_) {
    while (chain) chain = std::move(chain->next_);
  }
  buckets_ = std::vector<Chain>();
  count_ = 0;
}

uint32_t& CPtrHashTable::operator[](uint32_t key) {
  uint32_t bucket = 0;
  if (Assoc* entry = GetAssocAt(key, bucket)) return entry->value;
  buckets_.resize(bucket_count_);
  std::unique_ptr<Assoc> entry = NewAssoc();
  entry->key = key;
  entry->next_ = std::move(buckets_[bucket]);
  buckets_[bucket] = std::move(entry);
  return buckets_[bucket]->value;
}

std::optional<uint32_t> CPtrHashTable::Lookup(uint32_t key) const {
  uint32_t bucket = 0;
  const Assoc* entry = GetAssocAt(key, bucket);
  return entry ? std::optional(entry->value) : std::nullopt;
}

bool CPtrHashTable::RemoveKey(uint32_t key) {
  uint32_t bucket = 0;
  if (!GetAssocAt(key, bucket)) return false;
  Chain* link = &buckets_[bucket];
  while ((*link)->key != key) link = &(*link)->next_;
  std::unique_ptr<Assoc> unlinked = std::move(*link);
  *link = std::move(unlinked->next_);
  FreeAssoc(std::move(unlinked));
  return true;
}

CPtrHashTable::Assoc* CPtrHashTable::GetAssocAt(uint32_t key, uint32_t& bucket) const {
  bucket = BucketOf(key);
  if (!HasBuckets()) return nullptr;
  for (Assoc* entry = buckets_[bucket].get(); entry; entry = entry->next_.get()) {
    if (entry->key == key) return entry;
  }
  return nullptr;
}

const CPtrHashTable::Assoc* CPtrHashTable::GetNextAssoc(Position& position) const {
  const Assoc* entry = position.started ? position.next : FirstFrom(0);
  // The position moves on before the walker sees the entry, which it may then remove.
  const Assoc* next = nullptr;
  if (entry) next = entry->next_ ? entry->next_.get() : FirstFrom(BucketOf(entry->key) + 1);
  position = {.next = next, .started = true};
  return entry;
}

const CPtrHashTable::Assoc* CPtrHashTable::FirstFrom(size_t bucket) const {
  for (; bucket < buckets_.size(); ++bucket) {
    if (buckets_[bucket]) return buckets_[bucket].get();
  }
  return nullptr;
}

std::unique_ptr<CPtrHashTable::Assoc> CPtrHashTable::NewAssoc() {
  auto entry = std::make_unique<Assoc>();
  ++count_;
  return entry;
}

void CPtrHashTable::FreeAssoc(std::unique_ptr<Assoc> entry) {
  if (entry && count_ > 0 && --count_ == 0) RemoveAll();
}
