/*
 * Keeps the list of loaded scenes, builds new ones through registered builders and takes old ones
 * apart. The manager's state is one function-local static whose list starts with the persistent
 * scene; the rest follow in load order. Unloading runs in a fixed order: the scene leaves the
 * list, its roots are destroyed, and the empty shell waits in a second list until
 * ReleaseUnloadedScenes or Reset frees it. Changes to the list are announced through
 * HierarchyChanged.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/DestroyQueue.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    // The loop below frees the last root first, an order the vector's own destructor would leave
    // to the library.
    detail::HierarchyChanged();
    while (!_roots.empty()) _roots.pop_back();
}

// Returns a snapshot of plain pointers that own nothing; roots already marked destroyed are left
// out.
std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> out;
    for (auto& r : _roots)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

Object* Scene::FindRoot(const std::string& name) const {
    for (auto& r : _roots)
        if (!r->IsDestroyed() && r->Name() == name) return r.get();
    return nullptr;
}

namespace {
struct SM {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> scenes;  // [0] is the persistent scene
    std::vector<std::unique_ptr<Scene>> unloaded;
    Scene* active = nullptr;
    Event<Scene&> loaded;
    // Puts the persistent scene in place before any other call can run, so Active() and
    // Persistent() have something to dereference from the start.
    SM() {
        auto p = std::make_unique<Scene>("DontDestroyOnLoad");
        p->MarkPersistent();
        active = p.get();
        scenes.push_back(std::move(p));
    }
};
SM& M() {
    static SM m;
    return m;
}

}  // namespace

// Destroys every root that still lives, those already marked for the end of
// the frame included. The scene object itself stays until the end of the frame.
void SceneManager::Teardown(std::unique_ptr<Scene> scene) {
    scene->MarkUnloading();
    // Destroy callbacks may make new roots here; a few passes catch them.
    for (int pass = 0; pass < 4 && !scene->_roots.empty(); ++pass) {
        // Destroying one root may free others or change _roots, so the loop runs over a copy of
        // weak handles and skips those that have gone empty.
        std::vector<Weak<Object>> roots;
        for (auto& r : scene->_roots) roots.emplace_back(r.get());
        for (auto& w : roots)
            if (Object* o = w.Get()) Object::DestroyImmediate(o);
    }
    // Roots left after the passes still belong to the scene and are freed with it.
    if (!scene->_roots.empty())
        Log::Warning("[SceneManager] scene '{}' unloaded with objects made during its unload", scene->Name());
    // The scene is parked, not freed, so pointers to it stay valid for callers still on the stack.
    M().unloaded.push_back(std::move(scene));
}

namespace detail {
void ReleaseUnloadedScenes() { M().unloaded.clear(); }
}  // namespace detail

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, Builder builder) { M().builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return M().builders.count(name) != 0; }

Scene* SceneManager::Load(const std::string& name, LoadSceneMode mode) {
    auto& m = M();
    auto it = m.builders.find(name);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
    // were.
    if (it == m.builders.end()) {
        Log::Error("[SceneManager] unknown scene '{}'", name);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // What the unload callbacks create goes to the persistent scene.
        m.active = m.scenes[0].get();
        while (m.scenes.size() > 1) {
            // The scene leaves the list before its teardown, so destroy callbacks can no longer
            // reach it through Get, All or FindObject.
            auto s = std::move(m.scenes.back());
            m.scenes.pop_back();
            detail::HierarchyChanged();
            Teardown(std::move(s));
        }
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    // Listed before it is built, so the builder can already look it up. Loading a name additively
    // twice gives two scenes, and Get returns the older one.
    m.scenes.push_back(std::move(scene));
    detail::HierarchyChanged();
    Scene* previous = m.active;
    // An additive load takes over as active only from the persistent scene. With A active, loading
    // B additively makes B active just while its builder runs, then A again.
    if (mode == LoadSceneMode::Single || previous->IsPersistent()) m.active = raw;
    // Objects the builder creates without a parent land in the new scene.
    Scene* keep = m.active;
    m.active = raw;
    // Runs a copy, so a builder that registers its own name again does not replace the function
    // being executed.
    auto builder = it->second;
    try {
        builder(*raw);
    } catch (const std::exception& e) {
        // A failed build does not undo the load: the partly built scene stays listed, the loaded
        // event still fires and the caller gets the pointer.
        Log::Error("[SceneManager] building scene '{}' failed: {}", name, e.what());
    }
    m.active = keep;
    m.loaded.Invoke(*raw);
    return raw;
}

bool SceneManager::Unload(const std::string& name) {
    auto& m = M();
    // Starts at 1, so the persistent scene cannot be unloaded by name. The first match in load
    // order goes.
    for (std::size_t i = 1; i < m.scenes.size(); ++i) {
        if (m.scenes[i]->Name() == name) {
            auto s = std::move(m.scenes[i]);
            m.scenes.erase(m.scenes.begin() + static_cast<long>(i));
            detail::HierarchyChanged();
            // Moved off the leaving scene before Teardown, so roots made by destroy callbacks land
            // in a scene that stays. The newest remaining scene takes over, or the persistent one
            // if none is left.
            if (m.active == s.get()) m.active = m.scenes.size() > 1 ? m.scenes.back().get() : m.scenes[0].get();
            Teardown(std::move(s));
            return true;
        }
    }
    return false;
}

Scene* SceneManager::Get(const std::string& name) {
    for (auto& s : M().scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::Active() { return *M().active; }
// Keeps just the address, so the scene must be one the manager still holds.
void SceneManager::SetActive(Scene& scene) { M().active = &scene; }
Scene& SceneManager::Persistent() { return *M().scenes[0]; }

std::vector<Scene*> SceneManager::All() {
    std::vector<Scene*> out;
    for (auto& s : M().scenes) out.push_back(s.get());
    return out;
}

Object* SceneManager::FindObject(const std::string& path) {
    // "Root/Child" splits into the head "Root" and the rest "Child"; without a slash the head is
    // the whole path. A scene whose root lacks the child does not end the search, as later scenes
    // are tried too.
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& s : M().scenes) {
        Object* root = s->FindRoot(head);
        if (!root) continue;
        if (slash == std::string::npos) return root;
        if (Object* found = root->Find(std::string_view(path).substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneManager::Reset() {
    auto& m = M();
    m.active = m.scenes[0].get();
    while (m.scenes.size() > 1) {
        auto s = std::move(m.scenes.back());
        m.scenes.pop_back();
        detail::HierarchyChanged();
        Teardown(std::move(s));
    }
    Scene& persistent = *m.scenes[0];
    for (int pass = 0; pass < 4 && !persistent._roots.empty(); ++pass) {
        std::vector<Weak<Object>> roots;
        for (auto& r : persistent._roots) roots.emplace_back(r.get());
        for (auto& w : roots)
            if (Object* o = w.Get()) Object::DestroyImmediate(o);
    }
    detail::DestroyQueue::Process(1e300);
    m.unloaded.clear();
    // Set a second time because a destroy callback may have called SetActive in the meantime.
    m.active = m.scenes[0].get();
}

Event<Scene&>& SceneManager::OnSceneLoaded() { return M().loaded; }

}  // namespace engine
