#pragma once

#include <climits>
#include <string>
#include <utility>

class CVariable;

enum class ExprKind {
  ExprNumber = INT_MAX,
  ExprOperator = INT_MAX - 1,
  ExprVariable = INT_MAX - 2
};

// A number, an operator or a borrowed variable in a compiled formula.
class CExprToken {
 public:
  explicit CExprToken(double value = 0) : value_(value) {}
  explicit CExprToken(const CVariable& variable)
      : kind_(ExprKind::ExprVariable), variable_(&variable) {}
  explicit CExprToken(std::string operator_name)
      : kind_(ExprKind::ExprOperator), operator_name_(std::move(operator_name)) {}

  ExprKind GetKind() const { return kind_; }
  const std::string& GetOperatorName() const { return operator_name_; }

  // A variable stands for the index of its evidence state, or without one for its number of states.
  double Value() const;

  std::string ToText() const;  // Empty for an operator.

 private:
  ExprKind kind_ = ExprKind::ExprNumber;
  const CVariable* variable_ = nullptr;
  std::string operator_name_;
  double value_ = 0;
};
