#pragma once
// The arithmetic a tweened value needs, for any value type: floats and other
// arithmetic types, and structs with float members r, g, b, a (colours),
// x, y, z (3-D vectors) or x, y (2-D vectors), whatever else they hold.
// A type of another shape specialises TweenValue<T> with the same members.

#include <cmath>
#include <concepts>
#include <type_traits>

namespace engine {

namespace detail {
template <typename T>
concept HasRgba = requires(T v) {
    v.r;
    v.g;
    v.b;
    v.a;
};
template <typename T>
concept HasXyz = !HasRgba<T> && requires(T v) {
    v.x;
    v.y;
    v.z;
};
template <typename T>
concept HasXy = !HasRgba<T> && !HasXyz<T> && requires(T v) {
    v.x;
    v.y;
};
}  // namespace detail

template <typename T>
struct TweenValue {
    static_assert(std::is_arithmetic_v<T> || detail::HasRgba<T> || detail::HasXyz<T> || detail::HasXy<T>,
                  "TweenValue<T>: specialise it for this value type");

    template <typename F>
    static T Map2(const T& a, const T& b, F f) {
        T out = a;
        if constexpr (std::is_arithmetic_v<T>) {
            out = static_cast<T>(f(a, b));
        } else if constexpr (detail::HasRgba<T>) {
            out.r = f(a.r, b.r);
            out.g = f(a.g, b.g);
            out.b = f(a.b, b.b);
            out.a = f(a.a, b.a);
        } else if constexpr (detail::HasXyz<T>) {
            out.x = f(a.x, b.x);
            out.y = f(a.y, b.y);
            out.z = f(a.z, b.z);
        } else {
            out.x = f(a.x, b.x);
            out.y = f(a.y, b.y);
        }
        return out;
    }

    static T Add(const T& a, const T& b) {
        return Map2(a, b, [](auto p, auto q) { return p + q; });
    }
    static T Sub(const T& a, const T& b) {
        return Map2(a, b, [](auto p, auto q) { return p - q; });
    }
    static T Scale(const T& a, float k) {
        return Map2(a, a, [k](auto p, auto) { return static_cast<decltype(p)>(p * k); });
    }
    static float Distance(const T& a, const T& b) {
        if constexpr (std::is_arithmetic_v<T>) {
            return static_cast<float>(std::fabs(static_cast<double>(b) - static_cast<double>(a)));
        } else if constexpr (detail::HasRgba<T>) {
            const float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
            return std::sqrt(dr * dr + dg * dg + db * db + da * da);
        } else if constexpr (detail::HasXyz<T>) {
            const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        } else {
            const float dx = b.x - a.x, dy = b.y - a.y;
            return std::sqrt(dx * dx + dy * dy);
        }
    }
};

}  // namespace engine
