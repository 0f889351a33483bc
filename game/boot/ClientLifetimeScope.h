#pragma once
// The game's root dependency scope: the framework's registrations (screen
// metrics, object factory, window manager, pause notifier), then the C
// locale for number and date texts, the shipped-level list, the game manager
// on its own object kept across scene loads, AppData, the wallet and the
// notification planner. The template "GameLifetimeScope" makes it on an
// object of that name; it builds its container when it wakes up, and the
// container starts the object factory, AppData, the wallet and the planner
// in that order. Main thread only.

#include "game/level/EmbeddedPath.h"
#include "runtime/GameLifetimeScope.h"

namespace Client {

class ClientLifetimeScope : public lm::GameLifetimeScope {
public:
    static constexpr const char* kTemplateName = "GameLifetimeScope";
    static void BuildTemplate(engine::Object& root);

protected:
    void Configure(engine::di::ScopeBuilder& builder) override;

private:
    // The shipped-level list (empty, with a log line, when it is unreadable).
    lm::EmbeddedPath _embeddedPath;
};

}  // namespace Client
