#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "bayesnet/model/model.h"

// Owns models. Each keeps its address until it is deleted.
class CModelList {
 public:
  CBayesNetModel& AddNewModel() {
    return *models_.emplace_back(std::make_unique<CBayesNetModel>());
  }

  // The first of exactly this name, or null.
  CBayesNetModel* FindModel(std::string_view name) const {
    for (const auto& model : models_) {
      if (model->GetName() == name) return model.get();
    }
    return nullptr;
  }

  size_t size() const { return models_.size(); }
  void DeleteAll() { models_.clear(); }

 private:
  std::vector<std::unique_ptr<CBayesNetModel>> models_;
};
