#pragma once

#include <vector>

#include "classifier/category_model.h"
#include "classifier/page_document.h"

// A category's sample pages, with their token lists built.
using CTrainingPages = CPerClass<std::vector<CPageDocument>>;

// Both replace what the model has learned. With nothing to train on, they return false and leave
// it.

// Trains each page once, the bad ones first. Needs a page.
bool TrainOnEveryPage(CCategoryModel& model, const CTrainingPages& pages);

// Scores the pages in passes and trains those that come out wrong, until all are right, the result
// has settled or 30 passes are done. Each pass writes a line to the log file, even with logging
// off. Needs a page on each side.
bool TrainInPasses(CCategoryModel& model, const CTrainingPages& pages);
