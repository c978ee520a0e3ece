#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "bayesnet/inference/engines/inference_engine.h"
#include "bayesnet/model/engine_settings.h"

// Owns the engine of one query. Without an engine, there is no answer.
class CInferenceHandle {
 public:
  explicit CInferenceHandle(std::unique_ptr<CInferenceEngine> engine)
      : engine_(std::move(engine)) {}

  const CInferenceEngine* GetEngine() const { return engine_.get(); }

  std::optional<CDoubleVector> GetPosterior(CVariable* variable) {
    return engine_ ? engine_->GetPosterior(variable) : std::nullopt;
  }

  std::optional<CPotential> GetJoint(const CVariableList& variables) {
    return engine_ ? engine_->GetJoint(variables) : std::nullopt;
  }

 private:
  std::unique_ptr<CInferenceEngine> engine_;
};

// The method counts only for a model without functional variables; any other needs elimination.
CInferenceHandle CreateInferenceEngine(CBayesNetModel& model,
                                       InferenceMethod method = kEngineSettings.inference_method);
