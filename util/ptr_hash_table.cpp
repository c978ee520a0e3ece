#include "util/ptr_hash_table.h"

#include <algorithm>
#include <utility>

void CPtrHashTable::InitHashTable(uint32_t bucket_count, bool allocate_now) {
  RemoveAll();
  bucket_count_ = std::max(bucket_count, 1U);
  if (allocate_now) buckets_.resize(bucket_count_);
}

void CPtrHashTable::RemoveAll() {
  buckets_ = std::vector<Bucket>();
  count_ = 0;
}

uint32_t& CPtrHashTable::operator[](uint32_t key) {
  uint32_t bucket = 0;
  if (Assoc* entry = GetAssocAt(key, bucket)) return entry->value;
  buckets_.resize(bucket_count_);
  Assoc& entry = *buckets_[bucket].emplace_back(NewAssoc());
  entry.key = key;
  return entry.value;
}

std::optional<uint32_t> CPtrHashTable::Lookup(uint32_t key) const {
  uint32_t bucket = 0;
  const Assoc* entry = GetAssocAt(key, bucket);
  return entry ? std::optional(entry->value) : std::nullopt;
}

bool CPtrHashTable::RemoveKey(uint32_t key) {
  uint32_t bucket = 0;
  const Assoc* entry = GetAssocAt(key, bucket);
  if (!entry) return false;
  const auto link = std::ranges::find(buckets_[bucket], entry, &std::unique_ptr<Assoc>::get);
  std::unique_ptr<Assoc> unlinked = std::move(*link);
  buckets_[bucket].erase(link);
  FreeAssoc(std::move(unlinked));
  return true;
}

CPtrHashTable::Assoc* CPtrHashTable::GetAssocAt(uint32_t key, uint32_t& bucket) const {
  bucket = (key >> 4) % bucket_count_;  // Keys are addresses, whose low bits say little.
  if (!HasBuckets()) return nullptr;
  for (const auto& entry : buckets_[bucket]) {
    if (entry->key == key) return entry.get();
  }
  return nullptr;
}

const CPtrHashTable::Assoc* CPtrHashTable::GetNextAssoc(Position& position) const {
  for (; position.bucket < buckets_.size(); position = {.bucket = position.bucket + 1}) {
    const Bucket& bucket = buckets_[position.bucket];
    if (position.visited < bucket.size()) return bucket[bucket.size() - ++position.visited].get();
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
