#pragma once
// A scene component that holds a container scope. Subclasses fill the builder
// in Configure; the scope is built when the component wakes up (after the
// subclass's own Awake work, if it calls LifetimeScope::Awake last) and torn
// down when the component is destroyed.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/di/Scope.h"

namespace engine::di {

class LifetimeScope : public Component {
public:
    explicit LifetimeScope(std::shared_ptr<const Scope> parent = nullptr) : _parentScope(std::move(parent)) {}

    // Only before the component wakes up.
    void SetParentScope(std::shared_ptr<const Scope> parent) { _parentScope = std::move(parent); }
    // The built scope, or nullptr before Awake and after destruction.
    const std::shared_ptr<Scope>& Container() const { return _scope; }
    bool IsBuilt() const { return _scope != nullptr; }

    void Awake() override { Build(); }
    void OnDestroy() override {
        _scope.reset();
        _parentScope.reset();
    }

protected:
    virtual void Configure(ScopeBuilder& builder) { (void)builder; }
    // Builds the scope once; later calls do nothing.
    void Build() {
        if (_scope) return;
        ScopeBuilder builder;
        Configure(builder);
        _scope = Scope::Build(std::move(builder), _parentScope, TypeName());
    }

private:
    std::shared_ptr<const Scope> _parentScope;
    std::shared_ptr<Scope> _scope;
};

}  // namespace engine::di
