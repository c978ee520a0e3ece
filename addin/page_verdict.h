#pragma once

#include <optional>

#include "classifier/page_document.h"
#include "classifier/verdict.h"

// What the address lists, and after them the classifier, say of a page. Nothing for one that passes
// unchecked: it has an East Asian character set, or a whitelisted address.
std::optional<CVerdict> JudgePage(const CPageDocument& page);
