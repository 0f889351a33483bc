#pragma once
// The boot component. What stands here so far: the game's ads controller
// plugged into the ads facade and kept in a static field, and the ads
// settings the boot derives from the remote values known so far (run at
// start and again after every remote fetch). Main thread only.

#include <memory>

#include "engine/core/Object.h"

namespace Client::Scripts::Ads {
class LettermazeAdsController;
}
namespace lm {
class IAdsPlatform;
}

namespace Client {

class InitializeInstaller : public engine::Component {
public:
    // Builds the game's ads controller over the ads facade's platform (or
    // the one given), installs it as the facade's controller and keeps it.
    static Scripts::Ads::LettermazeAdsController& CreateAdsController(lm::IAdsPlatform* platform = nullptr);
    // The game's ads controller; null before CreateAdsController.
    static Scripts::Ads::LettermazeAdsController* AdsController() { return _lettermazeAdsController.get(); }

    // The pacing settings from remote values and the install date, the music
    // during full-screen ads (attached once per process), ads activated, the
    // consent state the networks get, the switched-off placements and the
    // banner switch. Needs remote configuration started.
    static void InitAdsSettings();

private:
    static inline std::shared_ptr<Scripts::Ads::LettermazeAdsController> _lettermazeAdsController;
};

}  // namespace Client
