#include "runtime/CoroutineManager.h"

#include "engine/core/Object.h"

namespace lm {

CoroutineManager* CoroutineManager::_instance = nullptr;

CoroutineManager* CoroutineManager::Instance() {
    Exists();
    return _instance;
}

bool CoroutineManager::Exists() {
    static engine::Weak<engine::Component> live;
    if (!live.Alive() || (_instance && _instance->IsDestroyed())) {
        auto* obj = engine::Object::Create("CoroutineManager");
        obj->DontDestroyOnLoad();
        _instance = obj->AddComponent<CoroutineManager>();
        live = engine::Weak<engine::Component>(_instance);
    }
    return true;
}

engine::RoutineHandle CoroutineManager::StartCoroutineStatic(engine::Routine routine) {
    Exists();
    return _instance->StartRoutine(std::move(routine));
}

void CoroutineManager::StopCoroutineStatic(const engine::RoutineHandle& handle) {
    Exists();
    _instance->StopRoutine(handle);
}

void CoroutineManager::StopCoroutineStatic(engine::Routine::Handle routine) {
    Exists();
    _instance->StopRoutine(routine);
}

}  // namespace lm
