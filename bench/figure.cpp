/*
 * Keeps a list of named measurements, runs those whose names contain the text given on the command
 * line, and prints each value beside its limit. CFigure objects at namespace scope fill the list
 * before main reads it; Report then measures one figure at a time. The exit status is a failure
 * when a figure goes over or none matches.
 */
#include "bench/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "util/text.h"

namespace {

// Five turns of two measurements, each of at least 0.1 seconds, make a ratio take a second or
// more.
constexpr int kTurns = 5;
constexpr double kSecondsPerTurn = 0.1;

struct Figure {
  std::string name;
  double limit;
  std::function<double()> measure;
};

std::vector<Figure>& Figures() {
  // Created on first use, so figures in other files can register whatever the order in which the
  // files are initialised.
  static std::vector<Figure> figures;
  return figures;
}

class CTimeReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }
  // CPU time per iteration. Its unit does not matter, as TimeRatio divides it out.
  void ReportRuns(const std::vector<Run>& runs) override { time_ = runs[0].GetAdjustedCPUTime(); }

  double Time() const { return time_; }

 private:
  // Stays NaN when no run is reported.
  double time_ = NAN;
};

double TimeOf(const std::function<void()>& work) {
  benchmark::RegisterBenchmark("work", [&](benchmark::State& state) {
    while (state.KeepRunning()) work();
  })->MinTime(kSecondsPerTurn);
  CTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Without this the next call would run this benchmark again, through a reference to `work` that
  // may no longer be valid.
  benchmark::ClearRegisteredBenchmarks();
  return reporter.Time();
}

constexpr char kRow[] = "%-72s %7s  %s\n";

bool Report(const Figure& figure) {
  const double value = figure.measure();
  // A NaN compares as false and so counts as over the limit.
  const bool is_met = value <= figure.limit;
  std::printf(kRow, figure.name.c_str(), FormatText("%.2f", value).c_str(),
              FormatText("%g%s", figure.limit, is_met ? "" : "  OVER").c_str());
  // Shows the row before the next figure, which may take seconds, is measured.
  std::fflush(stdout);
  return is_met;
}

// In any case, as names such as "SumOut" and "sumout" are easily mixed up.
std::vector<const Figure*> FiguresNamed(const std::string& wanted) {
  const std::string wanted_lower = ToLower(wanted);
  std::vector<const Figure*> figures;
  // The results point into Figures(), so nothing may be registered while they are in use.
  for (const Figure& figure : Figures()) {
    if (ToLower(figure.name).find(wanted_lower) != std::string::npos) figures.push_back(&figure);
  }
  return figures;
}

}  // namespace

CFigure::CFigure(std::string name, double limit, std::function<double()> measure) {
  Figures().push_back({std::move(name), limit, std::move(measure)});
}

double TimeRatio(const std::function<void()>& work, const std::function<void()>& baseline) {
  double work_time = HUGE_VAL;
  double baseline_time = HUGE_VAL;
  for (int turn = 0; turn < kTurns; ++turn) {
    // std::min keeps its first argument when the second is NaN, so a turn without a time changes
    // nothing.
    work_time = std::min(work_time, TimeOf(work));
    baseline_time = std::min(baseline_time, TimeOf(baseline));
  }
  return work_time / baseline_time;
}

int main(int argc, char** argv) {
  // Comes first because it removes the library's own flags from argv, leaving at most the text to
  // count.
  benchmark::Initialize(&argc, argv);
  if (argc > 2) {
    std::fprintf(stderr, "usage: benchmarks [TEXT]\n");
    return EXIT_FAILURE;
  }
  const std::string wanted = argc > 1 ? argv[1] : "";
  const std::vector<const Figure*> figures = FiguresNamed(wanted);
  if (figures.empty()) {
    std::fprintf(stderr, "no figure's name contains \"%s\"; the figures are:\n", wanted.c_str());
    for (const Figure& figure : Figures()) std::fprintf(stderr, "  %s\n", figure.name.c_str());
    return EXIT_FAILURE;
  }

  std::printf(
      "Each figure is a measure divided by the one after its \"/\", or a quantity per unit,\n"
      "and holds while it is at most its limit.\n\n");
  std::printf(kRow, "figure: measure / what it is divided by", "value", "limit");
  int over = 0;
  for (const Figure* figure : figures) over += Report(*figure) ? 0 : 1;
  const int count = static_cast<int>(figures.size());
  if (over == 0 && count == 1) {
    std::printf("\nThe figure held its limit.\n");
  } else if (over == 0) {
    std::printf("\nAll %d figures held their limits.\n", count);
  } else {
    std::printf("\n%d of %d figures went over their limits.\n", over, count);
  }
  return over == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
