#pragma once
// Scenes: named sets of root objects. One persistent scene holds the objects
// that survive scene loads. Scenes are made by registered builders and can be
// loaded alone or additively, and unloaded.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Object;

class Scene {
public:
    // Out of line: the roots' deleter needs the whole Object.
    explicit Scene(std::string name);
    ~Scene();
    const std::string& Name() const { return _name; }
    std::vector<Object*> Roots() const;
    Object* FindRoot(const std::string& name) const;
    bool IsPersistent() const { return _persistent; }

    // Internal: flags the scene manager sets.
    void MarkPersistent() { _persistent = true; }
    void MarkUnloading() { _unloading = true; }

private:
    friend class Object;
    friend class SceneManager;
    friend class App;
    std::string _name;
    bool _persistent = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<Object>> _roots;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Scene builders are registered by explicit calls at start.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Makes the scene and runs its builder. Single mode first unloads every
    // other scene but the persistent one. Returns nullptr for an unknown name.
    static Scene* Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects (with their callbacks) and drops it.
    static bool Unload(const std::string& name);
    static Scene* Get(const std::string& name);
    // Where new root objects go; the persistent scene until another is loaded.
    static Scene& Active();
    static void SetActive(Scene& scene);
    static Scene& Persistent();
    static std::vector<Scene*> All();
    // Finds an object by path ("Root/Child") in every loaded scene.
    static Object* FindObject(const std::string& path);
    // Destroys everything, the persistent scene included (process teardown, tests).
    static void Reset();

    static Event<Scene&>& OnSceneLoaded();

private:
    static void Teardown(std::unique_ptr<Scene> scene);
};

}  // namespace engine
