#pragma once
// ProgressManager::LevelModel: one level as shipped, cached and served by the
// level hosts. JSON: {"key": <int64>, "level": {...}, "isLooped": <bool>}.
// "isLooped" may be missing (not looped); keys without a member are ignored.
//
// Parsing only checks the shape of the JSON; whether the grid and its words
// make a playable level is LevelCheck's answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "game/level/Level.h"

namespace lm::ProgressManager {

struct LevelModel {
    // Identifier; its decimal text is the level id reported to analytics.
    std::int64_t Key = 0;
    Level level;
    // Part of the repeating tail of the level sequence.
    bool IsLooped = false;

    // Never throws; nullopt (with a reason in *error) for JSON of the wrong shape.
    static std::optional<LevelModel> FromJson(const engine::Json& j, std::string* error = nullptr);
    static std::optional<LevelModel> FromJsonText(std::string_view text, std::string* error = nullptr);
    // The level file's text: "key", "level" (with "SizeX" and "SizeY"), "isLooped".
    std::string ToJsonText() const;

    bool operator==(const LevelModel&) const = default;
};

void to_json(engine::Json& j, const LevelModel& model);
void to_json(nlohmann::ordered_json& j, const LevelModel& model);
void from_json(const engine::Json& j, LevelModel& model);

}  // namespace lm::ProgressManager
