/*
 * Keeps a variable's probability entries, stored under the text of their keys. Changes keep two
 * records up to date: is_modified_ for explicit entries, and NoteTablesChange for changes to the
 * stored numbers. Lookups fall back on the variable's distribution when no entry exists, and the
 * sum rule fills single gaps through the same lookup and setter that callers use. Bulk removals
 * share RemoveEntriesIf, so that they keep both records alike.
 */
#include <algorithm>
#include <utility>

#include "bayesnet/model/model.h"
#include "bayesnet/model/numeric/distribution.h"
#include "bayesnet/model/variable.h"

namespace {

const CState* FindNamesake(const CState* state, const CBayesNetModel& model) {
  const CVariable* variable = state ? model.FindVariable(state->GetOwner().GetName()) : nullptr;
  return variable ? variable->FindState(state->GetName()) : nullptr;
}

std::optional<CProbabilityKey> FindNamesake(const CProbabilityKey& key,
                                            const CBayesNetModel& model) {
  const CState* target = FindNamesake(key.GetTarget(), model);
  CStateList givens;
  for (const CState* state : key.GetGivens()) givens.push_back(FindNamesake(state, model));
  // One state without a namesake drops the whole key. Leaving out just that given would turn the
  // entry into a probability under another condition.
  if (!target || Contains(givens, nullptr)) return std::nullopt;
  return CProbabilityKey(target, std::move(givens));
}

}  // namespace

void CVariable::SetProbabilityEntry(double value, const CProbabilityKey& key,
                                    CProbabilitySource source) {
  CProbabilityEntry entry(value, key, source.origin);
  // Must be read before the entry is moved into the store below.
  is_modified_ |= entry.IsExplicit();
  CProbabilityEntry* stored = entries_.Find(key.GetKeyText());
  if (!stored) {
    entries_.FindOrAdd(key.GetKeyText(), std::move(entry));
    NoteTablesChange();
  } else if (entry.IsExplicit() || !stored->IsExplicit()) {
    // The old value must be compared before it is overwritten. An equal value still replaces the
    // entry, and with it the origin, but leaves the tables unchanged.
    if (stored->GetValue() != entry.GetValue()) NoteTablesChange();
    *stored = std::move(entry);
  }
}

const CProbabilityEntry* CVariable::FindProbabilityEntry(std::string_view key_text) const {
  return entries_.Find(key_text);
}

std::optional<CProbabilityEntry> CVariable::GetProbabilityEntry(const CProbabilityKey& key) const {
  const CProbabilityEntry* entry = FindProbabilityEntry(key.GetKeyText());
  return entry ? std::optional(*entry) : std::nullopt;
}

std::optional<double> CVariable::GetProbability(const CProbabilityKey& key) const {
  if (const auto* entry = FindProbabilityEntry(key.GetKeyText())) return entry->GetValue();
  // The distribution's mean can stand in only for a key with a target and no givens; a conditional
  // key without an entry has no value.
  if (!key.GetTarget() || !key.GetGivens().empty()) return std::nullopt;
  const CDistribution& distribution = key.GetTargetVariable()->GetDistribution();
  return distribution.IsSet() ? std::optional(distribution.Mean()) : std::nullopt;
}

bool CVariable::HasGivenEntryMentioning(const CVariable* variable) const {
  return variable && std::ranges::any_of(entries_, [&](const CProbabilityEntry& entry) {
           return entry.IsExplicit() && entry.GetKey().Mentions(*variable);
         });
}

void CVariable::RemoveEntriesIf(const std::function<bool(const CProbabilityEntry&)>& should_go) {
  bool has_removed = false;
  entries_.EraseIf([&](const CProbabilityEntry& entry) {
    const bool goes = should_go(entry);
    is_modified_ |= goes && entry.IsExplicit();
    has_removed |= goes;
    return goes;
  });
  // Noted once after the whole pass, however many entries went, and not at all when none did.
  if (has_removed) NoteTablesChange();
}

void CVariable::RemoveProbabilityEntry(const CProbabilityKey& key) {
  const CProbabilityEntry* entry = FindProbabilityEntry(key.GetKeyText());
  if (!entry) return;
  // Read before the erasure, which ends the life of the entry that this pointer refers to.
  is_modified_ |= entry->IsExplicit();
  entries_.Erase(key.GetKeyText());
  NoteTablesChange();
}

void CVariable::RemoveAllProbabilityEntries() {
  RemoveEntriesIf([](const CProbabilityEntry&) { return true; });
}

void CVariable::RemoveProbabilityEntriesByOrigin(Origin origin) {
  RemoveEntriesIf([&](const CProbabilityEntry& entry) { return entry.GetOrigin() == origin; });
}

void CVariable::RemoveProbabilityEntriesMentioning(const CVariableList& variables,
                                                   ExplicitEntries explicit_entries) {
  RemoveEntriesIf([&](const CProbabilityEntry& entry) {
    if (entry.IsExplicit() && explicit_entries == ExplicitEntries::kKeep) return false;
    return std::ranges::any_of(variables, [&](const CVariable* variable) {
      return variable && entry.GetKey().Mentions(*variable);
    });
  });
}

bool CVariable::CompleteBySumRule() {
  std::vector<CProbabilityQuery> rows;
  // The rows are collected first because CompleteRow adds to entries_, which must not change
  // during the loop. A row appears once for each of its entries; after the first visit completes
  // it, later visits find no gap and store nothing.
  for (const CProbabilityEntry& entry : entries_) rows.emplace_back(entry.GetKey());
  bool has_stored = false;
  for (const CProbabilityQuery& row : rows) has_stored |= CompleteRow(row);
  return has_stored;
}

bool CVariable::CompleteRow(const CProbabilityQuery& row) {
  double remainder = 1;
  std::optional<CProbabilityKey> missing;
  // With 0.2 and 0.5 known for two of three states, the third gets 0.3. A second gap ends the
  // attempt, since the remainder could not be split between them, and a row without gaps is left
  // as it is.
  for (const CProbabilityKey& key : row.ExpandTargetStates()) {
    if (const auto value = GetProbability(key)) {
      remainder -= *value;
    } else if (missing) {
      return false;
    } else {
      missing = key;
    }
  }
  // A negative remainder is stored as it is.
  if (missing) SetProbabilityEntry(remainder, *missing, kFromSumRule);
  return missing.has_value();
}

void CVariable::CopyProbabilityEntriesFrom(const CVariable& source, const CBayesNetModel& model) {
  // Set even when no entry finds its namesakes and nothing is copied.
  is_modified_ = true;
  // A copy, since the source may be this variable.
  for (const CProbabilityEntry& entry :
       std::vector(source.entries_.begin(), source.entries_.end())) {
    // Keys are rebuilt from the model's own states, found by name, so that the copies do not refer
    // to the states of the source's model.
    if (const auto key = FindNamesake(entry.GetKey(), model)) {
      SetProbabilityEntry(entry.GetValue(), *key, {entry.GetOrigin(), kFromCaller.tag});
    }
  }
}
