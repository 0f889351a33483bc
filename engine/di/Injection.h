#pragma once
// What a class offers the container. There is no reflection: a class that
// needs services implements IInjectable and asks the scope for them in Inject.

namespace engine::di {

class Scope;

// The injection point: called once the object exists, with the scope that
// serves it.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(const Scope& scope) = 0;
};

// The container's start-up entry. Registrations whose type implements it are
// started when their scope is built; an injected object that implements it
// has it called once after injection ("finishing" the object).
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Marks a component inside a copied template that the copy's injection pass
// injects too (Scope::InjectCopy). It has no operations.
class IAutoInjectable {
public:
    virtual ~IAutoInjectable() = default;
};

}  // namespace engine::di
