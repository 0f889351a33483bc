#pragma once
// The value types of the text and bytes tasks: what the providers report,
// none standing for a failed file or resource load.

#include <optional>
#include <string>

#include "data/provider/ProviderTypes.h"

namespace lm {

using TaskText = std::optional<std::string>;
using TaskBytes = std::optional<Bytes>;

}  // namespace lm
