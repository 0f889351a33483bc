/*
 * Builds a compile-time table of names beside a table of the enumerators themselves. LM_ENUM_NAMES
 * fills both from the same arguments, SplitNames cutting their text at the commas, so an index in
 * one array fits the other. The lookups search one array in the order listed and answer from the
 * other.
 */
#pragma once
// Enumerations whose member names are external keys (remote keys, analytics
// words, localisation keys). Declare the names once:
//
//   enum class Fruit { Apple, Pear };
//   LM_ENUM_NAMES(Fruit, Apple, Pear)
//
// then engine::EnumName(Fruit::Pear) == "Pear" and
// engine::EnumParse<Fruit>("Pear") == Fruit::Pear.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename E>
struct EnumTraits;  // specialised by LM_ENUM_NAMES

namespace detail {
constexpr std::string_view TrimName(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    // Cuts off an initialiser: "Pear = 4" becomes "Pear ", and the loop below drops the blank.
    // This is why the back is trimmed after the cut.
    auto eq = s.find('=');
    if (eq != std::string_view::npos) s = s.substr(0, eq);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view all) {
    std::array<std::string_view, N> out{};
    std::size_t i = 0;
    // With "Apple, Pear" and N = 2, the first pass stores "Apple" and leaves " Pear"; the second
    // finds no comma, stores the trimmed rest and stops.
    while (i < N) {
        auto comma = all.find(',');
        out[i++] = TrimName(all.substr(0, comma));
        if (comma == std::string_view::npos) break;
        all.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace detail

// The general EnumTraits is only declared, so an enumeration without LM_ENUM_NAMES is rejected at
// the call and not somewhere inside a function body.
template <typename E>
concept NamedEnum = requires { EnumTraits<E>::names; EnumTraits<E>::values; };

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumTraits<E>::names.size();
}

// A value that was not listed gives an empty view. Of two listed members with the same value, the
// first one's name is returned.
template <NamedEnum E>
std::string_view EnumName(E e) {
    const auto& values = EnumTraits<E>::values;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == e) return EnumTraits<E>::names[i];
    return {};
}

template <NamedEnum E>
std::string EnumNameString(E e) {
    return std::string(EnumName(e));
}

// The match is exact, case included; an unknown name gives nullopt, so callers must handle that.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view name) {
    const auto& names = EnumTraits<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return EnumTraits<E>::values[i];
    return std::nullopt;
}

// Case-insensitive parse (ASCII).
template <NamedEnum E>
std::optional<E> EnumParseIgnoreCase(std::string_view name) {
    // Folds A to Z alone, whatever the locale; other bytes must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const auto& names = EnumTraits<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Equal lengths keep the index k below in range for both strings, and stop a prefix from
        // matching.
        if (names[i].size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k) same = lower(names[i][k]) == lower(name[k]);
        if (same) return EnumTraits<E>::values[i];
    }
    return std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
    return std::vector<E>(EnumTraits<E>::values.begin(), EnumTraits<E>::values.end());
}

}  // namespace engine

// Declares the names of an enumeration's members, in any order and with any
// values: LM_ENUM_NAMES(E, A, B, C). Place it at namespace scope outside any
// namespace, after the enumeration.
#define LM_ENUM_NAMES(E, ...)                                                  \
    template <>                                                                \
    struct engine::EnumTraits<E> {                                             \
        static constexpr std::string_view all = #__VA_ARGS__;                  \
        static constexpr auto values = [] {                                    \
            using enum E;                                                      \
            return std::array<E, std::initializer_list<E>{__VA_ARGS__}.size()>{ \
                __VA_ARGS__};                                                  \
        }();                                                                   \
        static constexpr auto names =                                          \
            engine::detail::SplitNames<values.size()>(all);                    \
    };
