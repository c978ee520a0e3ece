#include "bench/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kTurns = 5;
constexpr double kSecondsPerTurn = 0.1;

struct Figure {
  std::string name;
  double limit;
  std::function<double()> measure;
};

std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

class CTimeReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override { time_ = runs[0].GetAdjustedCPUTime(); }

  double Time() const { return time_; }

 private:
  double time_ = NAN;
};

double TimeOf(const std::function<void()>& work) {
  benchmark::RegisterBenchmark("work", [&](benchmark::State& state) {
    while (state.KeepRunning()) work();
  })->MinTime(kSecondsPerTurn);
  CTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
  return reporter.Time();
}

bool Report(const Figure& figure) {
  const double value = figure.measure();
  const bool is_met = value <= figure.limit;
  std::printf("%-72s %7.2f  limit %g%s\n", figure.name.c_str(), value, figure.limit,
              is_met ? "" : "  OVER");
  std::fflush(stdout);
  return is_met;
}

}  // namespace

CFigure::CFigure(std::string name, double limit, std::function<double()> measure) {
  Figures().push_back({std::move(name), limit, std::move(measure)});
}

double TimeRatio(const std::function<void()>& work, const std::function<void()>& baseline) {
  double work_time = HUGE_VAL;
  double baseline_time = HUGE_VAL;
  for (int turn = 0; turn < kTurns; ++turn) {
    work_time = std::min(work_time, TimeOf(work));
    baseline_time = std::min(baseline_time, TimeOf(baseline));
  }
  return work_time / baseline_time;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string wanted = argc > 1 ? argv[1] : "";
  bool all_met = true;
  for (const Figure& figure : Figures()) {
    if (figure.name.find(wanted) != std::string::npos) all_met &= Report(figure);
  }
  return all_met ? EXIT_SUCCESS : EXIT_FAILURE;
}
