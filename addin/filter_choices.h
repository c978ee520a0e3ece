#pragma once

#include <span>
#include <string>

#include "classifier/content_classifier.h"
#include "util/text.h"

// What the settings dialog decides. Each function takes g_FilterLock.

struct CFilterChoices {
  CStringList blocked_categories;
  bool allow_override = true;
  bool show_interval = true;
};

CFilterChoices CurrentChoices(const CContentClassifier& classifier);

enum class SaveOutcome { kUnchanged, kChanged, kWriteFailed };

// Puts the choices into force, and writes the switches that they change. It stops at a write that
// fails, and what is in force then agrees with the file. Filtering is on afterwards, whatever the
// categories.
SaveOutcome SaveChoices(CContentClassifier& classifier, const CFilterChoices& choices);

// In load order.
CStringList AllCategoryNames(const CContentClassifier& classifier);

// Each name once, followed by those of its ancestors that have not come yet: a sub-category is only
// scored when the categories above it are on.
CStringList WithAncestors(const CContentClassifier& classifier, std::span<const std::string> names);
