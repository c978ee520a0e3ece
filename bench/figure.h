#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// A measurement with a limit. Defining one at namespace scope adds it to the report.
class CFigure {
 public:
  CFigure(std::string name, double limit, std::function<double()> measure);
};

// How many times as long `work` takes as `baseline`. They are timed in turns, and the fastest run
// of each counts, so that other load on the machine matters little.
double TimeRatio(const std::function<void()>& work, const std::function<void()>& baseline);
