#pragma once
// Scene objects and components.
//
// An Object has a name, an active flag, an ordered list of children and an
// ordered list of components. Objects are owned by their parent or, at the
// root, by their scene; components by their object. Destroy() is deferred to
// the end of the frame. Callbacks follow the usual order: Awake when the
// component first becomes active in the hierarchy, then OnEnable; Start before
// its first Update; OnDisable when it stops being active and enabled;
// OnDestroy when it is destroyed (after OnDisable).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Weak.h"

namespace engine {

class Object;
class Scene;
class Component;

namespace detail {
void FinishObject(Object* obj, std::vector<std::unique_ptr<Object>>& graveyard);
void FinishComponent(Component* comp, std::vector<std::unique_ptr<Component>>& graveyard);
// Grows with every change of what the frame loop walks: objects and
// components made or destroyed, active and enabled flags, parents, sibling
// order, loaded scenes. Equal values mean the same walk.
inline std::uint64_t hierarchyVersion = 1;
inline std::uint64_t HierarchyVersion() { return hierarchyVersion; }
inline void HierarchyChanged() { ++hierarchyVersion; }
}  // namespace detail

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *_object; }
    Object* object() const { return _object; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    // Destroy was asked for this component or its object (it still lives
    // until the end of the frame; Weak handles answer whether it is gone).
    bool IsDestroyed() const;

    // The name used in logs: the dynamic type's name.
    std::string TypeName() const;

    template <typename T>
    T* GetComponent() const;

    const LifeToken& Life() const { return _life; }

    // Callbacks; the frame loop catches and logs anything they throw.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class Object;
    friend class App;
    friend class SceneManager;
    friend void detail::FinishComponent(Component*, std::vector<std::unique_ptr<Component>>&);
    // Engine-side notices for engine components, called whatever the
    // subclass does with its callbacks: the object became inactive in the
    // hierarchy; the component is being destroyed (after OnDestroy).
    virtual void EngineDeactivated() {}
    virtual void EngineDestroyed() {}

    Object* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyRequested = false;
    double _destroyAt = -1.0;  // realtime when a delayed destroy falls due
    LifeToken _life = std::make_shared<const bool>(true);
};

class Object {
public:
    // Makes an object under parent, or at the root of the active scene.
    static Object* Create(std::string name, Object* parent = nullptr);
    // Makes a root object in the given scene.
    static Object* CreateIn(Scene& scene, std::string name);

    // Deferred to the end of the frame (or after delaySeconds of real time).
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void Destroy(Component* comp, float delaySeconds = 0.0f);
    // Destroys at once, with callbacks; for teardown outside the frame loop.
    static void DestroyImmediate(Object* obj);

    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyRequested; }

    Object* Parent() const { return _parent; }
    // Moves this object under a new parent (nullptr: root of its scene), at the end.
    void SetParent(Object* parent);
    std::size_t ChildCount() const { return _children.size(); }
    Object* Child(std::size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
    std::vector<Object*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Object* ancestor) const;
    // A child by name, or a path of names separated by '/'.
    Object* Find(std::string_view path) const;
    // "Root/Child/Grandchild".
    std::string Path() const;

    Scene* GetScene() const { return _scene; }
    // Moves a root object to the persistent scene that survives scene loads.
    void DontDestroyOnLoad();

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // The first live component of type T (or derived from it). The last few
    // answers, found or not, are remembered until the list or a component's
    // destroy flag changes.
    template <typename T>
    T* GetComponent() const {
        const std::type_info& type = typeid(T);
        for (const Found& f : _found)
            if (f.type == &type) return static_cast<T*>(f.component);
        T* found = nullptr;
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if ((found = dynamic_cast<T*>(c.get()))) break;
        Remember(type, found);
        return found;
    }
    template <typename T, typename... A>
    T* GetOrAddComponent(A&&... args) {
        if (auto* t = GetComponent<T>()) return t;
        return AddComponent<T>(std::forward<A>(args)...);
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then up the parents.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Self first, then children depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    const LifeToken& Life() const { return _life; }

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class App;
    friend void detail::FinishObject(Object*, std::vector<std::unique_ptr<Object>>&);
    friend void detail::FinishComponent(Component*, std::vector<std::unique_ptr<Component>>&);
    Object(std::string name, Scene* scene);

    void AttachComponent(std::unique_ptr<Component> c);
    void Remember(const std::type_info& type, void* component) const {
        _found[_foundNext] = {&type, component};
        _foundNext = static_cast<std::uint8_t>((_foundNext + 1) % _found.size());
    }
    // Called whenever _components or a component's _destroyRequested changes.
    void ForgetFound() { _found.fill({}); }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : _children) ch->template CollectInChildren<T>(out, includeInactive);
    }
    // Brings every component of the subtree in line with its active state.
    void RefreshActivation();
    void MarkDestroyed();
    void RunDestroyCallbacks();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<Object> Detach();

    std::string _name;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    double _destroyAt = -1.0;
    Object* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    // GetComponent's recent answers: a type and what was found (T*, or null).
    struct Found {
        const std::type_info* type = nullptr;
        void* component = nullptr;
    };
    mutable std::array<Found, 4> _found{};
    mutable std::uint8_t _foundNext = 0;
    LifeToken _life = std::make_shared<const bool>(true);
};

template <typename T>
T* Component::GetComponent() const {
    return _object ? _object->GetComponent<T>() : nullptr;
}

// Calls a component callback and logs (never rethrows) what it throws.
void SafeCall(Component* c, const char* callbackName, void (*fn)(Component*));

}  // namespace engine
