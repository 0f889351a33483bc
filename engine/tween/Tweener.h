#pragma once
// Value tweens: a value of type T moved from its start to an end value
// through a getter and a setter, and path tweens through points.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

namespace detail {

template <typename T>
class ValueCore final : public TweenCore {
public:
    using V = TweenValue<T>;

    std::function<T()> getter;
    std::function<void(T)> setter;
    T endSetting{};
    bool relative = false;
    bool hasFrom = false;
    T from{};
    // Lets a helper change the end once the start is known (shortest turns).
    std::function<void(const T& start, T& end)> adjustEnd;

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
        adjustEnd = nullptr;
    }

protected:
    void Startup() override {
        _start = hasFrom ? from : (getter ? getter() : T{});
        _end = relative ? V::Add(_start, endSetting) : endSetting;
        if (adjustEnd) adjustEnd(_start, _end);
        _change = V::Sub(_end, _start);
    }

    void Render(double /*from*/, double to, bool /*fire*/) override {
        if (!setter) return;
        std::int64_t cycle = 0;
        const float e = EasedAt(to, &cycle);
        if (cycle == 0 && e == 1.0f) {
            setter(_end);
        } else if (cycle == 0 && e == 0.0f) {
            setter(_start);
        } else {
            setter(V::Add(_start, V::Scale(_change, e + static_cast<float>(cycle))));
        }
    }

private:
    T _start{};
    T _end{};
    T _change{};
};

// A Catmull-Rom curve from the value at start through the given points, run
// at an even speed along its length. `resolution` is the count of pieces per
// segment used to measure the length. The curve's ends continue their first
// and last segments.
template <typename T>
class PathCore final : public TweenCore {
public:
    using V = TweenValue<T>;

    std::function<T()> getter;
    std::function<void(T)> setter;
    std::vector<T> waypoints;
    int resolution = 10;

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

    // Point at a fraction of the curve's length (exposed for tests).
    T At(float e) const {
        if (_points.size() < 2) return _points.empty() ? T{} : _points.front();
        if (e <= 0.0f) return _points.front();
        if (e >= 1.0f) return _points.back();
        const std::size_t segments = _points.size() - 1;
        const auto res = static_cast<std::size_t>(resolution);
        if (_total <= 0.0f) {
            const float g = e * static_cast<float>(segments);
            const auto seg = std::min(segments - 1, static_cast<std::size_t>(g));
            return Curve(seg, g - static_cast<float>(seg));
        }
        const float want = e * _total;
        auto it = std::upper_bound(_lengths.begin(), _lengths.end(), want);
        std::size_t idx = it == _lengths.begin() ? 0 : static_cast<std::size_t>(it - _lengths.begin()) - 1;
        idx = std::min(idx, segments * res - 1);
        const float span = _lengths[idx + 1] - _lengths[idx];
        const float frac = span > 0.0f ? (want - _lengths[idx]) / span : 0.0f;
        const std::size_t seg = idx / res;
        const float u = (static_cast<float>(idx % res) + frac) / static_cast<float>(res);
        return Curve(seg, u);
    }

protected:
    void Startup() override {
        _points.clear();
        if (getter) _points.push_back(getter());
        _points.insert(_points.end(), waypoints.begin(), waypoints.end());
        if (resolution < 1) resolution = 1;
        _lengths.clear();
        _total = 0.0f;
        if (_points.size() < 2) return;
        const std::size_t segments = _points.size() - 1;
        _lengths.reserve(segments * static_cast<std::size_t>(resolution) + 1);
        _lengths.push_back(0.0f);
        T prev = _points.front();
        for (std::size_t s = 0; s < segments; ++s) {
            for (int j = 1; j <= resolution; ++j) {
                const T p = Curve(s, static_cast<float>(j) / static_cast<float>(resolution));
                _total += V::Distance(prev, p);
                _lengths.push_back(_total);
                prev = p;
            }
        }
    }

    void Render(double /*from*/, double to, bool /*fire*/) override {
        if (!setter || _points.empty()) return;
        std::int64_t cycle = 0;
        const float e = std::clamp(EasedAt(to, &cycle), 0.0f, 1.0f);
        T v = At(e);
        if (cycle != 0)
            v = V::Add(v, V::Scale(V::Sub(_points.back(), _points.front()), static_cast<float>(cycle)));
        setter(v);
    }

private:
    T Curve(std::size_t seg, float u) const {
        const T& p1 = _points[seg];
        const T& p2 = _points[seg + 1];
        const T p0 = seg > 0 ? _points[seg - 1] : V::Sub(V::Scale(p1, 2.0f), p2);
        const T p3 = seg + 2 < _points.size() ? _points[seg + 2] : V::Sub(V::Scale(p2, 2.0f), p1);
        const float u2 = u * u;
        const float u3 = u2 * u;
        // 0.5 * (2 p1 + (p2 - p0) u + (2 p0 - 5 p1 + 4 p2 - p3) u^2 + (3 p1 - p0 - 3 p2 + p3) u^3)
        T a = V::Scale(p1, 2.0f);
        T b = V::Scale(V::Sub(p2, p0), u);
        T c = V::Scale(V::Sub(V::Add(V::Scale(p0, 2.0f), V::Scale(p2, 4.0f)), V::Add(V::Scale(p1, 5.0f), p3)), u2);
        T d = V::Scale(V::Sub(V::Add(V::Scale(p1, 3.0f), p3), V::Add(p0, V::Scale(p2, 3.0f))), u3);
        return V::Scale(V::Add(V::Add(a, b), V::Add(c, d)), 0.5f);
    }

    std::vector<T> _points;
    std::vector<float> _lengths;
    float _total = 0.0f;
};

}  // namespace detail

template <typename T>
class Tweener : public TweenBuilder<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(detail::CorePtr<detail::ValueCore<T>> core) : TweenBuilder<Tweener<T>>(std::move(core)) {}

    // Plays from `value` instead of the value read at start. With
    // setImmediately the value is written now, when the tween is built.
    Tweener& From(T value, bool setImmediately = true) {
        auto* v = Value();
        if (!v || !this->IsActive() || v->played || v->started) return *this;
        v->hasFrom = true;
        v->from = value;
        if (setImmediately && v->setter && !v->TargetLost()) {
            detail::CallScope scope;
            v->setter(value);
        }
        return *this;
    }
    // The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true) {
        if (auto* v = Value(); v && this->IsActive() && !v->started) v->relative = relative;
        return *this;
    }

private:
    detail::ValueCore<T>* Value() const { return static_cast<detail::ValueCore<T>*>(this->_core.get()); }
};

}  // namespace engine
