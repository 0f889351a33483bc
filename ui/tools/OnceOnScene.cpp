/*
 * Keeps a single registered instance through a file-level pointer set in Awake.
 */
#include "ui/tools/OnceOnScene.h"

namespace lm {
namespace {
OnceOnScene* g_instance = nullptr;
}

OnceOnScene* OnceOnScene::Instance() { return g_instance; }

void OnceOnScene::Awake() {
    if (g_instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    g_instance = this;
    if (!GetObject().Parent()) GetObject().DontDestroyOnLoad();
}

void OnceOnScene::OnDestroy() {
    // A destroyed duplicate must not clear the first one's registration.
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace lm
