#include "util/string_map.h"

#include "tests/support/test.h"

TEST_CASE("An ordered map keeps its order and finds its keys through growing and erasing") {
  CStringIntMap map;
  for (int i = 999; i >= 0; --i) map[std::to_string(i)] = i;
  CHECK(map.EraseIf([](const auto& entry) { return entry.second % 2 == 1; }) == 500);
  CHECK(map.Erase("0"));
  CHECK_FALSE(map.Erase("0"));

  int expected = 998;
  for (const auto& [key, value] : map) {
    REQUIRE(value == expected);
    REQUIRE(map.Find(key) == &value);
    REQUIRE_FALSE(map.Contains(std::to_string(value + 1)));
    expected -= 2;
  }
  CHECK(expected == 0);
}

TEST_CASE("Maps are merged and compared") {
  const CStringMap a{{"x", "1"}, {"y", "2"}, {"z", "5"}};
  CStringMap b{{"x", "1"}, {"y", "3"}};
  CHECK(StringMapDifference(a, b, IfMissing::kLeaveOut) == CStringMap{{"y", "3"}});
  CHECK(StringMapDifference(a, b, IfMissing::kInclude) == CStringMap{{"y", "3"}, {"z", "5"}});
  MergeStringMap(a, IfPresent::kKeep, b);
  CHECK(b == CStringMap{{"x", "1"}, {"y", "3"}, {"z", "5"}});
  MergeStringMap(a, IfPresent::kOverwrite, b);
  CHECK(b == a);
}

TEST_CASE("ParseKeyValueText keeps the pairs before an item that is none") {
  CStringMap map;
  CHECK(ParseKeyValueText("a=1; b=2=3; a=4", map, ';', '='));
  CHECK(map == CStringMap{{"a", "4"}, {"b", "2=3"}});
  CHECK_FALSE(ParseKeyValueText("c=1;;d=2", map, ';', '='));
  CHECK(map == CStringMap{{"c", "1"}});
}
