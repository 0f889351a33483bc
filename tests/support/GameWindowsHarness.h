#pragma once
// The game's pop-ups as the game screen opens them, for tests: the user
// interface's and the game's templates, remote configuration over the game's
// key table, analytics into a recording adapter, a recording ads controller
// in the ads facade, and a root scope that also serves the shipped-level
// list, the game manager, AppData and the wallet (so windows that take the
// wallet are injected with it).

#include <memory>
#include <string>
#include <vector>

#include "../services/analytics/AnalyticsTestSupport.h"
#include "engine/core/Object.h"
#include "../services/remoteconfig/FakeRemoteConfigService.h"
#include "support/FakeAdsController.h"

namespace Client {
class ShopContainer;
}
namespace engine::di {
class Scope;
}
namespace lm {
class BaseWindow;
class WindowsManager;
}  // namespace lm

namespace lmtest {

class GameWindowsHarness {
public:
    explicit GameWindowsHarness(FakeRemoteConfigService::Values remote = {});
    ~GameWindowsHarness();
    GameWindowsHarness(const GameWindowsHarness&) = delete;
    GameWindowsHarness& operator=(const GameWindowsHarness&) = delete;

    lm::WindowsManager& Windows() const { return *_windows; }
    FakeAdsController& Ads() const { return *_ads; }
    Client::ShopContainer& Wallet() const;
    const engine::di::Scope& Scope() const;

    // The analytics events sent so far, as "name" or "name param=value" for
    // the one parameter named (when the event has it).
    std::vector<std::string> Events(const std::string& param = "action") const;
    // How many calls of that kind the analytics adapters took ("forget", ...).
    int Calls(const std::string& op) const;
    // Only the events from the last one whose name starts so on.
    std::vector<std::string> EventsFrom(const std::string& first, const std::string& param = "action") const;

    // Frames until every show and hide has played (and a little more).
    static void Settle();
    // A pointer tap at the centre of the object below the window, then one frame.
    static void Tap(lm::BaseWindow* window, const char* path);
    // The window's button pressed from code (the same checks as a click).
    static void Press(lm::BaseWindow* window, const char* path);

private:
    std::shared_ptr<FakeRemoteConfigService> _remote;
    std::shared_ptr<Journal> _journal;
    std::shared_ptr<FakeAdsController> _ads;
    engine::Object* _scopeObject = nullptr;
    lm::WindowsManager* _windows = nullptr;
};

}  // namespace lmtest
