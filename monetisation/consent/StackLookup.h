#pragma once
// What the stack reader resolves a stack's ids against.

#include <optional>

#include "engine/sdk/tcf/VendorList.h"

namespace lm {

struct StackLookup {
    std::optional<engine::sdk::tcf::PurposeCollection> Purposes;
    std::optional<engine::sdk::tcf::FeatureCollection> SpecialFeatures;
};

}  // namespace lm
