#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/lists.h"

// What a search gives in place of an index.
inline constexpr int kNotFound = -1;

// A vector that is counted and searched in ints.
template <typename Element>
class CSearchableArray : public CValueList<Element> {
 public:
  using CValueList<Element>::CValueList;

  int GetCount() const { return static_cast<int>(this->size()); }
  bool HasIndex(int index) const { return index >= 0 && index < GetCount(); }
  bool Equals(const CSearchableArray& other) const { return *this == other; }

  // Throws std::invalid_argument for an index outside the array.
  const Element& GetAt(int index) const {
    if (!HasIndex(index)) throw std::invalid_argument("index outside the array");
    return (*this)[index];
  }

  // Both give the lowest index, or kNotFound.
  template <typename Value>
  int Find(const Value& value) const {
    return FindIf([&](const Element& element) { return element == value; });
  }

  template <typename Predicate>
  int FindIf(Predicate matches) const {
    const auto found = std::find_if(this->begin(), this->end(), matches);
    return found == this->end() ? kNotFound : static_cast<int>(found - this->begin());
  }
};

// Configurations, with a state index for each variable, and cardinalities.
class CIntArray : public CSearchableArray<int> {
 public:
  using CSearchableArray::CSearchableArray;

  int Sum() const;

  // The first and the last `count` elements, or all of them when there are fewer.
  CIntArray Left(int count) const;
  CIntArray Right(int count) const;
};

// Variable names, and the rows of observation tables.
class CStringArrayEx : public CSearchableArray<std::string> {
 public:
  using CSearchableArray::CSearchableArray;

  int FindNoCase(std::string_view text) const;
};
