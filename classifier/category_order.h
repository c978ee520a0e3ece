#pragma once

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The place of a category in the fixed order, from 0 to 7; 8 for every other name.
int CategoryOrderIndex(std::string_view name);

// Keeps a list of pointers to categories in the fixed order. A newcomer goes after its equals.
template <typename Pointer>
void InsertByCategoryOrder(std::vector<Pointer>& list, std::type_identity_t<Pointer> category) {
  const auto index_of = [](const Pointer& entry) { return CategoryOrderIndex(entry->Name()); };
  const auto place = std::ranges::upper_bound(list, index_of(category), {}, index_of);
  list.insert(place, std::move(category));
}
