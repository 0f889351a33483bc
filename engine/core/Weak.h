#pragma once
// A weak handle to an engine object or component: answers whether the thing
// is still alive, and gives its pointer only while it is.

#include <memory>

namespace engine {

// Each living object and component owns one token; handles watch it.
using LifeToken = std::shared_ptr<const bool>;

template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* ptr) : _ptr(ptr), _token(ptr ? ptr->Life() : std::weak_ptr<const bool>{}) {}  // NOLINT
    bool Alive() const { return _ptr && !_token.expired(); }
    T* Get() const { return Alive() ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    // The pointer, alive or not: for callers that know by other means.
    T* Unchecked() const { return _ptr; }
    explicit operator bool() const { return Alive(); }
    void Reset() {
        _ptr = nullptr;
        _token.reset();
    }
    // Compares identity, alive or not.
    bool operator==(const Weak& o) const { return _ptr == o._ptr; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const bool> _token;
};

}  // namespace engine
