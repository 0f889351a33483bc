#pragma once
// The game's start-up as the boot runs it, for the development scenes: the
// desktop's outside services, analytics and remote configuration over the
// game's key table; the game's ads controller with the ads settings, applied
// again after every remote fetch; the store with the game's controller; the
// consent step over the start-up GDPR window; and, once its GDPR step has
// ended, the game's scope with AppData and the wallet. Main thread only.

#include <functional>
#include <memory>

namespace engine::di {
class Scope;
}

namespace app {

class GameStartup {
public:
    GameStartup() = delete;

    // The data layer, the desktop's services when nothing has set them up, analytics,
    // remote configuration with the game's defaults, and the localisation
    // start for the device's language.
    static void StartServices();
    // The remote cmp_tcf_days; -1 until remote configuration has started.
    static int CmpDays();
    // The consent step as the boot starts it: the GDPR window from its
    // template (shown when the GDPR platform asks for it), no error view, no
    // blocking flow, the remote day count and the GDPR key.
    static void StartConsentStep(std::function<void(bool)> onGdprSuccessAccepted);

    // The boot's steps from the ads controller to the consent step, one per
    // frame on the shared routine host; afterConsent runs when the GDPR step
    // has ended.
    static void Run(std::function<void()> afterConsent);
    // What the boot does after every remote fetch: the A/B bookkeeping, the
    // ads settings and the ads controller's own fetch handler.
    static void OnRemoteConfigFetched(bool isFetched);
    // The game's scope with AppData and the wallet, which starts in it.
    static std::shared_ptr<engine::di::Scope> BuildGameScope();
};

}  // namespace app
