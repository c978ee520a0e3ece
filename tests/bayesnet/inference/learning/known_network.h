#pragma once

#include <string>

#include "tests/bayesnet/network.h"

// The network that the learning tests draw their data from, and hope to get back.
inline constexpr std::string_view kKnownArcs = "A>C A>D B>C";

// Seeded rows over A, B, C and D, in which each cell is missing with this probability.
CObservationTable DrawKnownRows(int row_count, double missing_share = 0);

// Whether every probability of the known network is stored in this one, to within the tolerance.
bool HasKnownTables(const CNetwork& net, double tolerance);

// In the form of kKnownArcs, sorted.
std::string ArcsOf(const CBayesNetModel& model);
