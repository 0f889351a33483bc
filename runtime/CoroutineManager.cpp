/*
 * Runs routines on a single persistent component, which the static calls obtain through Exists
 * before they touch it. Routines started under a name are also listed in _named, so that they can
 * be stopped together by that name.
 */
#include "runtime/CoroutineManager.h"

#include "engine/core/Object.h"

namespace lm {

CoroutineManager* CoroutineManager::_instance = nullptr;

CoroutineManager* CoroutineManager::Instance() {
    Exists();
    return _instance;
}

// Despite its name this creates the host when needed, and the result is true on each path.
bool CoroutineManager::Exists() {
    static engine::Weak<engine::Component> live;
    // The weak reference is tested first, so _instance is not dereferenced once the component is
    // gone.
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

engine::RoutineHandle CoroutineManager::StartCoroutineStatic(const std::string& methodName, engine::Routine routine) {
    Exists();
    CoroutineManager* host = _instance;
    // Drops finished routines on each named start, so the list does not grow with them.
    std::erase_if(host->_named, [host](const auto& entry) { return !host->IsRunning(entry.second); });
    auto handle = host->StartRoutine(std::move(routine));
    // The first step has already run, so the routine may be over; one that has finished is not
    // listed.
    if (handle && host->IsRunning(handle)) host->_named.emplace_back(methodName, handle);
    return handle;
}

void CoroutineManager::StopCoroutineStatic(const engine::RoutineHandle& handle) {
    Exists();
    _instance->StopRoutine(handle);
}

void CoroutineManager::StopCoroutineStatic(engine::Routine::Handle routine) {
    Exists();
    _instance->StopRoutine(routine);
}

void CoroutineManager::StopCoroutineStatic(const std::string& methodName) {
    Exists();
    CoroutineManager* host = _instance;
    // Handles are collected first and stopped after the erase, because ending a routine can run
    // code that changes _named. Several routines may share the name.
    std::vector<engine::RoutineHandle> stopping;
    std::erase_if(host->_named, [&](const auto& entry) {
        if (entry.first != methodName) return false;
        stopping.push_back(entry.second);
        return true;
    });
    for (const auto& handle : stopping) host->StopRoutine(handle);
}

}  // namespace lm
