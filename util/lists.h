#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/local_time.h"
#include "util/ip_address.h"
#include "util/text.h"

template <typename Range, typename Value>
bool Contains(const Range& elements, const Value& value) {
  return std::find(std::begin(elements), std::end(elements), value) != std::end(elements);
}

// A vector that can take over, or add, the elements of another.
template <typename Element>
class CValueList : public std::vector<Element> {
 public:
  using Vector = std::vector<Element>;
  using Vector::Vector;

  CValueList() = default;
  CValueList(Vector elements) : Vector(std::move(elements)) {}

  void Assign(const Vector& source) { Vector::operator=(source); }

  // By value, so that a list can be appended to itself.
  void Append(Vector source) { std::ranges::move(source, std::back_inserter(*this)); }
};

using CStringListEx = CValueList<std::string>;
using CIpAddressList = CValueList<CIpAddress>;

inline std::string FirstOrEmpty(const CStringList& list) {
  return list.empty() ? "" : list.front();
}

void CopyStringList(const CStringList& source, CStringList& destination);
void AppendStringList(CStringList source, CStringList& destination);
void SortStringList(CStringList& list);  // By byte values.
bool StringListEquals(const CStringList& a, const CStringList& b);

class CIntList : public CValueList<int> {
 public:
  using CValueList::CValueList;

  // Four characters make one int, lowest byte first.
  static CIntList FromPackedText(std::string_view text);
  std::string ToPackedText() const;

  // Empty pieces are skipped, and negative values are written as unsigned.
  static CIntList ParseSeparated(std::string_view text, char separator);
  std::string JoinWithChar(char separator) const;

  bool Equals(const CIntList& other) const { return *this == other; }
  bool Intersects(const CIntList& other) const;

  // Whether the values stand here side by side and in order. False for none.
  bool ContainsSequence(const CIntList& sequence) const;
};

template <typename Key>
struct CKeyedInt {
  Key key{};
  int value = 0;

  bool operator==(const CKeyedInt&) const = default;
};

template <typename Key>
class CKeyedIntList : public CValueList<CKeyedInt<Key>> {
 public:
  using CValueList<CKeyedInt<Key>>::CValueList;

  // Ascending and stable. A NaN key stays behind every record that came before it.
  void SortByKey();
};

using CIntPairList = CKeyedIntList<int>;
using CDoubleIntList = CKeyedIntList<double>;
using CStringIntList = CKeyedIntList<std::string>;

// The time stamp of a row.
struct CTimeIndex {
  TimeValue time = 0;
  int row = 0;

  bool operator==(const CTimeIndex&) const = default;
};

class CTimeIndexList : public CValueList<CTimeIndex> {
 public:
  using CValueList::CValueList;

  void SortByTime();  // Ascending and stable.
};
