/*
 * Keeps the object tree and calls components back as objects are made, switched, moved and
 * destroyed. Attaching, activating and reparenting lead to Awake and OnEnable, with _awoken and
 * _enabledCalled recording what has already been called. Destroying takes two steps: Destroy marks
 * and queues, then the Finish functions run the callbacks and pass ownership to a graveyard, so
 * memory outlives the callbacks. Since callbacks can change the tree while it is being walked,
 * flags are set before each call and state is checked again after it.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/core/DestroyQueue.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// Catches everything, so one failing callback does not end the pass that made the call. The flags
// set before the call stay set: an Awake that throws is not tried again.
void SafeCall(Component* c, const char* callbackName, void (*fn)(Component*)) {
    try {
        fn(c);
    } catch (const std::exception& e) {
        Log::Error("[App] {}.{} on '{}' failed: {}", c->TypeName(), callbackName,
                   c->object() ? c->GetObject().Path() : std::string("?"), e.what());
    } catch (...) {
        Log::Error("[App] {}.{} on '{}' failed with an unknown exception", c->TypeName(), callbackName,
                   c->object() ? c->GetObject().Path() : std::string("?"));
    }
}

// ---- Component ----

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below. On failure the result is
    // null, which free accepts, and the mangled name is used.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    std::free(d);
    return out;
}

bool Component::IsDestroyed() const { return _destroyRequested || (_object && _object->_destroyRequested); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && !IsDestroyed() && _object && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    detail::HierarchyChanged();
    if (!_object || IsDestroyed()) return;
    if (value) {
        // If the object is inactive or Awake has not run, RefreshActivation calls OnEnable later.
        // Inside Awake, _awoken is already true, so enabling there calls OnEnable at once, and
        // _enabledCalled stops the caller from repeating it.
        if (_object->ActiveInHierarchy() && _awoken && !_enabledCalled) {
            _enabledCalled = true;
            SafeCall(this, "OnEnable", [](Component* c) { c->OnEnable(); });
        }
    } else if (_enabledCalled) {
        _enabledCalled = false;
        SafeCall(this, "OnDisable", [](Component* c) { c->OnDisable(); });
    }
}

// ---- Object ----

Object::Object(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

Object::~Object() {
    detail::HierarchyChanged();
    // Ends the life token first, so the object no longer counts as alive while its children and
    // components are torn down.
    _life.reset();
    // Children first, then components, each in reverse order.
    while (!_children.empty()) _children.pop_back();
    while (!_components.empty()) {
        // The cache holds raw pointers, and a component's destructor may fill it again by a
        // lookup, so it is emptied before each removal.
        ForgetFound();
        _components.pop_back();
    }
    ForgetFound();
}

Object* Object::Create(std::string name, Object* parent) {
    if (parent) {
        detail::HierarchyChanged();
        // The constructor is private, so make_unique cannot be used here.
        auto obj = std::unique_ptr<Object>(new Object(std::move(name), parent->_scene));
        obj->_parent = parent;
        Object* raw = obj.get();
        parent->_children.push_back(std::move(obj));
        return raw;
    }
    return CreateIn(SceneManager::Active(), std::move(name));
}

Object* Object::CreateIn(Scene& scene, std::string name) {
    auto obj = std::unique_ptr<Object>(new Object(std::move(name), &scene));
    Object* raw = obj.get();
    scene._roots.push_back(std::move(obj));
    detail::HierarchyChanged();
    return raw;
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    detail::HierarchyChanged();
    RefreshActivation();
}

void Object::RefreshActivation() {
    if (_destroyRequested) return;
    // Whether a pass over a subtree in the given state would call or change
    // anything: most passes (an object moved between two active parents)
    // find nothing to do and need no handle on the object.
    struct Pending {
        static bool In(const Object& o, bool active) {
            for (const auto& c : o._components) {
                if (c->_destroyRequested) continue;
                // An active pass owes Awake, or OnEnable to an enabled component. An inactive one
                // owes OnDisable, or EngineDeactivated to anything awake.
                if (active ? !c->_awoken || (c->_enabled && !c->_enabledCalled) : c->_enabledCalled || c->_awoken)
                    return true;
            }
            // A child that is itself switched off is checked as inactive even under an active
            // parent.
            for (const auto& child : o._children)
                if (!child->_destroyRequested && In(*child, active && child->_activeSelf)) return true;
            return false;
        }
    };
    const bool active = ActiveInHierarchy();
    if (!Pending::In(*this, active)) return;
    // A callback may destroy this object, so the handle is asked before any member is used again.
    Weak<Object> self(this);
    // By index, with the size read each time: a callback may add components and so invalidate
    // iterators.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // A callback may have flipped the state again; that call has already
        // brought this subtree in line, so this pass stops.
        if (ActiveInHierarchy() != active) return;
        Component* c = _components[i].get();
        if (c->_destroyRequested) continue;
        if (active) {
            if (!c->_awoken) {
                c->_awoken = true;
                SafeCall(c, "Awake", [](Component* x) { x->Awake(); });
                if (!self.Alive()) return;
            }
            // Reads the flags afresh, since Awake may have disabled the component, asked for its
            // destruction or already brought OnEnable about.
            if (c->_enabled && !c->_enabledCalled && !c->_destroyRequested) {
                c->_enabledCalled = true;
                SafeCall(c, "OnEnable", [](Component* x) { x->OnEnable(); });
                if (!self.Alive()) return;
            }
        } else {
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                SafeCall(c, "OnDisable", [](Component* x) { x->OnDisable(); });
                if (!self.Alive()) return;
            }
            // Also reaches components that are awake but disabled, which get no OnDisable here.
            if (c->_awoken) c->EngineDeactivated();
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (ActiveInHierarchy() != active) return;
        _children[i]->RefreshActivation();
        if (!self.Alive()) return;
    }
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_object = this;
    _components.push_back(std::move(c));
    // A remembered "not found" for this type would otherwise hide the new component.
    ForgetFound();
    detail::HierarchyChanged();
    // On an inactive object Awake is put off until RefreshActivation finds it active.
    if (!ActiveInHierarchy() || _destroyRequested) return;
    Weak<Component> alive(raw);
    raw->_awoken = true;
    SafeCall(raw, "Awake", [](Component* x) { x->Awake(); });
    // Awake may have destroyed the component or its object, or deactivated it.
    if (!alive.Alive()) return;
    if (raw->_enabled && !raw->_enabledCalled && !raw->_destroyRequested && ActiveInHierarchy()) {
        raw->_enabledCalled = true;
        SafeCall(raw, "OnEnable", [](Component* x) { x->OnEnable(); });
    }
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

// Roots are counted among their scene's roots. An object in neither list, such as one just
// detached, gives -1.
int Object::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    int cur = SiblingIndex();
    if (cur < 0) return;
    auto self = std::move(list[static_cast<std::size_t>(cur)]);
    list.erase(list.begin() + cur);
    // Clamped after the removal, so the index is the final position. In A, B, C, moving A to 1
    // leaves B, C and inserts between them: B, A, C. SetAsLastSibling's huge index becomes 2, the
    // end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
    detail::HierarchyChanged();
}
void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

// An object counts as its own ancestor here; SetParent relies on this to refuse parenting an
// object to itself.
bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

// Passes ownership to the caller, and dropping the result destroys the object. _parent and _scene
// keep their old values, so the caller must set them when it puts the object elsewhere.
std::unique_ptr<Object> Object::Detach() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            auto self = std::move(*it);
            list.erase(it);
            detail::HierarchyChanged();
            return self;
        }
    }
    return nullptr;
}

void Object::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("[Object] cannot parent '{}' under its own descendant '{}'", Path(), parent->Path());
        return;
    }
    // Must come before _parent and _scene change, because Detach uses them to find the list that
    // owns the object.
    auto self = Detach();
    if (!self) return;
    detail::HierarchyChanged();
    if (parent) {
        _parent = parent;
        SetSceneRecursive(parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        _parent = nullptr;
        _scene->_roots.push_back(std::move(self));
    }
    // The new parents may differ in active state, so callbacks run once the object is in its new
    // place.
    RefreshActivation();
}

// Follows one name per step: "A/B" finds child A, then B under it. Siblings sharing a name resolve
// to the first not marked destroyed; inactive ones count too.
Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->_children)
            if (!c->_destroyRequested && c->_name == head) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // cur is still this object only when the path was empty, which counts as not found.
    return const_cast<Object*>(cur == this ? nullptr : cur);
}

std::string Object::Path() const {
    std::string out = _name;
    for (const Object* o = _parent; o; o = o->_parent) out = o->_name + "/" + out;
    return out;
}

void Object::DontDestroyOnLoad() {
    // Called on a child, this moves the whole tree the child belongs to.
    Object* root = this;
    while (root->_parent) root = root->_parent;
    Scene& persistent = SceneManager::Persistent();
    if (root->_scene == &persistent) return;
    auto self = root->Detach();
    if (!self) return;
    root->SetSceneRecursive(&persistent);
    persistent._roots.push_back(std::move(self));
    detail::HierarchyChanged();
}

// Marks objects only, not their components; Component::IsDestroyed therefore asks the object as
// well.
void Object::MarkDestroyed() {
    _destroyRequested = true;
    detail::HierarchyChanged();
    for (auto& c : _children) c->MarkDestroyed();
}

void Object::RunDestroyCallbacks() {
    detail::HierarchyChanged();
    // OnDisable for what was enabled, then OnDestroy for what woke up.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            SafeCall(c, "OnDisable", [](Component* x) { x->OnDisable(); });
        }
        // Set before OnDestroy and followed by emptying the cache, so a lookup made from OnDestroy
        // no longer finds this component.
        c->_destroyRequested = true;
        ForgetFound();
        if (c->_awoken) SafeCall(c, "OnDestroy", [](Component* x) { x->OnDestroy(); });
        c->EngineDestroyed();
        c->_life.reset();
        detail::HierarchyChanged();
    }
    // Children follow once this object's own components are finished, while the parent's token
    // still lives.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RunDestroyCallbacks();
    _life.reset();
    detail::HierarchyChanged();
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj || obj->_destroyRequested || !obj->_life) return;
    // A delayed destroy does not mark the object, so it goes on as usual and a later call without
    // delay still takes effect. Zero or a negative delay means now.
    if (delaySeconds > 0.0f) {
        detail::DestroyQueue::AddDelayed(obj, Time::realtimeSinceStartup() + delaySeconds);
        return;
    }
    obj->MarkDestroyed();
    detail::DestroyQueue::Add(obj);
}

void Object::Destroy(Component* comp, float delaySeconds) {
    if (!comp || comp->_destroyRequested || !comp->_life) return;
    if (delaySeconds > 0.0f) {
        detail::DestroyQueue::AddDelayed(comp, Time::realtimeSinceStartup() + delaySeconds);
        return;
    }
    comp->_destroyRequested = true;
    if (comp->_object) comp->_object->ForgetFound();
    detail::HierarchyChanged();
    detail::DestroyQueue::Add(comp);
}

void Object::DestroyImmediate(Object* obj) {
    // Unlike Destroy, this accepts an object that is already marked, as long as its life token has
    // not ended.
    if (!obj || !obj->_life) return;
    obj->MarkDestroyed();
    detail::DestroyQueue::FinishNow(obj);
}

namespace detail {

void FinishObject(Object* obj, std::vector<std::unique_ptr<Object>>& graveyard) {
    if (!obj->_life) return;
    // Callbacks run while the object is still attached, so Path() and parent lookups work in them.
    obj->RunDestroyCallbacks();
    if (auto owned = obj->Detach()) graveyard.push_back(std::move(owned));
}

void FinishComponent(Component* comp, std::vector<std::unique_ptr<Component>>& graveyard) {
    if (!comp->_life) return;
    Object* obj = comp->object();
    if (comp->_enabledCalled) {
        comp->_enabledCalled = false;
        SafeCall(comp, "OnDisable", [](Component* x) { x->OnDisable(); });
    }
    if (comp->_awoken) SafeCall(comp, "OnDestroy", [](Component* x) { x->OnDestroy(); });
    comp->EngineDestroyed();
    comp->_life.reset();
    detail::HierarchyChanged();
    auto& list = obj->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == comp) {
            // Moved out instead of erased in place, so the component's destructor does not run
            // here and comp stays valid until the graveyard is emptied.
            graveyard.push_back(std::move(*it));
            list.erase(it);
            obj->ForgetFound();
            break;
        }
    }
}

}  // namespace detail
}  // namespace engine
