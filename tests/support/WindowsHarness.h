#pragma once
// The window manager as the game has it, for tests: a scene, the user
// interface's templates, a recording ads controller plugged into the ads
// facade, and the root scope that makes the manager. Tests register their own
// window templates with WindowTemplates::Register before opening them.

#include <memory>

#include "support/FakeAdsController.h"

namespace lm {
class GameLifetimeScope;
class WindowsManager;
}  // namespace lm

namespace lmtest {

class WindowsHarness {
public:
    WindowsHarness();
    ~WindowsHarness();
    WindowsHarness(const WindowsHarness&) = delete;
    WindowsHarness& operator=(const WindowsHarness&) = delete;

    lm::WindowsManager& Windows() const { return *_windows; }
    FakeAdsController& Ads() const { return *_ads; }
    // Frames until every show and hide has played (and a little more).
    static void Settle();

private:
    std::shared_ptr<FakeAdsController> _ads;
    lm::GameLifetimeScope* _scope = nullptr;
    lm::WindowsManager* _windows = nullptr;
};

}  // namespace lmtest
