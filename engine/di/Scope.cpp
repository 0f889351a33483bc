/*
 * Makes registered objects on demand, caches them and takes them down in reverse. Build indexes
 * the registrations by type and runs Start. A request goes through ResolveRaw, which uses Find to
 * pick the nearest scope that knows the type, then Obtain on that scope, which runs the
 * registration's make once and records it in _created. The destructor walks that record backwards.
 */
#include "engine/di/Scope.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine::di {

Scope::Scope(std::string name, std::shared_ptr<const Scope> parent)
    : _name(std::move(name)), _parent(std::move(parent)) {}

std::shared_ptr<Scope> Scope::Build(ScopeBuilder builder, std::shared_ptr<const Scope> parent, std::string name) {
    // Start may run code that calls CreateChild, whose shared_from_this needs a shared_ptr to own
    // the scope already.
    auto scope = std::shared_ptr<Scope>(new Scope(std::move(name), std::move(parent)));
    // This vector keeps the registrations alive; _index and _created hold only raw pointers to
    // them.
    scope->_registrations = std::move(builder._registrations);
    // A later registration of the same type wins.
    for (auto& reg : scope->_registrations)
        for (auto& [type, cast] : reg->keys) scope->_index[type] = Entry{reg.get(), cast};
    scope->Start();
    return scope;
}

// The child shares ownership of this scope, so a parent outlives its children.
std::shared_ptr<Scope> Scope::CreateChild(ScopeBuilder builder, std::string name) const {
    return Build(std::move(builder), shared_from_this(), std::move(name));
}

Scope::~Scope() {
    // What was made, newest first; then what was given, last registered first.
    for (auto it = _created.rbegin(); it != _created.rend(); ++it) {
        detail::Made& m = (*it)->value;
        if (Object* obj = m.object.Get()) Object::Destroy(obj);
        // A given shared instance survives this, because the make closure still holds a copy until
        // the second loop.
        m.owner.reset();
    }
    for (auto it = _registrations.rbegin(); it != _registrations.rend(); ++it) {
        (*it)->value.owner.reset();
        (*it)->make = nullptr;  // drops an instance held by the registration
    }
}

// Two passes, so every start-up object that could be made exists before the first Initialize. If
// A, registered first, asks for B while being made, B is created first but A is still initialized
// first.
void Scope::Start() {
    std::vector<std::pair<IInitializable*, const detail::Registration*>> startups;
    for (auto& reg : _registrations) {
        if (!reg->asInitializable) continue;
        try {
            // Goes by registration, not by _index, so one replaced by a later registration of its
            // type is started too.
            startups.emplace_back(reg->asInitializable(Obtain(*reg)), reg.get());
        } catch (const std::exception& e) {
            Log::Error("[Scope] '{}' could not start {}: {}", _name, reg->typeName, e.what());
        }
    }
    for (auto& [target, reg] : startups) {
        try {
            target->Initialize();
        } catch (const std::exception& e) {
            Log::Error("[Scope] {}.Initialize failed: {}", reg->typeName, e.what());
        } catch (...) {
            Log::Error("[Scope] {}.Initialize failed with an unknown exception", reg->typeName);
        }
    }
}

const Scope::Entry* Scope::FindHere(std::type_index type) const {
    auto it = _index.find(type);
    return it == _index.end() ? nullptr : &it->second;
}

std::pair<const Scope*, const Scope::Entry*> Scope::Find(std::type_index type) const {
    for (const Scope* s = this; s; s = s->_parent.get())
        if (const Entry* e = s->FindHere(type)) return {s, e};
    return {nullptr, nullptr};
}

void* Scope::ResolveRaw(std::type_index type, const std::string& typeName, bool required) const {
    auto [owner, entry] = Find(type);
    if (!entry) {
        if (!required) return nullptr;
        throw ResolveError(typeName, "[Scope] '" + _name + "' cannot provide " + typeName +
                                         ": nothing is registered for it here or in a parent scope");
    }
    // Obtain yields the registered type's address; cast moves it to the requested base, which may
    // lie at another offset. Running on owner means a child's registrations don't affect what a
    // parent makes.
    return entry->cast(owner->Obtain(*entry->reg));
}

void* Scope::Obtain(detail::Registration& reg) const {
    if (reg.made) {
        if (reg.value.life && reg.value.life->expired())
            throw ResolveError(reg.typeName, "[Scope] '" + _name + "' cannot provide " + reg.typeName +
                                                 ": its component was destroyed");
        return reg.value.ptr;
    }
    // Injection happens inside make, so a cycle through Inject is caught as well as one through
    // constructors.
    if (reg.making)
        throw ResolveError(reg.typeName, "[Scope] circular dependency: " + reg.typeName +
                                             " was asked for while it was being made");
    // Clears the flag even when make throws, so a later request tries again instead of reporting a
    // cycle.
    struct Making {
        detail::Registration& r;
        ~Making() { r.making = false; }
    } guard{reg};
    reg.making = true;
    reg.value = reg.make(*this);
    reg.made = true;
    // Dependencies obtained during make are already listed: if A needs B the order is B, A, and
    // teardown takes A first.
    _created.push_back(&reg);
    return reg.value.ptr;
}

void Scope::InjectCopy(Component& root) const {
    Weak<Component> self(&root);
    Inject(root);
    // Weak handles, since injecting or finishing one component may destroy others still waiting.
    std::vector<Weak<Component>> marked;
    for (IAutoInjectable* m : root.GetObject().GetComponentsInChildren<IAutoInjectable>(false))
        if (auto* c = dynamic_cast<Component*>(m); c && c != &root) marked.emplace_back(c);
    for (auto& w : marked)
        if (Component* c = w.Get()) InjectAndFinish(*c);
    // A root destroyed meanwhile gives a null pointer, which dynamic_cast passes through, so
    // nothing is called.
    if (auto* init = dynamic_cast<IInitializable*>(self.Get())) init->Initialize();
}

// Targets are collected before the first Inject, so components added during the pass are not
// visited by it.
void Scope::InjectTree(Object& root) const {
    std::vector<Weak<Component>> targets;
    for (IInjectable* i : root.GetComponentsInChildren<IInjectable>(true))
        if (auto* c = dynamic_cast<Component*>(i)) targets.emplace_back(c);
    for (auto& w : targets)
        if (Component* c = w.Get()) Inject(*c);
}

}  // namespace engine::di
