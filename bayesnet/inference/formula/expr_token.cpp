/*
 * Gives a token its number and its text; a variable's evidence is read at each call, so the number
 * follows the evidence.
 */
#include "bayesnet/inference/formula/expr_token.h"

#include "bayesnet/model/variable.h"
#include "util/number_text.h"

double CExprToken::Value() const {
  if (!variable_) return value_;
  const CState* evidence = variable_->GetEvidenceState();
  return evidence ? evidence->GetIndex() : variable_->GetStateCount();
}

std::string CExprToken::ToText() const {
  if (variable_) return variable_->GetName();
  return kind_ == ExprKind::ExprNumber ? FormatDouble(value_, TrailingZeros::kCut) : "";
}
