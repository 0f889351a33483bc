#pragma once
// A counted pointer to a tween's state. Tweens live on the main thread alone,
// so the count sits in the state itself and is a plain integer: copying a
// handle costs no atomic operation and making a tween no control block. T has
// a member `refs` (the count); the state is deleted through T's virtual
// destructor when the last pointer goes.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine::detail {

template <typename T>
class CorePtr {
public:
    CorePtr() = default;
    CorePtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    // Takes a new object (or one already held elsewhere) and counts it.
    explicit CorePtr(T* p) : _p(p) { Retain(); }
    CorePtr(const CorePtr& o) : _p(o._p) { Retain(); }
    CorePtr(CorePtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    CorePtr(const CorePtr<U>& o) : _p(o.get()) {  // NOLINT(google-explicit-constructor)
        Retain();
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    CorePtr(CorePtr<U>&& o) noexcept : _p(o.Leave()) {}  // NOLINT(google-explicit-constructor)
    ~CorePtr() { Drop(); }

    CorePtr& operator=(const CorePtr& o) {
        CorePtr(o).Swap(*this);
        return *this;
    }
    CorePtr& operator=(CorePtr&& o) noexcept {
        CorePtr(std::move(o)).Swap(*this);
        return *this;
    }

    template <typename... A>
    static CorePtr Make(A&&... args) {
        return CorePtr(new T(std::forward<A>(args)...));
    }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { CorePtr().Swap(*this); }
    void Swap(CorePtr& o) noexcept { std::swap(_p, o._p); }
    // Gives up the pointer without counting down (for the converting move).
    T* Leave() { return std::exchange(_p, nullptr); }

    template <typename U>
    bool operator==(const CorePtr<U>& o) const {
        return _p == o.get();
    }
    bool operator==(std::nullptr_t) const { return _p == nullptr; }

private:
    void Retain() {
        if (_p) ++_p->refs;
    }
    void Drop() {
        // Cleared before the delete: a destructor that reaches this pointer finds it empty.
        if (T* p = std::exchange(_p, nullptr); p && --p->refs == 0) delete p;
    }

    T* _p = nullptr;
};

}  // namespace engine::detail
