#pragma once
// Event parameters: an insertion-ordered map from name to a boxed value (a
// 32-bit or 64-bit int, float, double, bool, text, or null). Every event
// builds its own map in the order its parameters are listed.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace lm {

using AnalyticsValue = std::variant<std::monostate, std::int32_t, std::int64_t, float, double, bool, std::string>;

// A null value (std::monostate) stands for a missing one.
inline bool IsNull(const AnalyticsValue& v) { return std::holds_alternative<std::monostate>(v); }
// The ordinary text form: ints as decimal digits, floats and doubles as their
// shortest round-trip text, bools as "True"/"False", null as "null".
std::string ToText(const AnalyticsValue& v);
// A float as the double of its shortest decimal text (0.99f gives 0.99).
double WidenFloat(float f);

class AnalyticsParams {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    // Room for the default parameters a sent event gets appended.
    static constexpr std::size_t kRoomForDefaults = 6;

    AnalyticsParams() = default;
    // A later entry of a name already listed replaces its value in place.
    AnalyticsParams(std::initializer_list<std::pair<std::string_view, AnalyticsValue>> entries);
    AnalyticsParams(const AnalyticsParams&) = default;
    AnalyticsParams& operator=(const AnalyticsParams&) = default;
    AnalyticsParams(AnalyticsParams&& other) noexcept
        : _entries(std::move(other._entries)), _names(std::exchange(other._names, 0)) {
        other._entries.clear();
    }
    AnalyticsParams& operator=(AnalyticsParams&& other) noexcept {
        _entries = std::move(other._entries);
        _names = std::exchange(other._names, 0);
        other._entries.clear();
        return *this;
    }

    // Replaces the value of an existing name in place, else appends.
    void Set(std::string_view name, AnalyticsValue value);
    void Set(std::string_view name, const char* text) { Set(name, AnalyticsValue(std::string(text))); }
    // Appends only when the name is absent; true when it was added.
    bool TryAdd(std::string_view name, AnalyticsValue value);
    // Appends without looking: for a caller that has just seen the name is
    // absent. The value is made in its entry from what is given.
    template <typename V>
        requires std::is_constructible_v<AnalyticsValue, V&&>
    void AppendAbsent(std::string_view name, V&& value) {
        _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                              std::forward_as_tuple(std::forward<V>(value)));
        _names |= NameBit(name);
    }
    bool Erase(std::string_view name);
    void Reserve(std::size_t count) { _entries.reserve(count); }
    const AnalyticsValue* Find(std::string_view name) const {
        // A name whose bit is clear is not listed: most absent names need no comparison.
        return (_names & NameBit(name)) ? Search(name) : nullptr;
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    const std::vector<Entry>& Entries() const { return _entries; }
    // Hands the entries over and leaves this map empty.
    std::vector<Entry> TakeEntries() {
        _names = 0;
        return std::exchange(_entries, {});
    }

    bool operator==(const AnalyticsParams& other) const { return _entries == other._entries; }

private:
    // One of 64 bits per name, from its length and its first and last letters.
    static std::uint64_t NameBit(std::string_view name) {
        const std::size_t n = name.size();
        if (n == 0) return 1;
        const unsigned h = static_cast<unsigned char>(name[0]) * 3u + static_cast<unsigned char>(name[n - 1]) +
                           static_cast<unsigned>(n) * 7u;
        return std::uint64_t{1} << (h & 63u);
    }
    const AnalyticsValue* Search(std::string_view name) const;

    std::vector<Entry> _entries;
    // The union of the names' bits.
    std::uint64_t _names = 0;
};

}  // namespace lm
