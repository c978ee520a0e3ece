#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bayesnet/inference/formula/expr_token.h"
#include "util/text.h"

class CBayesNetModel;

// A formula over the connected variables of a model, such as "cold-angina*2/log(cold)". Names are
// matched ignoring case, and there is no unary minus. The model must outlive the expression.
class CExpression {
 public:
  CExpression() = default;
  CExpression(const CBayesNetModel& model, std::string_view formula);

  void Assign(const CExpression& other) { *this = other; }

  // Replaces the tokens. False at the first name that is no variable.
  bool Compile(const CBayesNetModel& model, const CStringList& postfix);

  bool HasFailed() const { return !error_.empty(); }
  const std::string& GetError() const { return error_; }
  const std::string& GetText() const { return text_; }
  const std::vector<CExprToken>& GetTokens() const { return tokens_; }  // In postfix order.

  // With the evidence of the moment. Nothing when the formula did not compile, lacks an operand or
  // takes a remainder by 0; other arithmetic faults give an infinity or NaN.
  std::optional<double> Evaluate() const;

 private:
  std::string text_;
  std::vector<CExprToken> tokens_;
  std::string error_;
};

// The values of six fixed formulas, of which the first needs the variables "cold" and "angina".
std::vector<std::optional<double>> TestExpressions(const CBayesNetModel& model);
