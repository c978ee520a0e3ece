#pragma once

// For a step whose failure must neither unwind nor be reported.
template <typename Step>
void IgnoreExceptions(Step step) noexcept try {
  step();
} catch (...) {
}
