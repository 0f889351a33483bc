/*
 * Reads and writes the full level record: key, looping flag and the nested grid. FromJsonText
 * parses the text and passes the result to FromJson, which leaves the nested object to
 * Level::FromJson; a failure at any of these stages comes back as nullopt with a reason.
 * ToJsonText and both to_json overloads share WriteModel, so they produce the same members.
 */
#include "game/level/LevelModel.h"

#include <limits>

namespace lm::ProgressManager {

namespace {
template <typename J>
void WriteModel(J& j, const LevelModel& model) {
    j = J::object();
    j["key"] = model.Key;
    // The nested level is built in the same JSON type J, which selects the matching to_json
    // overload.
    J level;
    to_json(level, model.level);
    j["level"] = std::move(level);
    j["isLooped"] = model.IsLooped;
}

std::optional<LevelModel> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}
}  // namespace

std::optional<LevelModel> LevelModel::FromJson(const engine::Json& j, std::string* error) {
    if (!j.is_object()) return Fail(error, "the level record is not a JSON object");
    LevelModel model;
    if (auto it = j.find("key"); it != j.end() && !it->is_null()) {
        if (it->is_number_unsigned()) {
            auto u = it->get<std::uint64_t>();
            // A key above the int64 maximum would turn negative in the cast below, so it is
            // refused: 9223372036854775807 is the largest accepted.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Fail(error, "\"key\" is out of range");
            model.Key = static_cast<std::int64_t>(u);
        } else if (it->is_number_integer()) {
            model.Key = it->get<std::int64_t>();
        } else {
            return Fail(error, "\"key\" is not an integer");
        }
    }
    if (auto it = j.find("isLooped"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) return Fail(error, "\"isLooped\" is not a boolean");
        model.IsLooped = it->get<bool>();
    }
    if (auto it = j.find("level"); it != j.end() && !it->is_null()) {
        auto level = Level::FromJson(*it, error);
        // Level::FromJson has already filled in the reason, so it is passed on untouched.
        if (!level) return std::nullopt;
        model.level = std::move(*level);
    }
    return model;
}

std::optional<LevelModel> LevelModel::FromJsonText(std::string_view text, std::string* error) {
    auto j = engine::ParseJson(text);
    if (!j) return Fail(error, "the text is not JSON");
    return FromJson(*j, error);
}

std::string LevelModel::ToJsonText() const {
    // The ordered type keeps members in insertion order, so the text starts with "key" and ends
    // with "isLooped".
    nlohmann::ordered_json j;
    WriteModel(j, *this);
    // Invalid UTF-8 in a string is replaced rather than thrown on.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void to_json(engine::Json& j, const LevelModel& model) { WriteModel(j, model); }
void to_json(nlohmann::ordered_json& j, const LevelModel& model) { WriteModel(j, model); }

void from_json(const engine::Json& j, LevelModel& model) {
    std::string error;
    auto parsed = LevelModel::FromJson(j, &error);
    // Thrown before the assignment, so a failed conversion leaves the caller's model as it was.
    if (!parsed) throw engine::Json::other_error::create(501, error, &j);
    model = std::move(*parsed);
}

}  // namespace lm::ProgressManager
