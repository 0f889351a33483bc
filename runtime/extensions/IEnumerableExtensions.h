#pragma once
// Random picks and shuffles over the game's one random source (engine::Random),
// an index-based "any" test, and small edits of maps and stacks.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <ranges>
#include <stack>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lm {

// An indexable list that can be built empty and appended to (std::vector, std::deque).
template <typename L>
concept ShuffleList = std::default_initializable<L> && requires(L l, const L& c, std::size_t i) {
    typename L::value_type;
    { c.size() } -> std::convertible_to<std::size_t>;
    c[i];
    l.push_back(c[i]);
};

// A map with unique keys (std::map, std::unordered_map or an insertion-ordered map).
template <typename M>
concept KeyedMap = std::default_initializable<M> && requires(M m, const M& c) {
    typename M::key_type;
    typename M::mapped_type;
    c.find(std::declval<const typename M::key_type&>()) != c.end();
    m.emplace(std::declval<typename M::key_type>(), std::declval<typename M::mapped_type>());
    m.clear();
};

class IEnumerableExtensions {
public:
    // A uniform integer in [minInclusive, maxExclusive); equal bounds give the
    // lower bound. An upper bound below the lower one throws std::invalid_argument.
    static int IntRandom(int minInclusive, int maxExclusive);

    // False for an absent list or predicate or an empty list; otherwise tests
    // the items by index from 0, reading the length again before each test.
    template <typename L>
    static bool AnyFor(const L* list, const std::function<bool(const typename L::value_type&)>& predicate) {
        if (!list || !predicate) return false;
        for (std::size_t i = 0; i < list->size(); ++i)
            if (predicate((*list)[i])) return true;
        return false;
    }

    // A new list of the same type with the items in a random order; the input
    // is unchanged. Each place draws indices until it finds one not yet taken.
    template <ShuffleList L>
    static L GetShuffled(const L& list) {
        L out{};
        const std::size_t n = list.size();
        std::vector<bool> taken(n, false);
        for (std::size_t placed = 0; placed < n; ++placed) {
            std::size_t k;
            do {
                k = static_cast<std::size_t>(IntRandom(0, static_cast<int>(n)));
            } while (taken[k]);
            taken[k] = true;
            out.push_back(list[k]);
        }
        return out;
    }

    // Any other sequence: copied into a vector, then shuffled.
    template <std::ranges::input_range R>
        requires(!ShuffleList<R>)
    static std::vector<std::ranges::range_value_t<R>> GetShuffled(const R& sequence) {
        std::vector<std::ranges::range_value_t<R>> items(std::ranges::begin(sequence), std::ranges::end(sequence));
        return GetShuffled(items);
    }

    // A random item, or the default value of an empty collection.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetRandom(const R& collection) {
        const auto count = static_cast<int>(std::ranges::distance(collection));
        return ItemAt(collection, IntRandom(0, count));
    }

    // A random item that is not excluded. When the excluded collection is as
    // long as the collection, or excludes every distinct item of it, the
    // result is the default value.
    template <std::ranges::input_range R, std::ranges::input_range E>
    static std::ranges::range_value_t<R> GetRandom(const R& collection, const E& excluded) {
        using T = std::ranges::range_value_t<R>;
        const auto count = static_cast<int>(std::ranges::distance(collection));
        if (std::ranges::distance(excluded) == count) return T{};
        auto isExcluded = [&](const T& item) { return std::ranges::find(excluded, item) != std::ranges::end(excluded); };
        if (std::ranges::all_of(collection, isExcluded)) return T{};
        for (;;) {
            T item = ItemAt(collection, IntRandom(0, count));
            if (!isExcluded(item)) return item;
        }
    }

    // Removes every occurrence of element; the other items keep their order.
    template <typename T, typename C>
    static void RemoveElement(std::stack<T, C>& stack, const T& element) {
        auto items = Drain(stack);
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!(*it == element)) stack.push(*it);
    }

    // Every occurrence of element becomes replacement, in place.
    template <typename T, typename C>
    static void ReplaceElement(std::stack<T, C>& stack, const T& element, const T& replacement) {
        auto items = Drain(stack);
        for (auto it = items.rbegin(); it != items.rend(); ++it) stack.push(*it == element ? replacement : *it);
    }

    // Adds the entries of more in its order; a key already present throws
    // std::invalid_argument, and the entries added before it stay.
    template <KeyedMap M, typename M2>
    static void AddRange(M& map, const M2& more) {
        for (const auto& [key, value] : more) {
            if (map.find(key) != map.end()) throw std::invalid_argument("An item with the same key has already been added");
            map.emplace(key, value);
        }
    }

    // A new map with the same pairs, added in a random order (the order shows
    // in maps that keep their insertion order).
    template <KeyedMap M>
    static M ShuffleDictionary(const M& map) {
        std::vector<std::pair<int, std::pair<typename M::key_type, typename M::mapped_type>>> keyed;
        for (const auto& [key, value] : map)
            keyed.push_back({IntRandom(0, std::numeric_limits<int>::max()), {key, value}});
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        M out{};
        for (auto& [order, entry] : keyed) out.emplace(std::move(entry.first), std::move(entry.second));
        return out;
    }

    // Keeps the keys and permutes the values among them at random.
    template <KeyedMap M>
    static void ShuffleDictionaryValues(M& map) {
        std::vector<std::pair<typename M::key_type, typename M::mapped_type>> entries;
        for (const auto& [key, value] : map) entries.push_back({key, value});
        auto shuffled = GetShuffled(entries);
        map.clear();
        for (std::size_t i = 0; i < entries.size(); ++i)
            map.emplace(std::move(entries[i].first), std::move(shuffled[i].second));
    }

private:
    template <typename R>
    static std::ranges::range_value_t<R> ItemAt(const R& collection, int k) {
        int i = 0;
        for (const auto& item : collection)
            if (i++ == k) return item;
        return std::ranges::range_value_t<R>{};
    }

    template <typename T, typename C>
    static std::vector<T> Drain(std::stack<T, C>& stack) {
        std::vector<T> items;  // top first
        while (!stack.empty()) {
            items.push_back(stack.top());
            stack.pop();
        }
        return items;
    }
};

}  // namespace lm
