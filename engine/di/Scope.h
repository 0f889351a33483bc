#pragma once
// The dependency-injection container: lifetime scopes with a parent.
//
// A ScopeBuilder collects registrations in order; Scope::Build makes the scope.
//   Singleton<T, I...>()            one T per scope, made on first request (T(const Scope&) or T()),
//                                   then injected; served under T and under each I
//   Instance<T, I...>(ptr or ref)   an object made elsewhere (not injected)
//   ComponentInTemplate<T, I...>    the component T on the root of a copy of a template; every
//                                   IInjectable component of the copy is injected before it wakes up
//   ComponentOnNewObject<T, I...>   a new object with a T on it, injected before it wakes up
// What nothing asks for is never made. A request looks in the scope, then up its
// parents; a singleton is made and injected in the scope that registered it.
//
// Start-up: every registration whose type implements IInitializable is made
// when the scope is built, in registration order, and then their Initialize
// calls run in that same order. A start-up that fails is logged with its type
// and the others go on.
//
// Errors: a request that cannot be met (nothing registered, a circular
// request, a template without the component, a destroyed component) throws
// ResolveError, whose message names the type.
//
// Teardown: when the scope goes away, what it made goes in reverse order of
// creation (singletons are deleted, objects it made are destroyed at the end
// of the frame), then the instances it was given. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/di/Injection.h"
#include "engine/di/TypeName.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine::di {

class ResolveError : public std::runtime_error {
public:
    ResolveError(std::string typeName, const std::string& message)
        : std::runtime_error(message), _type(std::move(typeName)) {}
    // The type that could not be provided.
    const std::string& Type() const { return _type; }

private:
    std::string _type;
};

struct ComponentOptions {
    bool dontDestroyOnLoad = false;  // for a root object: it survives scene loads
    Object* parent = nullptr;  // nullptr: a root of the active scene
};

class Scope;

namespace detail {
using Cast = void* (*)(void*);
struct Made {
    void* ptr = nullptr;                   // the registered type, as void*
    std::shared_ptr<void> owner;           // what the scope owns (singletons, owned instances)
    Weak<Object> object;                   // an object the scope made
    std::optional<std::weak_ptr<const bool>> life;  // a component's life token
};
struct Registration {
    std::string typeName;
    std::vector<std::pair<std::type_index, Cast>> keys;
    std::function<Made(const Scope&)> make;
    IInitializable* (*asInitializable)(void*) = nullptr;
    bool made = false;
    bool making = false;
    Made value;
};
template <typename T, typename I>
void* CastTo(void* p) {
    return static_cast<I*>(static_cast<T*>(p));
}
}  // namespace detail

class ScopeBuilder {
public:
    template <typename T, typename... As>
    ScopeBuilder& Singleton() {
        return Singleton<T, As...>([](const Scope& scope) {
            if constexpr (std::is_constructible_v<T, const Scope&>) {
                return std::make_unique<T>(scope);
            } else {
                static_assert(std::is_default_constructible_v<T>, "a singleton needs T(const Scope&) or T()");
                (void)scope;
                return std::make_unique<T>();
            }
        });
    }

    template <typename T, typename... As>
    ScopeBuilder& Singleton(std::function<std::unique_ptr<T>(const Scope&)> factory);

    template <typename T, typename... As>
    ScopeBuilder& Instance(std::shared_ptr<T> instance) {
        Add<T, As...>([instance](const Scope&) {
            detail::Made m;
            m.ptr = instance.get();
            m.owner = instance;
            return m;
        });
        return *this;
    }

    // Not owned; a component is watched and reported when destroyed.
    template <typename T, typename... As>
    ScopeBuilder& Instance(T& instance) {
        T* ptr = &instance;
        Add<T, As...>([ptr](const Scope&) {
            detail::Made m;
            m.ptr = ptr;
            if constexpr (std::is_base_of_v<Component, T>) m.life = std::weak_ptr<const bool>(ptr->Life());
            return m;
        });
        return *this;
    }

    template <typename T, typename... As>
    ScopeBuilder& ComponentInTemplate(std::string templateName, ComponentOptions options = {});

    template <typename T, typename... As>
    ScopeBuilder& ComponentOnNewObject(std::string objectName, ComponentOptions options = {});

    std::size_t Count() const { return _registrations.size(); }

private:
    friend class Scope;
    template <typename T, typename... As>
    void Add(std::function<detail::Made(const Scope&)> make) {
        static_assert((std::is_base_of_v<As, T> && ...), "T must implement every interface it is registered under");
        auto reg = std::make_shared<detail::Registration>();
        reg->typeName = TypeName<T>();
        reg->keys.emplace_back(std::type_index(typeid(T)), [](void* p) { return p; });
        (reg->keys.emplace_back(std::type_index(typeid(As)), &detail::CastTo<T, As>), ...);
        reg->make = std::move(make);
        if constexpr (std::is_base_of_v<IInitializable, T>)
            reg->asInitializable = [](void* p) -> IInitializable* { return static_cast<T*>(p); };
        _registrations.push_back(std::move(reg));
    }
    std::vector<std::shared_ptr<detail::Registration>> _registrations;
};

class Scope : public std::enable_shared_from_this<Scope> {
public:
    // Builds the scope and runs its start-ups.
    static std::shared_ptr<Scope> Build(ScopeBuilder builder, std::shared_ptr<const Scope> parent = nullptr,
                                        std::string name = "scope");
    std::shared_ptr<Scope> CreateChild(ScopeBuilder builder, std::string name = "scope") const;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    const std::string& Name() const { return _name; }
    const Scope* Parent() const { return _parent.get(); }

    template <typename T>
    T& Resolve() const {
        return *static_cast<T*>(ResolveRaw(typeid(T), TypeName<T>(), true));
    }
    // nullptr when nothing is registered for T here or above; other failures throw.
    template <typename T>
    T* TryResolve() const {
        return static_cast<T*>(ResolveRaw(typeid(T), std::string(), false));
    }
    template <typename T>
    bool IsRegistered() const {
        return Find(typeid(T)).second != nullptr;
    }

    // Fills the injection point of an object made elsewhere, when it has one.
    template <typename T>
    void Inject(T& obj) const {
        if constexpr (std::is_base_of_v<IInjectable, T>) {
            static_cast<IInjectable&>(obj).Inject(*this);
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* i = dynamic_cast<IInjectable*>(&obj)) i->Inject(*this);
        }
    }
    // Injects, then calls IInitializable::Initialize when the object offers it.
    template <typename T>
    void InjectAndFinish(T& obj) const {
        Inject(obj);
        if constexpr (std::is_base_of_v<IInitializable, T>) {
            static_cast<IInitializable&>(obj).Initialize();
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* i = dynamic_cast<IInitializable*>(&obj)) i->Initialize();
        }
    }
    // The pass over a copied template, given the component at its root: inject
    // the root; inject and finish every IAutoInjectable component on the root's
    // object and its descendants that are active now (hierarchy order, each
    // object's components in order), the root excepted; finish the root.
    void InjectCopy(Component& root) const;
    // Injects every IInjectable component of a tree, inactive ones included.
    void InjectTree(Object& root) const;

private:
    struct Entry {
        detail::Registration* reg;
        detail::Cast cast;
    };
    Scope(std::string name, std::shared_ptr<const Scope> parent);
    void Start();
    const Entry* FindHere(std::type_index type) const;
    std::pair<const Scope*, const Entry*> Find(std::type_index type) const;
    void* ResolveRaw(std::type_index type, const std::string& typeName, bool required) const;
    void* Obtain(detail::Registration& reg) const;

    std::string _name;
    std::shared_ptr<const Scope> _parent;
    std::vector<std::shared_ptr<detail::Registration>> _registrations;
    std::unordered_map<std::type_index, Entry> _index;
    mutable std::vector<detail::Registration*> _created;
};

// ---- builder forms that need Scope ----

template <typename T, typename... As>
ScopeBuilder& ScopeBuilder::Singleton(std::function<std::unique_ptr<T>(const Scope&)> factory) {
    Add<T, As...>([factory = std::move(factory)](const Scope& scope) {
        std::unique_ptr<T> made = factory(scope);
        if (!made) throw ResolveError(TypeName<T>(), "[Scope] the factory of " + TypeName<T>() + " made nothing");
        scope.Inject(*made);
        detail::Made m;
        m.ptr = made.get();
        m.owner = std::shared_ptr<T>(std::move(made));
        return m;
    });
    return *this;
}

template <typename T, typename... As>
ScopeBuilder& ScopeBuilder::ComponentInTemplate(std::string templateName, ComponentOptions options) {
    static_assert(std::is_base_of_v<Component, T>, "ComponentInTemplate needs a component type");
    Add<T, As...>([templateName = std::move(templateName), options](const Scope& scope) {
        templates::TemplateRegistry::Request request;
        request.parent = options.parent;
        T* component = nullptr;
        request.beforeActivate = [&](Object& copy) {
            component = copy.GetComponent<T>();
            if (!component) return;
            scope.InjectTree(copy);
            if (options.dontDestroyOnLoad && !copy.Parent()) copy.DontDestroyOnLoad();
        };
        Object* copy = templates::TemplateRegistry::Instantiate(templateName, request);
        if (!copy)
            throw ResolveError(TypeName<T>(), "[Scope] cannot make " + TypeName<T>() + ": template '" + templateName +
                                                  "' could not be instantiated");
        if (!component) {
            Object::Destroy(copy);
            throw ResolveError(TypeName<T>(), "[Scope] cannot make " + TypeName<T>() + ": template '" + templateName +
                                                  "' has no " + TypeName<T>() + " on its root");
        }
        detail::Made m;
        m.ptr = component;
        m.object = Weak<Object>(copy);
        m.life = std::weak_ptr<const bool>(component->Life());
        return m;
    });
    return *this;
}

template <typename T, typename... As>
ScopeBuilder& ScopeBuilder::ComponentOnNewObject(std::string objectName, ComponentOptions options) {
    static_assert(std::is_base_of_v<Component, T>, "ComponentOnNewObject needs a component type");
    Add<T, As...>([objectName = std::move(objectName), options](const Scope& scope) {
        Object* obj = Object::Create(objectName, options.parent);
        obj->SetActive(false);
        T* component = obj->AddComponent<T>();
        try {
            scope.Inject(*component);
        } catch (...) {
            Object::DestroyImmediate(obj);
            throw;
        }
        if (options.dontDestroyOnLoad && !obj->Parent()) obj->DontDestroyOnLoad();
        obj->SetActive(true);
        detail::Made m;
        m.ptr = component;
        m.object = Weak<Object>(obj);
        m.life = std::weak_ptr<const bool>(component->Life());
        return m;
    });
    return *this;
}

}  // namespace engine::di
