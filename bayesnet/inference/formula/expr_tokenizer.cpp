/*
 * Turns a formula into postfix order by a table of operators. The table supplies the characters
 * that split the text into words, and a conversion object takes the words one by one, keeping the
 * operators on a stack until their operands are out. An unmatched bracket stops the conversion and
 * is reported in the result.
 */
#include "bayesnet/inference/formula/expr_tokenizer.h"

#include <cctype>
#include <initializer_list>
#include <utility>

#include "util/lists.h"
#include "util/tokenizer.h"

namespace {

// Later ones bind tighter. The comma binds loosest, so it releases the operators of the argument
// before it: "pow(1+2,3)" puts 1 2 + ahead of the 3.
enum Precedence { kComma, kAssignment, kSum, kProduct, kRoundBracket, kSquareBracket };

void AddOperators(CExprTokenizer& table, Precedence precedence,
                  std::initializer_list<const char*> texts) {
  for (const char* text : texts) table.AddOperator(text, precedence);
}

CExprTokenizer InitOperators() {
  CExprTokenizer table;
  AddOperators(table, kComma, {","});
  AddOperators(table, kSum, {"+", "-"});
  // Functions need only bind as tightly as a product: after "log(x)" any following operator then
  // releases the log first.
  AddOperators(table, kProduct, {"*", "/", "%", "log", "log10", "exp", "pow", "sqrt", "abs"});
  AddOperators(table, kProduct, {"sin", "cos", "tan", "asin", "acos", "atan"});
  table.AddOperator(")", kRoundBracket, '(');
  return table;
}

}  // namespace

const CExprTokenizer g_ExprOperators = InitOperators();

// The shunting yard: operands go straight to the output, and operators wait until what follows
// them binds no tighter.
class CExprTokenizer::CConversion {
 public:
  explicit CConversion(const CExprTokenizer& table) : table_(table) {}

  bool HasFailed() const { return !result_.error.empty(); }

  void Add(std::string token) {
    // Only after a complete operand. In "2*exp(5)" the exp comes right after the "*", which must
    // keep waiting for its right side although both have the same precedence.
    if (follows_value_) ReleaseOperatorsBefore(token);
    const std::string* opening = table_.opening_of_closing_.Find(token);
    follows_value_ = opening || !table_.IsOperator(token);
    if (opening) return CloseGroup(token, *opening);
    (follows_value_ ? result_.tokens : waiting_).push_back(std::move(token));
  }

  Postfix Finish() && {
    ReleaseUpToBracket();
    // Only an opening bracket can be on top here, and its partner never came.
    if (!HasFailed() && !waiting_.empty()) ReportUnmatched(waiting_.back());
    return std::move(result_);
  }

 private:
  void CloseGroup(const std::string& closing, const std::string& opening) {
    result_.tokens.push_back(closing);
    ReleaseUpToBracket();
    // Catches both a closing bracket without any opening one and a pair of different kinds, as in
    // "(x]".
    if (waiting_.empty() || waiting_.back() != opening) return ReportUnmatched(closing);
    Release();
  }

  void ReleaseOperatorsBefore(std::string_view next) {
    while (HasWaitingOperator() && table_.HigherPrecedence(waiting_.back(), next, Ties::kWin)) {
      Release();
    }
  }

  void ReleaseUpToBracket() {
    while (HasWaitingOperator()) Release();
  }

  bool HasWaitingOperator() const {
    // A waiting bracket shields the operators outside its group from being released by those
    // inside.
    return !waiting_.empty() && !table_.IsOpeningBracket(waiting_.back());
  }

  void Release() {
    result_.tokens.push_back(std::move(waiting_.back()));
    waiting_.pop_back();
  }

  void ReportUnmatched(const std::string& bracket) {
    result_.error = "cannot find a matching token for " + bracket;
  }

  const CExprTokenizer& table_;
  CStringList waiting_;
  bool follows_value_ = false;  // The last token was an operand, or closed a group.
  Postfix result_;
};

void CExprTokenizer::AddOperator(const std::string& text, int precedence, char opening) {
  precedences_[text] = precedence;
  // Only single symbols split words. A name such as "log10" must arrive as a whole word, or a
  // variable containing "log" would be cut apart.
  if (text.size() == 1 && !std::isalnum(static_cast<unsigned char>(text[0]))) {
    operator_characters_ += text;
  }
  if (opening != '\0') {
    opening_of_closing_[text] = opening;
    opening_characters_ += opening;
    operator_characters_ += opening;
  }
}

bool CExprTokenizer::IsOpeningBracket(std::string_view text) const {
  return text.size() == 1 && Contains(opening_characters_, text[0]);
}

bool CExprTokenizer::IsOperator(std::string_view text) const {
  return precedences_.Contains(text) || IsOpeningBracket(text);
}

bool CExprTokenizer::HigherPrecedence(std::string_view a, std::string_view b, Ties ties) const {
  const int* of_a = precedences_.Find(a);
  const int* of_b = precedences_.Find(b);
  // With kWin, equal operators leave the stack in the order they came, so "10-6-3" is (10-6)-3 = 1
  // and not 10-(6-3) = 7.
  return of_a && of_b && (*of_a == *of_b ? ties == Ties::kWin : *of_a > *of_b);
}

CExprTokenizer::Postfix CExprTokenizer::ToPostfix(std::string_view formula) const {
  CWordTokenizer words(operator_characters_);
  words.SetText(formula);
  CConversion conversion(*this);
  while (auto token = words.NextToken()) {
    conversion.Add(std::move(*token));
    if (conversion.HasFailed()) break;
  }
  return std::move(conversion).Finish();
}

bool TestExprTokenizer() {
  CExprTokenizer table;
  AddOperators(table, kComma, {","});
  AddOperators(table, kAssignment, {"="});
  AddOperators(table, kSum, {"+", "-"});
  AddOperators(table, kProduct, {"*", "/", "%", "log", "log10", "exp", "sin"});
  table.AddOperator(")", kRoundBracket, '(');
  table.AddOperator("]", kSquareBracket, '[');
  // Tells only that the brackets matched; the order of the tokens is not compared.
  return table.ToPostfix("exp(log(sin(x*2+y)+log10(z)),10)").error.empty();
}
