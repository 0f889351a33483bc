#pragma once
// Event parameters: an insertion-ordered map from name to a boxed value (a
// 32-bit or 64-bit int, float, double, bool, text, or null). Every event
// builds its own map in the order its parameters are listed.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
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

    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<Entry> entries);

    // Replaces the value of an existing name in place, else appends.
    void Set(const std::string& name, AnalyticsValue value);
    void Set(const std::string& name, const char* text) { Set(name, AnalyticsValue(std::string(text))); }
    // Appends only when the name is absent; true when it was added.
    bool TryAdd(const std::string& name, AnalyticsValue value);
    // Appends without looking: for a caller that has just seen the name is absent.
    void AppendAbsent(const std::string& name, AnalyticsValue value);
    bool Erase(std::string_view name);
    void Reserve(std::size_t count) { _entries.reserve(count); }
    const AnalyticsValue* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    const std::vector<Entry>& Entries() const { return _entries; }

    bool operator==(const AnalyticsParams&) const = default;

private:
    static constexpr std::size_t kRoomForDefaults = 6;
    std::vector<Entry> _entries;
};

}  // namespace lm
