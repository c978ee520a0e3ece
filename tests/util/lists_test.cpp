#include "util/lists.h"

#include <cmath>

#include "tests/support/log_capture.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"
#include "util/pattern.h"

TEST_CASE("SortByKey gives the order of inserting before the first greater key, NaNs included") {
  CMersenneTwister random(1);
  for (int round = 0; round < 50; ++round) {
    CDoubleIntList records;
    CDoubleIntList inserted;
    for (int i = 0; i < 40; ++i) {
      const double key =
          round % 2 == 1 && random.RandomInt(0, 5) == 0 ? NAN : random.RandomInt(0, 9);
      const auto is_greater = [&](const auto& other) { return key < other.key; };
      records.push_back({key, i});
      inserted.insert(std::ranges::find_if(inserted, is_greater), {key, i});
    }
    records.SortByKey();
    const auto value = &CKeyedInt<double>::value;
    CHECK(std::ranges::equal(records, inserted, {}, value, value));
  }
}

TEST_CASE("Texts sort by unsigned bytes, and times by their sign") {
  CStringList texts{"\xE9", "b", "B"};
  SortStringList(texts);
  CHECK(texts == CStringList{"B", "b", "\xE9"});

  CTimeIndexList times{{5, 0}, {-1, 1}, {5, 2}};
  times.SortByTime();
  CHECK(times == CTimeIndexList{{-1, 1}, {5, 0}, {5, 2}});
}

TEST_CASE("An int list finds sequences and shared values") {
  const CIntList list{1, 2, 3, 4};
  CHECK(list.ContainsSequence({2, 3}));
  CHECK_FALSE(list.ContainsSequence({4, 5}));
  CHECK_FALSE(list.ContainsSequence({}));
  CHECK(list.Intersects({9, 4}));
  CHECK_FALSE(list.Intersects({9}));
}

TEST_CASE("An int list comes back from its texts") {
  const CIntList packed = CIntList::FromPackedText(
      "abc\xE9"
      "efg");
  CHECK(packed == CIntList{static_cast<int>(0xE9636261), 0x676665});
  CHECK(packed.ToPackedText() ==
        "abc\xE9"
        "efg");
  CHECK(CIntList{1, -1}.JoinWithChar(',') == "1,4294967295");
  CHECK(CIntList::ParseSeparated("1,,4294967295,", ',') == CIntList{1, -1});
}

TEST_CASE("Patterns expand their rising ranges") {
  const struct {
    std::string_view pattern;
    CStringList items;
  } kCases[] = {
      {"plain*3", {"plain*3"}},
      {"a&&2&b", {"a0", "a1", "a2", "b"}},
      {"file01&&-03", {"file1", "file2", "file3"}},
      {"&&2&b", {"0", "1", "2", "b"}},
      {"file5&&5&1*2*3", {}},
      {"2147483646&&2147483647", {"2147483646", "2147483647"}},
  };
  for (const auto& [pattern, items] : kCases) CHECK(ExpandPattern(pattern) == items);
  CHECK(ExpandIntPattern("3*7") == CIntList{3});
  CHECK(ExpandIntPattern("1*3&9") == CIntList{1, 2, 3, 9});
  CHECK(ExpandIntPattern("&&-2") == CIntList{0, 1, 2});
  CHECK(SplitPatternItems("a1&&3&b*4") == CStringList{"a1&&-3", "b&&-4"});
}

TEST_CASE("A range that takes a pattern past a million items expands to nothing, and is logged") {
  const struct {
    std::string_view pattern;
    size_t count;
    bool logged;
  } kCases[] = {
      {"0&&999999", 1'000'000, false},
      {"0&&1000000", 0, true},
      {"-5&&-2147483647&", 0, true},
      {"x1&&2000000", 0, true},
      {"0&&499999&1&&500000&7", 1'000'001, false},
      {"0&&599999&0&&599999&7&&9", 600'003, true},
  };
  for (const auto& [pattern, count, logged] : kCases) {
    INFO(pattern);
    const CLogCapture log(0);
    CHECK(ExpandIntPattern(pattern).size() == count);
    CHECK(ExpandPattern(pattern).size() == count);
    CHECK(log.HasLineWith("Pattern: Error - the range from ") == logged);
  }
}
