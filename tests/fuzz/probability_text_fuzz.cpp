// Any text is a probability text of one form, which survives being written out, or is refused.

#include "tests/bayesnet/network.h"
#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CNetwork net("Y>X Z>X");
  const std::string_view text = AsText({data, size});
  const auto key = net.ParseKey(text);
  const auto query = net.ParseProbabilityQuery(text);
  const auto family = net.ParseFamily(text);

  const int forms = key.has_value() + query.has_value() + family.has_value();
  Require(forms == (net.ParseQuery(text) ? 1 : 0));
  if (key) Require(net.KeyFromText(key->ToString()).GetKeyText() == key->GetKeyText());
  if (query) Require(query->ExpandTargetStates().size() == 2);
  if (family) Require(net.FamilyFromText(family->ToString()).GetParents() == family->GetParents());
  return 0;
}
