/*
 * Keeps builders by name and turns one into a placed, live copy on request. The overloads only
 * fill a Request; the one that takes it does the work. It builds the tree under an inactive
 * holder, switches the root off, moves it out through the placement hook, runs beforeActivate and
 * finally restores the root's active flag. That order keeps components asleep until the copy is
 * complete and in place.
 */
#include "engine/templates/TemplateRegistry.h"

#include <exception>
#include <map>

#include "engine/core/Scene.h"
#include "engine/di/TypeName.h"

namespace engine::templates {
namespace {
struct State {
    std::map<std::string, TemplateRegistry::Builder> builders;
    std::shared_ptr<IPlacementHook> hook = std::make_shared<RectTransformPlacementHook>();
};
// Built on first use, so a call made during static initialisation still finds the state ready.
State& S() {
    static State s;
    return s;
}
std::string RootName(const std::string& name) {
    // "Windows/Shop" has its last slash at index 7, so the result is "Shop"; a name without a
    // slash is returned whole.
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
}  // namespace

void TemplateRegistry::Register(const std::string& name, Builder builder) {
    if (name.empty() || !builder) {
        Log::Error("[Templates] refused a template without a name or a builder");
        return;
    }
    S().builders[name] = std::move(builder);
}

bool TemplateRegistry::IsRegistered(const std::string& name) { return S().builders.count(name) != 0; }

// The names come out sorted, since the map is ordered by key.
std::vector<std::string> TemplateRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, b] : S().builders) out.push_back(name);
    return out;
}

void TemplateRegistry::Clear() { S().builders.clear(); }

void TemplateRegistry::SetPlacementHook(std::shared_ptr<IPlacementHook> hook) {
    // The stored hook is never null, which lets PlacementHook dereference it unchecked.
    S().hook = hook ? std::move(hook) : std::make_shared<RectTransformPlacementHook>();
}
IPlacementHook& TemplateRegistry::PlacementHook() { return *S().hook; }

Object* TemplateRegistry::Instantiate(const std::string& name, const Request& request) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) {
        Log::Error("[Templates] no template named '{}'", name);
        return nullptr;
    }
    // Running a copy keeps the function alive even if the builder replaces its own entry or clears
    // the registry, either of which would destroy the stored one in mid-call.
    Builder builder = it->second;  // a builder may register templates itself

    // The tree is built under an inactive holder, so nothing wakes up early.
    Object* holder = Object::CreateIn(SceneManager::Active(), "[template " + name + "]");
    holder->SetActive(false);
    Object* root = Object::Create(RootName(name), holder);
    try {
        builder(*root);
    } catch (const std::exception& e) {
        Log::Error("[Templates] template '{}' failed to build: {}", name, e.what());
        Object::DestroyImmediate(holder);
        return nullptr;
    } catch (...) {
        Log::Error("[Templates] template '{}' failed to build", name);
        Object::DestroyImmediate(holder);
        return nullptr;
    }
    if (root->Parent() != holder) {
        Log::Error("[Templates] template '{}' moved its own root", name);
        Object::DestroyImmediate(holder);
        return nullptr;
    }

    // The root's own flag holds what the builder chose. It is saved and switched off before the
    // move, because leaving the inactive holder with the flag on would wake the components before
    // placement is finished.
    const bool active = root->ActiveSelf();
    root->SetActive(false);
    IPlacementHook& hook = PlacementHook();
    // Without a parent the world flag is ignored and the local placement is kept.
    hook.SetParent(*root, request.parent, request.parent && request.worldPositionStays);
    // Applied after the move, so the requested world values are not disturbed by the change of
    // parent, and they override whatever placement the move kept.
    if (request.position) hook.SetWorldPosition(*root, *request.position);
    if (request.rotation) hook.SetWorldRotation(*root, *request.rotation);
    // The root has left the holder by now; destroying the holder earlier would take the root with
    // it.
    Object::DestroyImmediate(holder);

    if (request.beforeActivate) request.beforeActivate(*root);
    root->SetActive(active);
    return root;
}

Object* TemplateRegistry::Instantiate(const std::string& name) { return Instantiate(name, Request{}); }

Object* TemplateRegistry::Instantiate(const std::string& name, Object* parent) {
    Request r;
    r.parent = parent;
    return Instantiate(name, r);
}

Object* TemplateRegistry::Instantiate(const std::string& name, Object* parent, bool worldPositionStays) {
    Request r;
    r.parent = parent;
    r.worldPositionStays = worldPositionStays;
    return Instantiate(name, r);
}

Object* TemplateRegistry::Instantiate(const std::string& name, Object* parent, Vec3 position) {
    Request r;
    r.parent = parent;
    r.position = position;
    return Instantiate(name, r);
}

Object* TemplateRegistry::Instantiate(const std::string& name, Vec3 position, float rotation) {
    Request r;
    r.position = position;
    r.rotation = rotation;
    return Instantiate(name, r);
}

Object* TemplateRegistry::Instantiate(const std::string& name, Object* parent, Vec3 position, float rotation) {
    Request r;
    r.parent = parent;
    r.position = position;
    r.rotation = rotation;
    return Instantiate(name, r);
}

// Reached after Instantiate has finished, so an active copy has already been activated by the time
// it is destroyed.
void TemplateRegistry::ReportMissingComponent(Object* copy, const std::string& name, const std::type_info& type) {
    Log::Error("[Templates] template '{}' has no {} on its root", name, di::DemangledName(type));
    Object::Destroy(copy);
}

}  // namespace engine::templates
