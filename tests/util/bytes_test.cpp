#include "util/bytes.h"

#include <array>

#include "tests/support/test.h"
#include "util/byte_stream.h"
#include "util/ptr_hash_table.h"

using namespace std::string_view_literals;

TEST_CASE("InternetChecksum matches the example of RFC 1071") {
  CHECK(InternetChecksum(AsBytes("\x00\x01\xF2\x03\xF4\xF5\xF6\xF7"sv)) == 0x220D);
  CHECK(InternetChecksum(AsBytes("\x12")) == 0xEDFF);
}

TEST_CASE("A byte buffer refuses ranges that leave it, also by wrapping around") {
  CByteBuffer buffer(AsBytes("\1\2\3\4a\0b"sv));
  CHECK(buffer.ReadInt32(0) == 0x04030201);
  CHECK(buffer.ReadInt32(4) == 0);
  CHECK(buffer.ReadInt16(SIZE_MAX) == 0);
  CHECK(buffer.Substring(4, 3) == "a");
  CHECK(buffer.Substring(4, SIZE_MAX - 2).empty());
  CHECK(buffer.PointerAt(7) == nullptr);
  CHECK_FALSE(buffer.Write(6, AsBytes("xy")));
  CHECK(buffer.Write(1, AsBytes("x")));
  buffer.Resize(2, /*keep_bytes=*/true);
  CHECK(AsText(buffer.Bytes()) == "\1x");
}

TEST_CASE("A growable buffer appends, and reports a size that it cannot have") {
  CGrowableBuffer buffer;
  CHECK(buffer.AppendString("abc"));
  CHECK(buffer.AppendByte('d'));
  CHECK_FALSE(buffer.Reserve(SIZE_MAX - 2));
  CHECK(AsText(buffer.UsedBytes()) == "abc\0d"sv);
}

TEST_CASE("A growable buffer appends bytes of its own, also when it grows for them") {
  CGrowableBuffer buffer;
  CHECK(buffer.AppendString("abc"));
  CHECK(buffer.Append(buffer.UsedBytes()));
  CHECK(buffer.AppendString(AsText(buffer.UsedBytes().subspan(1, 2))));
  CHECK(buffer.Reserve(4));
  CHECK(buffer.Append(buffer.UsedBytes().first(2)));
  CHECK(AsText(buffer.UsedBytes()) == "abc\0abc\0bc\0ab"sv);
}

TEST_CASE("Streams store numbers in their own byte order") {
  CByteStream network;
  CHostOrderByteStream host;
  network.Write32(0x01020304);
  host.Write16(0x0102);
  CHECK(AsText(network.ToBuffer().Bytes()) == "\1\2\3\4");
  CHECK(AsText(host.ToBuffer().Bytes()) == "\2\1");

  std::array<uint8_t, 4> number{};
  CHECK_FALSE(host.Read(number, CByteStream::Content::kNumber));
  CHECK(network.Read(number, CByteStream::Content::kNumber));
  CHECK(std::bit_cast<uint32_t>(number) == 0x01020304);
}

TEST_CASE("Reading strings from a stream stops at its last byte") {
  CByteStream stream;
  stream.WriteString("ab");
  stream.WriteString("cd");
  CHECK(stream.ReadString() == "ab");
  CHECK(stream.ReadString() == "cd");
  CHECK(stream.AtEnd());

  CByteStream piece;
  stream.SetReadPosition(3);
  CHECK(stream.ReadInto(2, piece));
  CHECK(piece.ReadString() == "c");
  CHECK_FALSE(stream.ReadInto(2, piece));
}

TEST_CASE("The hash table walks its buckets newest first, and drops them with the last entry") {
  CPtrHashTable table;
  for (const uint32_t key : {32, 16, 288}) table[key] = key + 1;
  std::vector<uint32_t> keys;
  CPtrHashTable::Position position;
  while (const auto* entry = table.GetNextAssoc(position)) keys.push_back(entry->key);
  CHECK(keys == std::vector<uint32_t>{288, 16, 32});
  CHECK(table.Lookup(16) == 17U);

  for (const uint32_t key : keys) CHECK(table.RemoveKey(key));
  CHECK_FALSE(table.RemoveKey(16));
  CHECK_FALSE(table.HasBuckets());
}

TEST_CASE("A walk of the hash table visits each entry once while the walker edits the table") {
  // With 17 buckets, 16 and 288 share bucket 1, 48 is in bucket 3, 32 in bucket 2 and 560 in 1.
  const auto walk = [](CPtrHashTable& table, const auto& edit) {
    for (const uint32_t key : {16, 288, 48}) table[key] = key;
    std::vector<uint32_t> keys;
    CPtrHashTable::Position position;
    while (const auto* entry = table.GetNextAssoc(position)) {
      keys.push_back(entry->key);
      edit(table, entry->key);
    }
    return keys;
  };

  CPtrHashTable emptied;
  CHECK(walk(emptied, [](CPtrHashTable& table, uint32_t key) { table.RemoveKey(key); }) ==
        std::vector<uint32_t>{288, 16, 48});
  CHECK(emptied.Count() == 0);

  // An entry goes to the head of its chain, so it is met only in a bucket that the walk has not
  // reached yet.
  CPtrHashTable grown;
  const auto add = [](CPtrHashTable& table, uint32_t key) {
    if (key == 288) table[560] = table[32] = table[0] = 1;
  };
  CHECK(walk(grown, add) == std::vector<uint32_t>{288, 16, 32, 48});
  CHECK(grown.Count() == 6);
}

TEST_CASE("A hash table works with no buckets asked for, and can be walked while empty") {
  CPtrHashTable table;
  CPtrHashTable::Position position;
  CHECK(table.GetNextAssoc(position) == nullptr);
  table.InitHashTable(0, /*allocate_now=*/true);
  table[5] = 6;
  CHECK(table.GetValue(5) == 6);
}
