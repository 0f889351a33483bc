/*
 * Keeps event parameters in a vector in insertion order and turns their values into text. A 64-bit
 * mask of name bits goes with the vector: a clear bit proves a name absent, while a set bit may
 * come from another name and still needs a linear scan. Set and TryAdd look the name up first and
 * then share AppendAbsent, which is what keeps their names unique.
 */
#include "services/analytics/AnalyticsParams.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace lm {

std::string ToText(const AnalyticsValue& v) {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, v);
}

double WidenFloat(float f) {
    // A plain cast would keep the float's binary error, giving about 0.9900000095 for 0.99f; the
    // text "0.99" parses to the double nearest 0.99.
    const std::string text = fmt::format("{}", f);
    return std::strtod(text.c_str(), nullptr);
}

AnalyticsParams::AnalyticsParams(std::initializer_list<std::pair<std::string_view, AnalyticsValue>> entries) {
    _entries.reserve(entries.size() + kRoomForDefaults);
    for (const auto& [name, value] : entries) Set(name, value);
}

void AnalyticsParams::Set(std::string_view name, AnalyticsValue value) {
    if (_names & NameBit(name)) {
        for (auto& e : _entries) {
            if (e.first == name) {
                e.second = std::move(value);
                return;
            }
        }
    }
    // Also reached when the bit was set by another name and the scan found no match.
    AppendAbsent(name, std::move(value));
}

bool AnalyticsParams::TryAdd(std::string_view name, AnalyticsValue value) {
    if (Contains(name)) return false;
    AppendAbsent(name, std::move(value));
    return true;
}

bool AnalyticsParams::Erase(std::string_view name) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it == _entries.end()) return false;
    _entries.erase(it);
    // Several names can share a bit, so clearing just the erased name's bit could hide one that
    // stays; the mask is rebuilt from the remaining entries.
    _names = 0;
    for (const auto& e : _entries) _names |= NameBit(e.first);
    return true;
}

const AnalyticsValue* AnalyticsParams::Search(std::string_view name) const {
    for (const auto& e : _entries)
        if (e.first == name) return &e.second;
    return nullptr;
}

}  // namespace lm
