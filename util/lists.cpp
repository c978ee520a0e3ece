#include "util/lists.h"

#include <cmath>
#include <type_traits>

#include "util/number_text.h"

namespace {

// A NaN has no place in an order, so it is sorted as the largest key before it.
void SortWithNanKeys(std::vector<CKeyedInt<double>>& records) {
  using Ranked = std::pair<double, CKeyedInt<double>>;
  std::vector<Ranked> ranked;
  double largest = -HUGE_VAL;
  for (const auto& record : records) {
    largest = std::fmax(largest, record.key);
    ranked.emplace_back(std::isnan(record.key) ? largest : record.key, record);
  }
  std::ranges::stable_sort(ranked, {}, &Ranked::first);
  std::ranges::transform(ranked, records.begin(), &Ranked::second);
}

}  // namespace

void CopyStringList(const CStringList& source, CStringList& destination) { destination = source; }

void AppendStringList(CStringList source, CStringList& destination) {
  std::ranges::move(source, std::back_inserter(destination));
}

void SortStringList(CStringList& list) { std::ranges::sort(list); }

bool StringListEquals(const CStringList& a, const CStringList& b) { return a == b; }

CIntList CIntList::FromPackedText(std::string_view text) {
  CIntList list((text.size() + 3) / 4, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    list[i / 4] |= static_cast<unsigned char>(text[i]) << (i % 4 * 8);
  }
  return list;
}

std::string CIntList::ToPackedText() const {
  std::string text;
  for (uint32_t rest : *this) {
    for (; (rest & 0xFF) != 0; rest >>= 8) text += static_cast<char>(rest);
  }
  return text;
}

CIntList CIntList::ParseSeparated(std::string_view text, char separator) {
  CIntList list;
  for (const std::string& piece : SplitTokens(text, {&separator, 1})) {
    list.push_back(ParseWrappedInt(piece));
  }
  return list;
}

std::string CIntList::JoinWithChar(char separator) const {
  return JoinAsText(*this, {&separator, 1}, FormatUnsigned);
}

bool CIntList::Intersects(const CIntList& other) const {
  return std::ranges::find_first_of(*this, other) != end();
}

bool CIntList::ContainsSequence(const CIntList& sequence) const {
  return !sequence.empty() &&
         std::search(begin(), end(), sequence.begin(), sequence.end()) != end();
}

template <typename Key>
void CKeyedIntList<Key>::SortByKey() {
  if constexpr (std::is_floating_point_v<Key>) {
    const auto is_nan = [](const CKeyedInt<Key>& record) { return std::isnan(record.key); };
    if (std::ranges::any_of(*this, is_nan)) return SortWithNanKeys(*this);
  }
  std::stable_sort(this->begin(), this->end(),
                   [](const auto& a, const auto& b) { return a.key < b.key; });
}

template class CKeyedIntList<int>;
template class CKeyedIntList<double>;
template class CKeyedIntList<std::string>;

void CTimeIndexList::SortByTime() { std::ranges::stable_sort(*this, {}, &CTimeIndex::time); }
