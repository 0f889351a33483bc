#pragma once
// What the desktop stand-ins of outside services (Firebase, attribution,
// social network, engine analytics) would send, written as JSON lines to
// <persistent-data>/logs/<file> so a person can read what the game reports.
// The folder and the files are readable by their user only. Each line is one
// JSON object that starts with "time_ms" (the wall clock's Unix milliseconds).
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::sdk {

using OrderedJson = nlohmann::ordered_json;

// A parameter value of the analytics SDKs: null, integer, number, flag or text.
using SdkValue = std::variant<std::monostate, std::int64_t, double, bool, std::string>;
using SdkParameters = std::vector<std::pair<std::string, SdkValue>>;

OrderedJson ToJson(const SdkValue& value);
OrderedJson ToJson(const SdkParameters& parameters);

// "sha256:" and the hex digest of a secret the file must not hold in clear.
std::string HashForLog(std::string_view secret);

class StandInLog {
public:
    StandInLog() = delete;

    // Appends one record; false (with a log line) when the file cannot be written.
    static bool Append(std::string_view file, const OrderedJson& record);
    static std::string PathOf(std::string_view file);
    // The records of a file, oldest first; lines that are not JSON are skipped.
    static std::vector<OrderedJson> Read(std::string_view file);
};

}  // namespace engine::sdk
