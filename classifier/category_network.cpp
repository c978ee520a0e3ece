/*
 * Holds a category's word probabilities in a Bayes network and scores pages from them.
 * BuildNetwork sets up the class variable; AddWordToNetwork then writes, for both class states,
 * how likely a word is to be present or absent. ClassifyWithNetwork takes the page's known words,
 * adds those new to the network, reads the stored probabilities back and hands them to ScoreWords,
 * as ScoreDocument does with freshly computed ones.
 */
#include "bayesnet/model/model.h"
#include "classifier/category_model.h"

namespace {

constexpr CPerClass<std::string_view> kClassStates{.good = "g", .bad = "b"};
constexpr std::string_view kWordPresent = "y";
constexpr std::string_view kWordAbsent = "n";

// Takes null, so that the result of a failed lookup can be passed straight in. Gives nothing
// unless both states exist, so callers can use either pointer without a check.
std::optional<CClassStates> FindClassStates(const CVariable* class_variable) {
  if (!class_variable) return std::nullopt;
  const CClassStates states{class_variable->FindState(kClassStates.good),
                            class_variable->FindState(kClassStates.bad)};
  return states.good && states.bad ? std::optional(states) : std::nullopt;
}

CVariable& AddTwoStateVariable(CBayesNetModel& network, std::string_view name,
                               std::string_view first_state, std::string_view second_state) {
  CVariable& variable = *network.AddVariable(name);
  variable.AddState(first_state);
  variable.AddState(second_state);
  return variable;
}

// Gives nothing if either class lacks a stored value; ClassifyWithNetwork then leaves the word out
// of the score.
std::optional<CClassProbabilities> StoredWordProbabilities(const CBayesNetModel& network,
                                                           const CVariable& variable,
                                                           CClassStates states) {
  const CState* present = variable.FindState(kWordPresent);
  const auto good = network.GetProbability(CProbabilityKey(present, {states.good}));
  const auto bad = network.GetProbability(CProbabilityKey(present, {states.bad}));
  if (!good || !bad) return std::nullopt;
  return CClassProbabilities{*good, *bad};
}

}  // namespace

std::string ClassVariableName(const CBayesNetModel& network) {
  return '<' + network.GetName() + '>';
}

// The network needs its name before this call, since the class variable is named from it. Later
// lookups work the name out again and must arrive at the same one.
void CCategoryModel::BuildNetwork(CBayesNetModel& network) {
  network.Reset();
  CVariable& class_variable =
      AddTwoStateVariable(network, ClassVariableName(network), kClassStates.good, kClassStates.bad);
  network.SetConditionalProbabilities({0.5, 0.5}, CProbabilityQuery(&class_variable), kFromCaller);
}

void CCategoryModel::AddWordToNetwork(CBayesNetModel& network, const CWordCounts& word,
                                      CVariable& variable, CClassStates states) const {
  for (const PageClass side : {PageClass::kGood, PageClass::kBad}) {
    const auto [present, absent] = WordDistribution(word, side);
    // The values follow the order in which the word's states were added: present, then absent.
    network.SetConditionalProbabilities({present, absent},
                                        CProbabilityQuery(&variable, {states[side]}), kFromCaller);
  }
}

bool CCategoryModel::TrainNetworkWord(CBayesNetModel& network, const CWordCounts& word) const {
  const auto states = FindClassStates(network.FindConnectedVariable(ClassVariableName(network)));
  CVariable* variable = network.FindConnectedVariable(word.word);
  if (!states || !variable) return false;
  AddWordToNetwork(network, word, *variable, *states);
  return true;
}

std::optional<double> CCategoryModel::ClassifyWithNetwork(const CPageDocument& page,
                                                          CBayesNetModel& network, Refresh refresh,
                                                          Verbose verbose) const {
  CVariable* class_variable = network.FindVariable(ClassVariableName(network));
  const auto states = FindClassStates(class_variable);
  if (!states) return std::nullopt;

  std::vector<CInterestingVariable> rated;
  for (const CWordCounts* word : KnownWords(page)) {
    CVariable* variable = network.FindVariable(word->word);
    const bool is_new = variable == nullptr;
    if (is_new) {
      variable = &AddTwoStateVariable(network, word->word, kWordPresent, kWordAbsent);
      // The arc comes before the distributions stored below, which are conditional on the class
      // state.
      network.AddArc(class_variable, variable);
    }
    // Without a refresh, a word already in the network keeps its stored probabilities, even if
    // training has changed its counts since.
    if (is_new || refresh == Refresh::kYes) AddWordToNetwork(network, *word, *variable, *states);
    const auto probabilities = StoredWordProbabilities(network, *variable, *states);
    if (probabilities) rated.emplace_back(*probabilities, *word);
  }
  return ScoreWords(rated, page, verbose);
}
