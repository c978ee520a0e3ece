/*
 * Compiles a formula into postfix tokens and evaluates them on a stack of numbers. Names are
 * looked up once, at compilation, while the values of the variables are read at each evaluation,
 * so one expression can be evaluated again under new evidence. A failed compilation leaves an
 * error text, which makes evaluation give nothing.
 */
#include "bayesnet/inference/formula/expression.h"

#include <cmath>
#include <cstdint>

#include "bayesnet/inference/formula/expr_tokenizer.h"
#include "bayesnet/model/model.h"
#include "util/number_text.h"

namespace {

using Value = std::optional<double>;

struct Function {
  std::string_view name;
  double (*apply)(double);
};

// Being listed here is what makes a function take one operand; every other operator takes two. A
// new function must also be added to g_ExprOperators, or its name is looked up as a variable.
constexpr Function kFunctions[] = {
    {"log", [](double x) { return std::log(x); }},
    {"log10", [](double x) { return std::log10(x); }},
    {"exp", [](double x) { return std::exp(x); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"abs", [](double x) { return std::abs(x); }},
    {"sin", [](double x) { return std::sin(x); }},
    {"cos", [](double x) { return std::cos(x); }},
    {"tan", [](double x) { return std::tan(x); }},
    {"asin", [](double x) { return std::asin(x); }},
    {"acos", [](double x) { return std::acos(x); }},
    {"atan", [](double x) { return std::atan(x); }},
};

// The whole part, wrapped to 32 bits. What does not fit even 64 gives 0.
int64_t WrappedWholePart(double x) {
  // 4294967301, which is 2^32 + 5, gives 5. The bound comes first because converting a double that
  // does not fit is undefined; NaN fails the comparison and gives 0.
  return std::abs(x) < 0x1p63 ? static_cast<int32_t>(static_cast<int64_t>(x)) : 0;
}

Value Remainder(double a, double b) {
  const int64_t divisor = WrappedWholePart(b);
  // A divisor between -1 and 1, such as 0.5, is cut to 0 as well.
  if (divisor == 0) return std::nullopt;
  // The sign follows the dividend: -7 % 3 is -1.
  return static_cast<double>(WrappedWholePart(a) % divisor);
}

Value ApplyBinary(std::string_view name, double a, double b) {
  if (name == "+") return a + b;
  if (name == "-") return a - b;
  if (name == "*") return a * b;
  if (name == "/") return a / b;
  if (name == "%") return Remainder(a, b);
  // Any name not handled above ends up here, so a new binary operator needs its own line.
  return std::pow(a, b);
}

Value Pop(std::vector<double>& stack) {
  if (stack.empty()) return std::nullopt;
  const double top = stack.back();
  stack.pop_back();
  return top;
}

// Takes the operands off the stack.
Value Apply(std::string_view name, std::vector<double>& stack) {
  // The right operand was pushed last and comes off first: for 10 6 - this is the 6.
  const Value b = Pop(stack);
  if (!b) return std::nullopt;
  for (const Function& function : kFunctions) {
    if (function.name == name) return function.apply(*b);
  }
  const Value a = Pop(stack);
  return a ? ApplyBinary(name, *a, *b) : std::nullopt;
}

bool IsPunctuation(std::string_view text) { return text == "(" || text == ")" || text == ","; }

}  // namespace

CExpression::CExpression(const CBayesNetModel& model, std::string_view formula) : text_(formula) {
  const CExprTokenizer::Postfix postfix = g_ExprOperators.ToPostfix(formula);
  error_ = postfix.error;
  if (!HasFailed()) Compile(model, postfix.tokens);
}

bool CExpression::Compile(const CBayesNetModel& model, const CStringList& postfix) {
  tokens_.clear();
  error_.clear();
  for (const std::string& text : postfix) {
    // Must precede the operator test, which brackets and commas would pass too. The postfix order
    // already expresses the grouping.
    if (IsPunctuation(text)) continue;
    if (g_ExprOperators.IsOperator(text)) {
      tokens_.emplace_back(text);
    } else if (IsDecimalText(text)) {
      tokens_.emplace_back(ParseDouble(text));
    } else if (const CVariable* variable = model.FindConnectedVariableNoCase(text)) {
      tokens_.emplace_back(*variable);
    } else {
      error_ = "cannot find variable " + text;
      return false;
    }
  }
  return true;
}

std::optional<double> CExpression::Evaluate() const {
  if (HasFailed()) return std::nullopt;
  std::vector<double> stack;
  for (const CExprToken& token : tokens_) {
    const Value value = token.GetKind() == ExprKind::ExprOperator
                            ? Apply(token.GetOperatorName(), stack)
                            : token.Value();
    if (!value) return std::nullopt;
    stack.push_back(*value);
  }
  return Pop(stack);
}

std::vector<std::optional<double>> TestExpressions(const CBayesNetModel& model) {
  std::vector<Value> values;
  CExpression expression;
  // The last five should give about 296.83, -8, 1, 4 and 24.
  for (const char* formula :
       {"cold-angina*2/log(cold)", "2*exp(5)", "10-6*3", "10-6-3", "10-6", "pow(2,5)-pow(2,3)"}) {
    expression.Assign(CExpression(model, formula));
    values.push_back(expression.Evaluate());
  }
  return values;
}
