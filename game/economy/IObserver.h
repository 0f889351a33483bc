#pragma once
// What an observable tells its observers: IObserver<T> is told a value of T
// (a currency type), IObserver<> only that something changed.

namespace Client {

template <typename T = void>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void UpdateView(T value) = 0;
};

template <>
class IObserver<void> {
public:
    virtual ~IObserver() = default;
    virtual void UpdateView() = 0;
};

}  // namespace Client
