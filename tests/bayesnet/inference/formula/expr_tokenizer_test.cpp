/*
 * Checks how infix formulas become postfix token lists, first with the shared operator table and
 * then with a small one built here for unmatched brackets.
 */
#include "bayesnet/inference/formula/expr_tokenizer.h"

#include "tests/support/test.h"

TEST_CASE("Formulas convert to postfix order, and keep their brackets and commas") {
  const struct {
    std::string_view formula;
    std::string_view postfix;
  } kCases[] = {
      {"", ""},
      {"10-6-3", "10 6 - 3 -"},
      {"10 - 6 * 3", "10 6 3 * -"},
      {"a-b*c-d", "a b c * - d -"},
      {"(a+b)*c", "a b ) + ( c *"},
      {"(a)-(b)-(c)", "a ) ( b ) ( - c ) ( -"},
      {"sin(x)", "x ) ( sin"},
      {"sin(x)*2", "x ) ( sin 2 *"},
      {"pow(a-b*c,b)", "a b c * - b ) , ( pow"},
      {"pow(2,5)-pow(2,3)", "2 5 ) , ( pow 2 3 ) , ( pow -"},
      {" a", " a"},
  };
  for (const auto& row : kCases) {
    CAPTURE(row.formula);
    // A closing bracket goes out when it is met, then the operators pending since its partner,
    // then the partner: (a+b)*c gives a b ) + ( c *.
    const auto postfix = g_ExprOperators.ToPostfix(row.formula);
    CHECK(postfix.error == "");
    CHECK(JoinWithChar(postfix.tokens, ' ') == row.postfix);
  }
  CHECK(TestExprTokenizer());
}

TEST_CASE("A bracket without its partner fails the conversion") {
  CExprTokenizer table;
  table.AddOperator("+", 2);
  table.AddOperator(")", 4, '(');
  table.AddOperator("]", 5, '[');
  CHECK(table.ToPostfix("[(a+b)+c]").error == "");
  CHECK(table.ToPostfix("((a+b)").error == "cannot find a matching token for (");
  CHECK(table.ToPostfix("a+b)+(c").error == "cannot find a matching token for )");
  // The brackets balance in number, but the ] comes while the ( is still open, so crossed pairs
  // fail too.
  CHECK(table.ToPostfix("[(a]+b)").error == "cannot find a matching token for ]");
}
