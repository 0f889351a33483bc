#pragma once
// The enumerations that the ads layers, the game and analytics exchange.

#include <cstdint>

#include "engine/core/NamedEnum.h"

namespace lm {

// Keys of a platform's per-type state; the names are the AdFormat text of the
// own adapters.
enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

// Outcome of a show attempt; the name is the "type" of the potential events.
enum class AdState : std::uint8_t { unknown = 0, success = 1, no_internet = 2, not_loaded = 3, need_cmp = 4 };

// What the game's callback of a rewarded show receives.
enum class RewardResult : std::uint8_t {
    Finished = 0,
    DisabledVideo = 1,
    Canceled = 2,
    NotReady = 3,
    NoInternet = 4,
    NoRewardNoInter = 5,
};

// Whether a platform schedules its own retries (Independent) or leaves them to
// the mediator that owns it (Dependent).
enum class AdPlatformDependencyState : std::int32_t { Independent = 0, Dependent = 1 };

// Mediation SDKs the composite platform may create; names are the values of
// the mediator rules.
enum class MediatorTypes : std::int32_t { max = 0, ironsource = 1 };

// A banner background colour: red, green, blue and alpha from 0 to 1.
struct AdColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const AdColor&) const = default;
};

}  // namespace lm

LM_ENUM_NAMES(lm::AdType, Banner, Interstitial, Rewarded)
LM_ENUM_NAMES(lm::AdState, unknown, success, no_internet, not_loaded, need_cmp)
LM_ENUM_NAMES(lm::RewardResult, Finished, DisabledVideo, Canceled, NotReady, NoInternet, NoRewardNoInter)
LM_ENUM_NAMES(lm::MediatorTypes, max, ironsource)
