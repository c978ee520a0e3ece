#include "util/string_map.h"

#include "util/text.h"
#include "util/tokenizer.h"

namespace {

template <typename Map>
void Merge(const Map& source, IfPresent if_present, Map& destination) {
  for (const auto& [key, value] : source) {
    if (if_present == IfPresent::kOverwrite || !destination.Contains(key)) destination[key] = value;
  }
}

}  // namespace

void CopyStringMap(const CStringMap& source, CStringMap& destination) { destination = source; }

void CopyStringIntMap(const CStringIntMap& source, CStringIntMap& destination) {
  destination = source;
}

void MergeStringMap(const CStringMap& source, IfPresent if_present, CStringMap& destination) {
  Merge(source, if_present, destination);
}

void MergeStringIntMap(const CStringIntMap& source, IfPresent if_present,
                       CStringIntMap& destination) {
  Merge(source, if_present, destination);
}

CStringMap StringMapDifference(const CStringMap& a, const CStringMap& b, IfMissing if_missing) {
  CStringMap difference;
  for (const auto& [key, value] : a) {
    const std::string* other = b.Find(key);
    if (other && *other != value) difference[key] = *other;
    if (!other && if_missing == IfMissing::kInclude) difference[key] = value;
  }
  return difference;
}

bool ParseKeyValueText(std::string_view text, CStringMap& map, char item_separator,
                       char key_separator) {
  CCharTokenizer items(item_separator);
  items.SetText(text);
  map.Clear();
  while (const auto item = items.NextToken()) {
    const auto [key, value, is_pair] = SplitAtChar(*item, key_separator);
    if (!is_pair) return false;
    map[key] = value;
  }
  return true;
}
