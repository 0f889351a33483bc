// levelgen: makes the shipped levels and the lists of shipped files.
//
//   levelgen [--words FILE] [--blocklist FILE] [--assets DIR] [--group G]
//            [--count N] [--seed S] [--key-base K]
//
// Writes DIR/StreamingAssets/levels/<G>/l_<N>.dat (level JSON), the list
// asset DIR/Resources/Configs/EmbeddedPath.json and
// DIR/Resources/StreamingConfig.json (every file under DIR/StreamingAssets).
// The same lists and seed give the same files.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <string>

#include "LevelGenerator.h"
#include "tools/common/ToolArgs.h"
#include "engine/json/Json.h"
#include "game/level/EmbeddedPath.h"
#include "game/level/LevelCheck.h"

namespace fs = std::filesystem;

namespace {

// Turns a word list and a blocklist into a numbered run of checked levels, then rebuilds the two
// JSON lists that name the shipped files. Options gather in one struct, and both lists are read
// and parsed before the generator exists, so bad input stops the run before it writes anything. A
// single generator makes the levels in index order, and each level is checked before it is saved.
// Leftover levels with higher numbers are removed before the folder scan that fills the streaming
// list. A failed check or write ends the run early, and files already written stay.
struct Options {
    std::string words = "tools/levelgen/words.txt";
    std::string blocklist = "tools/levelgen/blocklist.txt";
    std::string assets = "assets";
    std::string group = "s";
    int count = 60;
    std::uint64_t seed = 14;
    // Level n gets the key keyBase + n, so with this default level 3 has 1700000000003.
    std::int64_t keyBase = 1700000000000;
};

const lm::tools::ToolArgs kTool("levelgen", "levelgen [--words FILE] [--blocklist FILE] [--assets DIR] [--group G]\n"
                                             "                [--count N] [--seed S] [--key-base K]");

// Writes the file, saying so when it cannot.
bool Write(const fs::path& path, const std::string& text) {
    if (lm::tools::WriteText(path, text)) return true;
    // The result of Fail is dropped because callers return 1 themselves when this gives false.
    kTool.Fail("cannot write " + path.string());
    return false;
}

// Reads the whole text as one number. On false, out may already have changed: "60x" stores 60 and
// then fails, so callers must stop rather than use the value.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    try {
        std::size_t used = 0;
        if constexpr (std::is_unsigned_v<T>) {
            // stoull accepts a minus sign and wraps the value, turning -1 into the largest number,
            // so the sign is refused first.
            if (text.empty() || text[0] == '-') return false;
            out = static_cast<T>(std::stoull(text, &used));
        } else {
            out = static_cast<T>(std::stoll(text, &used));
        }
        // stoull and stoll stop quietly at the first character that doesn't fit, so "60x" gives
        // used = 2 against a size of 3.
        return used == text.size();
    } catch (const std::exception&) {
        // Text without digits and values out of range arrive here as exceptions.
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const int code = kTool.ForEachOption(argc, argv, [&o](const std::string& arg, const std::string& value) {
        if (arg == "--words")
            o.words = value;
        else if (arg == "--blocklist")
            o.blocklist = value;
        else if (arg == "--assets")
            o.assets = value;
        else if (arg == "--group")
            o.group = value;
        else if (arg == "--count") {
            if (!ParseNumber(value, o.count) || o.count < 1 || o.count > 10000)
                return kTool.Usage("bad --count " + value);
        } else if (arg == "--seed") {
            if (!ParseNumber(value, o.seed)) return kTool.Usage("bad --seed " + value);
        } else if (arg == "--key-base") {
            if (!ParseNumber(value, o.keyBase)) return kTool.Usage("bad --key-base " + value);
        } else {
            return kTool.Usage("unknown option " + arg);
        }
        return 0;
    });
    if (code != 0) return code;
    // The group becomes a folder name and a part of every listed path, so it is checked before any
    // path is built from it.
    if (!lm::tools::IsGroupName(o.group)) return kTool.Usage("bad --group " + o.group);

    std::string wordsText, blockText, error;
    if (!lm::tools::ReadText(o.words, wordsText)) return kTool.Usage("cannot read " + o.words);
    if (!lm::tools::ReadText(o.blocklist, blockText)) return kTool.Usage("cannot read " + o.blocklist);
    auto words = levelgen::ParseWords(wordsText, &error);
    if (!words) return kTool.Fail(o.words + ": " + error);
    auto blocked = levelgen::ParseBlocklist(blockText, &error);
    if (!blocked) return kTool.Fail(o.blocklist + ": " + error);
    auto generator = levelgen::LevelGenerator::Create(std::move(*words), std::move(*blocked), o.seed, &error);
    if (!generator) return kTool.Fail(error);

    const fs::path streaming = fs::path(o.assets) / "StreamingAssets";
    const fs::path folder = streaming / "levels" / o.group;
    std::vector<std::string> shipped;
    for (int n = 0; n < o.count; ++n) {
        // The same generator serves the whole loop, so n may not skip or repeat: each level
        // depends on those made before it.
        auto model = generator->Make(n, o.keyBase + n, &error);
        if (!model) return kTool.Fail(error);
        if (auto result = lm::LevelCheck::Check(*model); !result)
            return kTool.Fail("level " + std::to_string(n) + " fails the level check: " + result.reason);
        const std::string name = "l_" + std::to_string(n) + ".dat";
        if (!Write(folder / name, model->ToJsonText() + "\n")) return 1;
        // Listed relative to StreamingAssets with forward slashes, for example levels/s/l_0.dat.
        shipped.push_back("levels/" + o.group + "/" + name);
    }
    // Levels of an earlier, longer run would still be listed by the folder scan.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, m, std::regex("l_([0-9]+)\\.dat"))) continue;
        const std::string digits = m[1];
        long long number = 0;
        // from_chars reports a number beyond long long through its error code, where stoll would
        // throw and end the run.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size()) {
            std::cerr << "levelgen: warning: " << (folder / name).string()
                      << " is left alone: its number is too large for a level\n";
            continue;
        }
        // With a count of 60, l_59.dat stays and l_60.dat goes.
        if (number >= o.count) fs::remove(entry.path(), ec);
    }

    lm::EmbeddedPath embedded;
    embedded.SetPaths(shipped);
    if (!Write(fs::path(o.assets) / "Resources" / (std::string(lm::EmbeddedPath::kResourceName) + ".json"),
                   embedded.ToJson().dump(2) + "\n"))
        return 1;

    engine::Json dictionary = engine::Json::object();
    // Scans the disk instead of reusing the shipped list, so files from other sources and other
    // groups are included too. It has to follow both the writes and the removal above.
    for (const auto& entry : fs::recursive_directory_iterator(streaming, ec)) {
        if (!entry.is_regular_file()) continue;
        // generic_string gives forward slashes on every platform, so the keys don't depend on
        // where the tool runs.
        dictionary[fs::relative(entry.path(), streaming).generic_string()] = 0;
    }
    const engine::Json streamingConfig = {{"_embeddedPathDictionary", dictionary}};
    if (!Write(fs::path(o.assets) / "Resources" / "StreamingConfig.json", streamingConfig.dump(2) + "\n")) return 1;

    std::cout << "levelgen: wrote " << o.count << " levels to " << folder.string() << "\n";
    return 0;
}
