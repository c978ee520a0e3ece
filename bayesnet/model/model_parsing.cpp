/*
 * Turns text such as "p(A|B=1)" into a key, a query or a family. ParseQuery does the parsing and
 * picks the form from what stands on each side of the bar. The typed Parse methods accept just
 * their own form, and the FromText methods replace a failure with a default-constructed object.
 */
#include <utility>

#include "bayesnet/model/model.h"
#include "platform/code_page.h"
#include "util/tokenizer.h"

namespace {

// What follows the bar: states or variables, never both.
struct CGivenPart {
  CStateList states;
  CVariableList parents;
};

// What stands between the brackets of "p(...)".
std::optional<std::string> ArgumentText(std::string_view text) {
  CBracketTokenizer tokenizer("", '(', ')');
  tokenizer.SetText(text);
  const auto letter = tokenizer.NextMarkedToken();
  // The first token must be a bare p in either case and the next a bracketed group with content,
  // so "P(A)" passes while "q(A)" and "p()" do not. Text after the group is not looked at.
  if (!letter || letter->is_bracketed || !EqualsNoCase(letter->text, "p")) return std::nullopt;
  auto group = tokenizer.NextMarkedToken();
  if (!group || !group->is_bracketed || group->text.empty()) return std::nullopt;
  return std::move(group->text);
}

bool NamesAState(std::string_view item) { return Contains(item, '='); }

std::optional<CGivenPart> ParseGivenPart(const CBayesNetModel& model, std::string_view text) {
  CGivenPart given;
  for (const std::string& item : SplitTokens(text, ",")) {
    if (NamesAState(item)) {
      given.states.push_back(model.FindState(item));
    } else {
      given.parents.push_back(model.FindVariable(item));
    }
  }
  // A failed lookup leaves a null in its list, so one unknown name rejects the whole text instead
  // of quietly dropping a condition.
  if (Contains(given.states, nullptr) || Contains(given.parents, nullptr)) return std::nullopt;
  if (!given.states.empty() && !given.parents.empty()) return std::nullopt;
  return given;
}

template <typename Form>
std::optional<Form> InForm(std::optional<CBayesNetModel::ParsedText> parsed) {
  // The form is tested before std::get, which would throw on a variant holding another one.
  if (!parsed || !std::holds_alternative<Form>(*parsed)) return std::nullopt;
  return std::get<Form>(std::move(*parsed));
}

}  // namespace

std::optional<CBayesNetModel::ParsedText> CBayesNetModel::ParseQuery(std::string_view text) const {
  const auto argument = ArgumentText(text);
  if (!argument) return std::nullopt;
  const CTextSplit parts = SplitAtChar(*argument, '|');
  const auto given = ParseGivenPart(*this, parts.right);
  if (!given) return std::nullopt;

  if (NamesAState(parts.left)) {
    const CState* state = FindState(parts.left);
    // A single state cannot be combined with bare parents, so "p(A=1|B)" is refused while
    // "p(A=1|B=2)" gives a key.
    if (!state || !given->parents.empty()) return std::nullopt;
    return CProbabilityKey(state, given->states);
  }
  CVariable* variable = FindVariable(parts.left);
  if (!variable) return std::nullopt;
  // Bare parents make a family, as in "p(A|B)". Everything else becomes a query, so "p(A|B=2)"
  // carries one state and "p(A)" carries none.
  if (!given->parents.empty()) return CVariableFamily(variable, given->parents);
  return CProbabilityQuery(variable, given->states);
}

std::optional<CProbabilityKey> CBayesNetModel::ParseKey(std::string_view text) const {
  return InForm<CProbabilityKey>(ParseQuery(text));
}

std::optional<CProbabilityQuery> CBayesNetModel::ParseProbabilityQuery(
    std::string_view text) const {
  return InForm<CProbabilityQuery>(ParseQuery(text));
}

std::optional<CVariableFamily> CBayesNetModel::ParseFamily(std::string_view text) const {
  return InForm<CVariableFamily>(ParseQuery(text));
}

// Unusable text and text of another form both come back as a default key. A caller that has to
// tell failure apart needs ParseKey.
CProbabilityKey CBayesNetModel::KeyFromText(std::string_view text) const {
  return ParseKey(text).value_or(CProbabilityKey());
}

CProbabilityQuery CBayesNetModel::QueryFromText(std::string_view text) const {
  return ParseProbabilityQuery(text).value_or(CProbabilityQuery());
}

CVariableFamily CBayesNetModel::FamilyFromText(std::string_view text) const {
  return ParseFamily(text).value_or(CVariableFamily());
}

void CBayesNetModel::SetConditionalProbabilitiesFromText(const CDoubleVector& values,
                                                         std::string_view text,
                                                         CProbabilitySource source) {
  // Only the query form carries through here. Text such as "p(A|B)" is a family, so a default
  // query is passed on with the values.
  SetConditionalProbabilities(values, QueryFromText(text), source);
}
