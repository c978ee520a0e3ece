#pragma once

#include <string>
#include <string_view>

#include "util/string_map.h"
#include "util/text.h"

// A table of operators, functions and brackets, by which it puts formulas in postfix order.
class CExprTokenizer {
 public:
  struct Postfix {
    CStringList tokens;  // Brackets and commas stay among them: "f(x)" gives x ) ( f.
    std::string error;   // Empty on success.
  };

  // With an opening character, the text is the bracket that closes it.
  void AddOperator(const std::string& text, int precedence, char opening = '\0');

  bool IsOpeningBracket(std::string_view text) const;
  bool IsOperator(std::string_view text) const;  // Brackets and functions are, too.

  enum class Ties { kLose, kWin };

  // False unless both have a precedence.
  bool HigherPrecedence(std::string_view a, std::string_view b, Ties ties) const;

  // Fails on a bracket without its partner. Equal precedences bind from the left.
  Postfix ToPostfix(std::string_view formula) const;

 private:
  class CConversion;

  CStringIntMap precedences_;
  CStringMap opening_of_closing_;
  std::string opening_characters_;
  std::string operator_characters_;  // These end a word.
};

// The operators and functions of CExpression.
extern const CExprTokenizer g_ExprOperators;

// Converts a fixed formula by a table of its own, and tells whether that succeeded.
bool TestExprTokenizer();
