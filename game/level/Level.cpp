/*
 * Converts the letter grid between its JSON object and the in-memory record. Reading goes through
 * Level::FromJson, which fills a local Level and hands it out only when each member has the right
 * shape, so callers get a whole level or none. Equal row lengths and cells inside the grid are not
 * checked at this stage. Writing goes through one template that serves both JSON types.
 */
#include "game/level/Level.h"

#include <limits>

namespace lm::ProgressManager {

namespace {

// Returns false so that a reader can report and leave in one statement; a null error pointer just
// drops the reason.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// The member, or nullptr when it is missing or null.
const engine::Json* Member(const engine::Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

bool ReadInt32(const engine::Json& v, std::int32_t& out) {
    // Unsigned values are tested first because is_number_integer is also true for them, and a huge
    // one read as int64 would wrap: 18446744073709551615 would become -1 and pass the range test
    // below.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    // Floating-point numbers stop here, even whole ones such as 2.0.
    if (!v.is_number_integer()) return false;
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(i);
    return true;
}

// Appends to out and treats a missing or null member as success. On failure out may already hold
// the strings before the bad one; FromJson then discards the whole level.
bool ReadStrings(const engine::Json& obj, const char* key, std::vector<std::string>& out, std::string* error) {
    const auto* arr = Member(obj, key);
    if (!arr) return true;
    if (!arr->is_array()) return Fail(error, std::string("\"") + key + "\" is not an array");
    for (const auto& v : *arr) {
        if (!v.is_string()) return Fail(error, std::string("\"") + key + "\" holds a value that is not a string");
        out.push_back(v.get<std::string>());
    }
    return true;
}

// The sizes are computed from the matrix at each write, so they agree with the rows written: two
// rows of three cells give SizeX 3 and SizeY 2. With ordered_json the members appear in the order
// they are assigned here.
template <typename J>
void WriteLevel(J& j, const Level& level) {
    j = J::object();
    J matrix = J::array();
    for (const auto& row : level.matrix) {
        J r = J::array();
        for (const auto& cell : row) r.push_back(cell);
        matrix.push_back(std::move(r));
    }
    J indices = J::array();
    for (const auto& word : level.indices) {
        J w = J::array();
        for (const auto& cell : word) w.push_back(J::array({cell[0], cell[1]}));
        indices.push_back(std::move(w));
    }
    j["matrix"] = std::move(matrix);
    j["indices"] = std::move(indices);
    j["words"] = level.words;
    j["questions"] = level.questions;
    j["SizeX"] = level.SizeX();
    j["SizeY"] = level.SizeY();
}

}  // namespace

// Measures row 0 alone, so the value describes the whole grid only when the rows are equally long.
// The empty test is needed because front() on an empty vector is undefined.
std::int32_t Level::SizeX() const { return matrix.empty() ? 0 : static_cast<std::int32_t>(matrix.front().size()); }
std::int32_t Level::SizeY() const { return static_cast<std::int32_t>(matrix.size()); }

std::optional<Level> Level::FromJson(const engine::Json& j, std::string* error) {
    if (!j.is_object()) {
        Fail(error, "\"level\" is not an object");
        return std::nullopt;
    }
    Level level;
    if (const auto* m = Member(j, "matrix")) {
        if (!m->is_array()) {
            Fail(error, "\"matrix\" is not an array");
            return std::nullopt;
        }
        for (const auto& row : *m) {
            if (!row.is_array()) {
                Fail(error, "a row of \"matrix\" is not an array");
                return std::nullopt;
            }
            std::vector<std::string> cells;
            for (const auto& cell : row) {
                if (!cell.is_string()) {
                    Fail(error, "a cell of \"matrix\" is not a string");
                    return std::nullopt;
                }
                cells.push_back(cell.get<std::string>());
            }
            level.matrix.push_back(std::move(cells));
        }
    }
    if (const auto* ind = Member(j, "indices")) {
        if (!ind->is_array()) {
            Fail(error, "\"indices\" is not an array");
            return std::nullopt;
        }
        for (const auto& word : *ind) {
            if (!word.is_array()) {
                Fail(error, "an entry of \"indices\" is not an array");
                return std::nullopt;
            }
            std::vector<Cell> cells;
            for (const auto& cell : word) {
                Cell c{};
                // The array and size tests must come before cell[0] and cell[1], since indexing a
                // const JSON array past its end is undefined. [3,4] is accepted, while [3],
                // [3,4,5] and [3,1.5] are refused.
                if (!cell.is_array() || cell.size() != 2 || !ReadInt32(cell[0], c[0]) || !ReadInt32(cell[1], c[1])) {
                    Fail(error, "a cell of \"indices\" is not a pair of 32-bit integers");
                    return std::nullopt;
                }
                cells.push_back(c);
            }
            level.indices.push_back(std::move(cells));
        }
    }
    if (!ReadStrings(j, "words", level.words, error) || !ReadStrings(j, "questions", level.questions, error))
        return std::nullopt;
    return level;
}

void to_json(engine::Json& j, const Level& level) { WriteLevel(j, level); }
void to_json(nlohmann::ordered_json& j, const Level& level) { WriteLevel(j, level); }

void from_json(const engine::Json& j, Level& level) {
    std::string error;
    auto parsed = Level::FromJson(j, &error);
    // The target is assigned only after a successful parse, so it keeps its old value when this
    // throws.
    if (!parsed) throw engine::Json::other_error::create(501, error, &j);
    level = std::move(*parsed);
}

}  // namespace lm::ProgressManager
