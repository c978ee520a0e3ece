#pragma once

#include <string_view>

#include "bayesnet/model/state.h"

// The index of the state that a configuration of the variable's parents gives the parent of this
// name, ignoring case. 0 when there is no such parent or state.
int GetParentStateIndex(std::string_view parent_name, const CVariable& variable,
                        const CStateList& parent_states);
