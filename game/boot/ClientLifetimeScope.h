#pragma once
// The game's root dependency scope: the framework's registrations (screen
// metrics, object factory, window manager, pause notifier), then the
// shipped-level list, the game manager on its own object kept across scene
// loads, AppData and the wallet. Made on an object ("GameLifetimeScope"),
// it builds its container when it wakes up. Main thread only.

#include "game/level/EmbeddedPath.h"
#include "runtime/GameLifetimeScope.h"

namespace Client {

class ClientLifetimeScope : public lm::GameLifetimeScope {
protected:
    void Configure(engine::di::ScopeBuilder& builder) override;

private:
    // The shipped-level list (empty, with a log line, when it is unreadable).
    lm::EmbeddedPath _embeddedPath;
};

}  // namespace Client
