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
    const std::string text = fmt::format("{}", f);
    return std::strtod(text.c_str(), nullptr);
}

AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
    // Room for the default parameters a sent event gets appended.
    _entries.reserve(entries.size() + kRoomForDefaults);
    for (const Entry& e : entries) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& o) { return o.first == e.first; });
        if (it != _entries.end())
            it->second = e.second;
        else
            _entries.push_back(e);
    }
}

void AnalyticsParams::Set(const std::string& name, AnalyticsValue value) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it != _entries.end()) {
        it->second = std::move(value);
        return;
    }
    _entries.emplace_back(name, std::move(value));
}

bool AnalyticsParams::TryAdd(const std::string& name, AnalyticsValue value) {
    if (Contains(name)) return false;
    _entries.emplace_back(name, std::move(value));
    return true;
}

void AnalyticsParams::AppendAbsent(const std::string& name, AnalyticsValue value) {
    _entries.emplace_back(name, std::move(value));
}

bool AnalyticsParams::Erase(std::string_view name) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it == _entries.end()) return false;
    _entries.erase(it);
    return true;
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view name) const {
    for (const auto& e : _entries)
        if (e.first == name) return &e.second;
    return nullptr;
}

}  // namespace lm
