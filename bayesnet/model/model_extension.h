#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CObservationTable;
class CState;
class CStateList;
class CVariable;

// Decides the value of the custom functional variable that bears its name.
class CNamedFunction {
 public:
  // Whether the variable takes the target state when its parents contribute these states.
  using Callback = std::function<bool(const CVariable& variable, const CState& target,
                                      const CStateList& states)>;

  CNamedFunction() = default;
  CNamedFunction(std::string name, Callback callback, std::string description);

  void Assign(const CNamedFunction& other) { *this = other; }

  const std::string& GetName() const { return name_; }
  const Callback& GetCallback() const { return callback_; }
  const std::string& GetDescription() const { return description_; }

 private:
  std::string name_;
  Callback callback_;
  std::string description_;
};

// What a host may add to the engine: named functions, and a say in the cells of loaded data.
// Names compare ignoring case.
class CModelExtension {
 public:
  struct Cell {
    const CObservationTable& table;  // As it was before any cell was rewritten.
    int hook_argument;
    const std::string& column;
    int row;
  };

  virtual ~CModelExtension() = default;

  // Replaces a function of the same name.
  void Register(std::string name, CNamedFunction::Callback callback, std::string description);

  CNamedFunction::Callback FindFunction(std::string_view name) const;  // Empty when unknown.
  std::optional<std::string> FindText(std::string_view name) const;    // The description.

  // The number to put in the cell, or nothing to leave it as it is.
  virtual std::optional<double> OnPresentCell(const Cell& /*cell*/) { return std::nullopt; }
  virtual std::optional<double> OnMissingCell(const Cell& /*cell*/) { return std::nullopt; }

 private:
  std::optional<size_t> PositionOf(std::string_view name) const;

  std::vector<CNamedFunction> functions_;
};

// The process-wide extension. Null unless one is installed.
CModelExtension* GetModelExtension();

// Installs the process-wide extension for the length of a scope.
class CModelExtensionScope {
 public:
  explicit CModelExtensionScope(CModelExtension& extension);
  CModelExtensionScope(const CModelExtensionScope&) = delete;
  CModelExtensionScope& operator=(const CModelExtensionScope&) = delete;
  ~CModelExtensionScope();

 private:
  CModelExtension* saved_;
};
