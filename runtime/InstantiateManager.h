#pragma once
// The object factory: copies a template into the scene and injects the copy,
// or injects a plain object, from the root scope's container.
//
// The root scope makes it and its Initialize sets Instance; the static forms
// then work from anywhere on the main thread. Using them before that throws
// std::logic_error. When the scope goes away the factory goes with it.
//
// The injection pass over a copy (Inject of a component): inject the root
// component; inject and finish every IAutoInjectable component on the root's
// object and its descendants that are active at that moment (hierarchy order,
// each object's components in order), the root component excepted; finish
// the root component. To finish is to call IInitializable::Initialize when
// the object offers it. A copy is injected after its components woke up.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/di/Injection.h"
#include "engine/di/Scope.h"
#include "engine/canvas/Geometry.h"
#include "engine/templates/TemplateRegistry.h"

namespace lm {

class InstantiateManager : public engine::di::IInitializable {
public:
    using Vec3 = engine::Vec3;

    // Made by the container, with the scope that builds it.
    explicit InstantiateManager(const engine::di::Scope& scope) : _lifetimeScope(&scope) {}
    ~InstantiateManager() override;
    InstantiateManager(const InstantiateManager&) = delete;
    InstantiateManager& operator=(const InstantiateManager&) = delete;

    // Becomes the factory in use.
    void Initialize() override;

    // The factory in use; throws std::logic_error before the root scope set it.
    static InstantiateManager& Instance();
    static bool HasInstance();
    const engine::di::Scope& LifetimeScope() const { return *_lifetimeScope; }

    // A component: the injection pass above. Anything else: injected, then finished.
    template <typename T>
    static void Inject(T& target) {
        const engine::di::Scope& scope = Instance().LifetimeScope();
        if constexpr (std::is_base_of_v<engine::Component, T>) scope.InjectCopy(target);
        else scope.InjectAndFinish(target);
    }

    // A copy of the named template with the component T on its root, injected;
    // nullptr (logged) when the template is unknown or its root has no T.
    // At the template's own placement, as a root of the active scene:
    template <typename T>
    static T* InstantiateAndInject(const std::string& templateName) {
        return Copy<T>(templateName);
    }
    // As a child of parent, keeping its local placement:
    template <typename T>
    static T* InstantiateAndInject(const std::string& templateName, engine::Object* parent) {
        return Copy<T>(templateName, parent);
    }
    // As a child of parent, keeping its world placement when the flag is set,
    // its local one otherwise:
    template <typename T>
    static T* InstantiateAndInject(const std::string& templateName, engine::Object* parent, bool worldPositionStays) {
        return Copy<T>(templateName, parent, worldPositionStays);
    }
    // As a child of parent, then moved to the world position:
    template <typename T>
    static T* InstantiateAndInject(const std::string& templateName, engine::Object* parent, Vec3 position) {
        return Copy<T>(templateName, parent, position);
    }
    // As a root at the world position and rotation (degrees):
    template <typename T>
    static T* InstantiateAndInject(const std::string& templateName, Vec3 position, float rotation) {
        return Copy<T>(templateName, position, rotation);
    }
    // As a child of parent, then given the world position and rotation:
    template <typename T>
    static T* InstantiateAndInject(const std::string& templateName, engine::Object* parent, Vec3 position,
                                   float rotation) {
        return Copy<T>(templateName, parent, position, rotation);
    }

    // A new T from its parameterless constructor, injected and finished.
    template <typename T>
    static std::unique_ptr<T> NewAndInject() {
        static_assert(!std::is_base_of_v<engine::Component, T>, "components are made on objects, not with new");
        const engine::di::Scope& scope = Instance().LifetimeScope();
        auto made = std::make_unique<T>();
        scope.InjectAndFinish(*made);
        return made;
    }
    // What make returns (an object, or a pointer that owns one), injected and
    // finished; a null pointer is returned as it is.
    template <typename Make>
    static auto NewAndInject(Make&& make) -> decltype(make()) {
        const engine::di::Scope& scope = Instance().LifetimeScope();
        auto made = std::forward<Make>(make)();
        if constexpr (requires { static_cast<bool>(made); *made; }) {
            if (made) scope.InjectAndFinish(*made);
        } else {
            scope.InjectAndFinish(made);
        }
        return made;
    }

private:
    template <typename T, typename... A>
    static T* Copy(const std::string& templateName, A... placement) {
        static_assert(std::is_base_of_v<engine::Component, T>, "a template copy is found by a component on its root");
        const engine::di::Scope& scope = Instance().LifetimeScope();  // checked before anything is made
        T* copy = engine::templates::TemplateRegistry::Instantiate<T>(templateName, placement...);
        if (copy) scope.InjectCopy(*copy);
        return copy;
    }

    const engine::di::Scope* _lifetimeScope;
};

}  // namespace lm
