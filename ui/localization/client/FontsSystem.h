#pragma once
// The game's older font system: a component that survives scene loads and,
// when initialised, appends the first system font whose path contains
// "PingFang", "NotoSansCJK" or "DroidSansFallback" (tried in that order) to
// the fallbacks of its font assets, whatever the language. Nothing in the
// game initialises it; LocalizationManager uses lm::FontsSystem.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/localization/FontsList.h"
#include "ui/localization/SystemLanguage.h"

namespace Client::Tools {

class FontsSystem : public engine::Component {
public:
    FontsSystem();

    void Awake() override;
    // The search ends at the first name that some path contains, whether or
    // not that file gives a font asset.
    void Initialize();

    std::vector<std::string> _fontAssets;
    // Kept for the template; never read.
    std::map<lm::SystemLanguage, lm::FontsList> _fontsForLanguages;
};

}  // namespace Client::Tools
