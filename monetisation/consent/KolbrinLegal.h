#pragma once
// The static consent facade: what the ads controller reads of the consent
// step. Both answers come from the consent platform, which the consent step
// sets up; without one, no consent region and no consent need are known.

namespace lm {

class KolbrinLegal {
public:
    KolbrinLegal() = delete;

    // Whether the player is in a region where advertising consent applies.
    static bool IsConsentRegion();
    // Whether the player's advertising consent is still needed.
    static bool IsConsentNeed();
};

}  // namespace lm
