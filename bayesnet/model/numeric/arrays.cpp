#include "bayesnet/model/numeric/arrays.h"

#include "bayesnet/model/numeric/functions.h"
#include "platform/code_page.h"

int CIntArray::Sum() const {
  CWideIntSum sum;
  for (const int element : *this) sum.Add(element);
  return sum.Saturated();
}

CIntArray CIntArray::Left(int count) const {
  return {begin(), begin() + std::clamp(count, 0, GetCount())};
}

CIntArray CIntArray::Right(int count) const {
  return {end() - std::clamp(count, 0, GetCount()), end()};
}

int CStringArrayEx::FindNoCase(std::string_view text) const {
  return FindIf([&](const std::string& element) { return EqualsNoCase(element, text); });
}
