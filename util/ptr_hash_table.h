#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A chained hash table from 32-bit keys to 32-bit values. It holds no buckets while it is empty.
class CPtrHashTable {
 public:
  // An entry of a bucket's chain.
  struct Assoc {
    uint32_t key = 0;
    uint32_t value = 0;

   private:
    friend class CPtrHashTable;
    std::unique_ptr<Assoc> next_;
  };

  // Where a walk stands: the entry that it returns next. A new one is before the first entry.
  // The walker may remove the entry just returned, and may add entries: an added entry is met
  // when its bucket comes after the bucket of the entry due next, and not otherwise.
  struct Position {
    const Assoc* next = nullptr;
    bool started = false;
  };

  CPtrHashTable() = default;
  CPtrHashTable(const CPtrHashTable&) = delete;
  CPtrHashTable& operator=(const CPtrHashTable&) = delete;
  ~CPtrHashTable() { RemoveAll(); }

  // Empties the table. A count of 0 means one bucket.
  void InitHashTable(uint32_t bucket_count, bool allocate_now);
  void RemoveAll();

  size_t Count() const { return count_; }
  bool HasBuckets() const { return !buckets_.empty(); }

  // A missing key is entered with the value 0.
  uint32_t& operator[](uint32_t key);
  std::optional<uint32_t> Lookup(uint32_t key) const;
  uint32_t GetValue(uint32_t key) const { return Lookup(key).value_or(0); }
  bool RemoveKey(uint32_t key);

  // The key's entry or null, and in either case its bucket.
  Assoc* GetAssocAt(uint32_t key, uint32_t& bucket) const;

  // Walks the buckets in order, each from its newest entry. Null after the last entry.
  const Assoc* GetNextAssoc(Position& position) const;

  // An entry counts from NewAssoc to FreeAssoc, whether or not it is in a bucket.
  std::unique_ptr<Assoc> NewAssoc();
  void FreeAssoc(std::unique_ptr<Assoc> entry);

 private:
  using Chain = std::unique_ptr<Assoc>;  // Newest first.

  uint32_t BucketOf(uint32_t key) const;
  const Assoc* FirstFrom(size_t bucket) const;

  std::vector<Chain> buckets_;
  uint32_t bucket_count_ = 17;
  size_t count_ = 0;
};
