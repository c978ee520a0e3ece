#include "util/keyed_table.h"

#include <string>
#include <vector>

#include "tests/support/test.h"

namespace {

using CTable = CKeyedTable<std::string, std::identity{}>;

std::vector<const std::string*> FoundInBatch(const CTable& table,
                                             const std::vector<std::string>& keys) {
  std::vector<uint32_t> hashes;
  hashes.reserve(keys.size());
  for (const std::string& key : keys) hashes.push_back(KeyHash(key));
  std::vector<const std::string*> found;
  table.FindEach(keys, hashes, [&](const std::string* entry) { found.push_back(entry); });
  return found;
}

}  // namespace

TEST_CASE("A batch of lookups finds just what one lookup after another finds") {
  CTable table;
  std::vector<std::string> keys;
  CHECK(FoundInBatch(table, {"a", "b"}) == std::vector<const std::string*>{nullptr, nullptr});

  for (int i = 0; i < 1000; ++i) table.FindOrAdd(std::to_string(i), std::to_string(i));
  for (int i = 0; i < 1000; i += 3) keys.push_back(std::to_string(3 * i));
  const std::vector<const std::string*> found = FoundInBatch(table, keys);
  REQUIRE(found.size() == keys.size());
  for (size_t i = 0; i < keys.size(); ++i) CHECK(found[i] == table.Find(keys[i]));
  CHECK(std::ranges::count(found, nullptr) == 222);
  std::vector<const std::string*> hashed_here;
  table.FindEach(keys, {}, [&](const std::string* entry) { hashed_here.push_back(entry); });
  CHECK(hashed_here == found);

  const std::vector<uint32_t> hashes = table.Hashes();
  REQUIRE(hashes.size() == table.size());
  for (size_t i = 0; i < table.size(); ++i) CHECK(hashes[i] == KeyHash(std::to_string(i)));
}
