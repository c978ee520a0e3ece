/*
 * Ranks category names by their position in a fixed list, which InsertByCategoryOrder uses to
 * place categories.
 */
#include "classifier/category_order.h"

#include <array>

int CategoryOrderIndex(std::string_view name) {
  constexpr std::array<std::string_view, 8> kOrder = {"Pornography",
                                                      "Pornography-AsianPorn",
                                                      "Gambling",
                                                      "Weapons",
                                                      "Penile Enlargement",
                                                      "Cigarettes",
                                                      "Tobacco",
                                                      "Video Games"};
  // The match is exact, case included: "Gambling" gives 2, but "gambling" runs to the end and
  // gives 8.
  return static_cast<int>(std::ranges::find(kOrder, name) - kOrder.begin());
}
