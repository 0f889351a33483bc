/*
 * Builds the parts in dependency order: scene, templates and ads controller first, then the scope
 * whose container resolves the window manager. The destructor shuts the engine down before it
 * clears the registered templates.
 */
#include "support/WindowsHarness.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/templates/TemplateRegistry.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/GameLifetimeScope.h"
#include "support/FrameDriver.h"
#include "ui/UiTemplates.h"
#include "ui/windows/WindowsManager.h"

namespace lmtest {

WindowsHarness::WindowsHarness() : _ads(std::make_shared<FakeAdsController>()) {
    engine::SceneManager::Register("Main", [](engine::Scene&) {});
    engine::SceneManager::Load("Main");
    lm::UiTemplates::Register();
    lm::AdsManager::SetController(_ads);
    _scope = engine::Object::Create("GameLifetimeScope")->AddComponent<lm::GameLifetimeScope>();
    // The cast gives null if the container resolves another implementation, and Windows()
    // dereferences the result unchecked.
    _windows = dynamic_cast<lm::WindowsManager*>(&_scope->Container()->Resolve<lm::IWindowsManager>());
}

WindowsHarness::~WindowsHarness() {
    engine::App::Shutdown();
    engine::templates::TemplateRegistry::Clear();
}

void WindowsHarness::Settle() { FrameDriver::RunFor(1.5); }

}  // namespace lmtest
