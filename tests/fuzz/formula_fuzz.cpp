// Any text compiles as a formula or is refused, and brackets around it change nothing.

#include <cmath>

#include "bayesnet/inference/formula/expression.h"
#include "tests/bayesnet/network.h"
#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CNetwork net("a>b>cold");
  const std::string text(AsText({data, size}));
  const CExpression expression(net, text);
  const auto value = expression.Evaluate();
  Require(!value || !expression.HasFailed());

  // Leading white space counts as a 0, but not after a bracket; and a NUL ends the text.
  if (!value || std::isnan(*value) || text.front() <= ' ' || Contains(text, '\0')) return 0;
  Require(CExpression(net, "(" + text + ")").Evaluate() == value);
  return 0;
}
