#pragma once
// What the vendor reader resolves a vendor's ids against.

#include <optional>

#include "engine/sdk/tcf/VendorList.h"

namespace lm {

struct VendorLookup {
    std::optional<engine::sdk::tcf::PurposeCollection> Purposes;
    std::optional<engine::sdk::tcf::PurposeCollection> SpecialPurposes;
    std::optional<engine::sdk::tcf::FeatureCollection> Features;
    std::optional<engine::sdk::tcf::FeatureCollection> SpecialFeatures;
};

}  // namespace lm
