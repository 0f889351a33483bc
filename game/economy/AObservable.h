#pragma once
// The observer base of the currency holders: a list of observers told in
// the order they were added. AObservable<T> tells them a value of T;
// AObservable<> (the plain twin) only that something changed.
//
// AddObserver appends without a duplicate check; RemoveObserver removes the
// first occurrence; UpdateObservers skips empty entries. An observer removed
// while the observers are told is not told afterwards, one added meanwhile is
// told from the next time on. Observers are not owned. Main thread only.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/economy/IObserver.h"

namespace Client {

namespace detail {

// The list and its safe iteration, shared by both forms.
template <typename O>
class ObserverList {
public:
    void Add(O* observer) { _items.push_back(observer); }
    void Remove(O* observer) {
        auto it = std::find(_items.begin(), _items.end(), observer);
        if (it == _items.end()) return;
        if (_raising > 0) {
            *it = nullptr;
        } else {
            _items.erase(it);
        }
    }
    template <typename F>
    void ForEach(F&& tell) {
        ++_raising;
        const std::size_t count = _items.size();
        for (std::size_t i = 0; i < count && i < _items.size(); ++i)
            if (O* o = _items[i]) tell(*o);
        if (--_raising == 0) std::erase(_items, nullptr);
    }
    const std::vector<O*>& Items() const { return _items; }

private:
    std::vector<O*> _items;
    int _raising = 0;
};

}  // namespace detail

template <typename T = void>
class AObservable {
public:
    virtual ~AObservable() = default;

    void AddObserver(IObserver<T>* observer) { _observers.Add(observer); }
    void RemoveObserver(IObserver<T>* observer) { _observers.Remove(observer); }
    virtual void UpdateObservers(T value) {
        _observers.ForEach([&](IObserver<T>& o) { o.UpdateView(value); });
    }
    const std::vector<IObserver<T>*>& Observers() const { return _observers.Items(); }

protected:
    detail::ObserverList<IObserver<T>> _observers;
};

template <>
class AObservable<void> {
public:
    virtual ~AObservable() = default;

    void AddObserver(IObserver<>* observer) { _observers.Add(observer); }
    void RemoveObserver(IObserver<>* observer) { _observers.Remove(observer); }
    virtual void UpdateObservers() {
        _observers.ForEach([](IObserver<>& o) { o.UpdateView(); });
    }
    const std::vector<IObserver<>*>& Observers() const { return _observers.Items(); }

protected:
    detail::ObserverList<IObserver<>> _observers;
};

}  // namespace Client
