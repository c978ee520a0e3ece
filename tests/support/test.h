#pragma once

// Every test includes this: doctest, taught to print the standard types that the tests compare.

#include <doctest/doctest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

template <typename Element>
struct doctest::StringMaker<std::vector<Element>> {
  static String convert(const std::vector<Element>& elements) {
    String text = "{ ";
    for (const Element& element : elements) text += toString(element) + "; ";
    return text + "}";
  }
};

template <typename Value>
struct doctest::StringMaker<std::optional<Value>> {
  static String convert(const std::optional<Value>& value) {
    return value ? toString(*value) : "nothing";
  }
};
