#pragma once
// The marker of components that the object factory injects when it finds them
// under a copied template (InstantiateManager). It has no operations.

#include "engine/di/Injection.h"

namespace lm {

using IAutoInjectable = engine::di::IAutoInjectable;

}  // namespace lm
