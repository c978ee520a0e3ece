#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>
#include <utility>

#include "bayesnet/model/potential.h"
#include "bayesnet/model/variable.h"
#include "util/logger.h"

namespace {

// How one variable of a product moves through the entries of a factor.
struct Axis {
  int cardinality;
  int stride = 0;                   // 0 when the factor lacks the variable.
  int factor_states = cardinality;  // States beyond these have no entry in the factor.
};

// Keeps any sum of offsets that includes it negative.
constexpr int64_t kNoEntry = -(int64_t{1} << 32);

// The factor's offset for each configuration of these axes, the first varying fastest.
std::vector<int64_t> Offsets(std::span<const Axis> axes) {
  std::vector<int64_t> offsets{0};
  for (const Axis& axis : axes) {
    const size_t earlier = offsets.size();
    for (int state = 1; state < axis.cardinality; ++state) {
      const int64_t step = state < axis.factor_states ? int64_t{state} * axis.stride : kNoEntry;
      for (size_t i = 0; i < earlier; ++i) offsets.push_back(offsets[i] + step);
    }
  }
  return offsets;
}

constexpr double kLogOfZero = -std::numeric_limits<double>::infinity();

// A sum of values. Each call chooses it or the next one once, for all its sums.
class CPlainSum {
 public:
  void Add(double entry) { sum_ += entry; }
  double Total() const { return static_cast<double>(sum_); }

 private:
  long double sum_ = 0;
};

// A sum of the values whose logarithms are added, given as a logarithm.
class CLogarithmSum {
 public:
  void Add(double entry) {
    if (entry > largest_) {
      // Scaled by the largest logarithm so far, which keeps the sum near 1.
      sum_ = sum_ * std::exp(static_cast<long double>(largest_ - entry)) + 1;
      largest_ = entry;
    } else if (entry != kLogOfZero) {
      sum_ += std::exp(static_cast<long double>(entry - largest_));
    }
  }

  double Total() const {
    return sum_ == 0 ? kLogOfZero : largest_ + static_cast<double>(std::log(sum_));
  }

 private:
  long double sum_ = 0;
  double largest_ = kLogOfZero;
};

// Sums each run of `count` entries `stride` apart into the next target, for every first entry of a
// run in turn: those of one block, then of the next.
template <typename Sum>
void SumRuns(std::span<const double> entries, size_t stride, size_t count, double* target) {
  const size_t block = stride * count;
  for (size_t start = 0; start < entries.size(); start += block) {
    for (size_t first = start; first < start + stride; ++first) {
      Sum sum;
      for (size_t i = first; i < start + block; i += stride) sum.Add(entries[i]);
      *target++ = sum.Total();
    }
  }
}

// Splits the axes into an inner and an outer half. Two short lists of offsets then lead to every
// entry of the factor, and no configuration is ever built. Logarithms are added instead.
template <bool kOfLogarithms>
void MultiplyAlongAxes(std::span<double> product, std::span<const Axis> axes,
                       std::span<const double> factor) {
  size_t inner_axes = 0;
  for (size_t block = 1; block < product.size() / block; ++inner_axes) {
    block *= axes[inner_axes].cardinality;
  }
  const std::vector<int64_t> inner_offsets = Offsets(axes.first(inner_axes));

  auto entry = product.begin();
  for (const int64_t outer : Offsets(axes.subspan(inner_axes))) {
    for (const int64_t inner : inner_offsets) {
      const int64_t offset = outer + inner;
      if constexpr (kOfLogarithms) {
        *entry++ += offset < 0 ? kLogOfZero : factor[static_cast<size_t>(offset)];
      } else {
        *entry++ *= offset < 0 ? 0 : factor[static_cast<size_t>(offset)];
      }
    }
  }
}

// Fills `whole` with one copy of `part` after another.
void Tile(std::span<const double> part, std::span<double> whole) {
  for (size_t start = 0; start < whole.size(); start += part.size()) {
    std::ranges::copy(part, whole.subspan(start).begin());
  }
}

int LastPositionOf(const CStringList& names, const std::string& name) {
  return static_cast<int>(names.rend() - std::find(names.rbegin(), names.rend(), name)) - 1;
}

// For each value, the contributions that combine into it, among those that the two sides have.
std::vector<std::vector<CStatePair>> PairsByValue(const CVariable& variable, int first_states,
                                                  int second_states) {
  std::vector<std::vector<CStatePair>> tables(first_states);
  for (int value = 0; value < std::min(first_states, variable.GetStateCount()); ++value) {
    const auto pairs = variable.FunctionTable(*variable.FindStateByIndex(value));
    if (!pairs) break;
    std::ranges::copy_if(*pairs, std::back_inserter(tables[value]), [&](CStatePair pair) {
      return pair.first->GetIndex() < first_states && pair.second->GetIndex() < second_states;
    });
  }
  return tables;
}

}  // namespace

// Only for a table that has entries; in any other the product may overflow.
int CPotential::StrideOf(int position) const {
  const auto first = shape_.cardinalities.begin();
  return std::accumulate(first, first + position, 1, std::multiplies());
}

CTableShape CPotential::ShapeWithout(int position) const {
  CTableShape shape = shape_;
  shape.names.erase(shape.names.begin() + position);
  shape.cardinalities.erase(shape.cardinalities.begin() + position);
  return shape;
}

long double CPotential::Sum() const {
  return std::accumulate(entries_.begin(), entries_.end(), 0.0L);
}

double CPotential::Largest() const {
  return std::accumulate(entries_.begin(), entries_.end(), kLogOfZero,
                         [](double a, double b) { return std::max(a, b); });
}

void CPotential::TakeLogarithms() {
  if (holds_logarithms_) return;
  for (double& entry : entries_) entry = std::log(entry);
  holds_logarithms_ = true;
}

void CPotential::StartInFormOf(const CPotential& other) {
  holds_logarithms_ = other.holds_logarithms_;
  if (holds_logarithms_) std::ranges::fill(entries_, kLogOfZero);
}

void CPotential::TakeExponentials(double offset) {
  if (!holds_logarithms_) return;
  for (double& entry : entries_) entry = entry == kLogOfZero ? 0 : std::exp(entry - offset);
  holds_logarithms_ = false;
}

void CPotential::Normalize(double total) {
  const long double sum = Sum();
  if (total == 0 || sum == 0 || !std::isfinite(sum)) return;
  for (double& entry : entries_) entry = total * static_cast<double>(entry / sum);
}

void CPotential::SumOut(std::string_view name) {
  const int position = FindVariable(name);
  if (position == kNotFound) return;
  CPotential result(ShapeWithout(position), labels_);
  result.StartInFormOf(*this);

  if (!entries_.empty() && !result.IsEmpty()) {
    const size_t stride = StrideOf(position);
    const size_t count = shape_.cardinalities[position];
    if (holds_logarithms_) {
      SumRuns<CLogarithmSum>(entries_, stride, count, result.entries_.data());
    } else {
      SumRuns<CPlainSum>(entries_, stride, count, result.entries_.data());
    }
  }
  *this = std::move(result);
}

void CPotential::Multiply(const CPotential& other) {
  if (IsEmpty()) {
    Assign(other);
  } else if (!other.IsEmpty()) {
    ExtendMultiply(other, SplitVariables(other).lacking);
  }
}

void CPotential::MultiplyShared(const CPotential& other) {
  if (SharesVariables(other)) Multiply(other);
}

void CPotential::MultiplyByVariable(const CPotential& other, std::string_view name) {
  const int position = other.FindVariable(name);
  if (position == kNotFound) return;
  ExtendMultiply(other, HasVariable(name) ? CIntArray() : CIntArray{position});
}

void CPotential::ExtendMultiply(const CPotential& other, const CIntArray& positions) {
  if (other.holds_logarithms_ && !holds_logarithms_) TakeLogarithms();
  if (holds_logarithms_ && !other.holds_logarithms_) {
    CPotential logarithms = other;
    logarithms.TakeLogarithms();
    return ExtendMultiply(logarithms, positions);
  }
  CTableShape shape = shape_;
  CIntArray places;  // Where each of the other's variables stands in the product.
  for (int i = 0; i < other.GetVariableCount(); ++i) {
    const bool is_added = Contains(positions, i);
    places.push_back(is_added ? shape.names.GetCount() : FindVariable(other.shape_.names[i]));
    if (!is_added) continue;
    shape.names.push_back(other.shape_.names[i]);
    shape.cardinalities.push_back(other.shape_.cardinalities[i]);
  }
  CPotential product(std::move(shape), labels_);
  product.StartInFormOf(*this);

  if (!entries_.empty() && !other.entries_.empty()) {
    std::vector<Axis> axes;
    for (const int cardinality : product.shape_.cardinalities) axes.push_back({cardinality});
    for (int i = 0, stride = 1; i < places.GetCount(); stride *= other.GetCardinality(i++)) {
      if (places[i] == kNotFound) continue;
      axes[places[i]].stride = stride;
      axes[places[i]].factor_states = other.GetCardinality(i);
    }
    Tile(entries_, product.entries_);
    if (holds_logarithms_) {
      MultiplyAlongAxes<true>(product.entries_, axes, other.entries_);
    } else {
      MultiplyAlongAxes<false>(product.entries_, axes, other.entries_);
    }
  }
  *this = std::move(product);
}

// Each functional variable is taken on a second time, for the other's contribution, and then the
// two are merged.
void CPotential::Combine(const CPotential& other, const CVariableList& variables) {
  CVariableList functional;
  CIntArray added = SplitVariables(other).lacking;
  for (CVariable* variable : variables) {
    if (!variable->IsFunctional()) continue;
    if (!HasVariable(variable->GetName()) || !other.HasVariable(variable->GetName())) {
      throw std::invalid_argument("a potential lacks the variable to combine on");
    }
    functional.AddUnique(variable);
    added.push_back(other.FindVariable(variable->GetName()));
  }
  if (functional.empty()) return Multiply(other);

  GetLogger().Write(5, "POTENTIAL: Before COMBINE 2 potentials");
  Print(5);
  other.Print(5);
  ExtendMultiply(other, added);
  for (const CVariable* variable : functional) MergeContributions(*variable);
  Print(5, "POTENTIAL: After COMBINE");
}

// The variable stands here twice. Its first place takes the function's value, and the second goes.
void CPotential::MergeContributions(const CVariable& variable) {
  const int first = FindVariable(variable.GetName());
  const int second = LastPositionOf(shape_.names, variable.GetName());
  CPotential merged(ShapeWithout(second), labels_);
  merged.StartInFormOf(*this);

  if (!entries_.empty()) {
    const int first_stride = StrideOf(first);
    const int first_states = GetCardinality(first);
    const int second_stride = StrideOf(second);
    const int second_states = GetCardinality(second);
    const auto tables = PairsByValue(variable, first_states, second_states);

    const auto merge = [&]<typename Sum>(Sum /*kind*/) {
      for (int index = 0; index < merged.GetEntryCount(); ++index) {
        const int value = index / first_stride % first_states;
        const int below = index % second_stride;
        const int origin = (index - below) * second_states + below - value * first_stride;
        Sum sum;
        for (const auto& [a, b] : tables[value]) {
          sum.Add(entries_[origin + a->GetIndex() * first_stride + b->GetIndex() * second_stride]);
        }
        merged.entries_[index] = sum.Total();
      }
    };
    holds_logarithms_ ? merge(CLogarithmSum()) : merge(CPlainSum());
  }
  *this = std::move(merged);
}
