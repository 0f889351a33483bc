// levelpack: lays a folder of level files out as a level host serves them.
//
//   levelpack --levels DIR --out DIR (--pass PHRASE | --pass-file FILE)
//             [--group G] [--hosts URL[,URL...]]...
//
// Reads DIR/l_0.dat, l_1.dat, ... (level JSON, numbered from 0 without gaps),
// checks every level and writes
//   OUT/db/servers                               JSON list of the --hosts base URLs
//                                                (empty: the game keeps its hosts)
//   OUT/db/themegroup/<G>/<expected>/<N>         level N, passphrase-AES text
// where <expected> counts the levels before N that are not looped. The text is
// what `openssl enc -aes-256-cbc -md md5 -a` writes for the level file. The
// folder OUT/db/themegroup/<G> is replaced as a whole. Any static web server
// serving OUT is then a level host.

#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/CryptoJsStaticHelper.h"
#include "engine/json/Json.h"
#include "game/level/LevelCheck.h"
#include "tools/common/ToolArgs.h"

namespace fs = std::filesystem;

namespace {
const lm::tools::ToolArgs kTool("levelpack", "levelpack --levels DIR --out DIR (--pass PHRASE | --pass-file FILE)\n"
                                              "                 [--group G] [--hosts URL[,URL...]]...");
}  // namespace

int main(int argc, char** argv) {
    std::string levelsDir, outDir, pass, passFile, group = "s";
    bool havePass = false;
    std::vector<std::string> hosts;
    const int code = kTool.ForEachOption(argc, argv, [&](const std::string& arg, const std::string& value) {
        if (arg == "--levels")
            levelsDir = value;
        else if (arg == "--out")
            outDir = value;
        else if (arg == "--group")
            group = value;
        else if (arg == "--pass") {
            pass = value;
            havePass = true;
        } else if (arg == "--pass-file")
            passFile = value;
        else if (arg == "--hosts") {
            std::stringstream ss(value);
            for (std::string host; std::getline(ss, host, ',');)
                if (!host.empty()) hosts.push_back(host);
        } else {
            return kTool.Usage("unknown option " + arg);
        }
        return 0;
    });
    if (code != 0) return code;
    if (levelsDir.empty() || outDir.empty()) return kTool.Usage("--levels and --out are required");
    if (havePass == !passFile.empty())
        return kTool.Usage("give the pass phrase with exactly one of --pass or --pass-file");
    if (!passFile.empty()) {
        if (!lm::tools::ReadText(passFile, pass)) return kTool.Fail("cannot read the pass-phrase file");
        // The first line, as `openssl enc -pass file:` reads it.
        pass = pass.substr(0, pass.find_first_of("\r\n"));
    }
    if (pass.empty()) return kTool.Usage("the pass phrase is empty");
    if (!lm::tools::IsGroupName(group)) return kTool.Usage("bad --group " + group);
    for (const auto& host : hosts) {
        if (host.rfind("https://", 0) != 0 && host.rfind("http://", 0) != 0)
            return kTool.Usage("a host is not an http or https URL: " + host);
    }

    // The level files, by number.
    std::map<long long, fs::path> files;
    std::error_code ec;
    const std::regex name("l_([0-9]{1,9})\\.dat");
    for (const auto& entry : fs::directory_iterator(levelsDir, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(file, m, name)) files[std::stoll(m[1])] = entry.path();
    }
    if (ec) return kTool.Fail("cannot read the folder " + levelsDir);
    if (files.empty()) return kTool.Fail("no level files l_<N>.dat in " + levelsDir);
    long long next = 0;
    for (const auto& [n, path] : files) {
        if (n != next) return kTool.Fail("level " + std::to_string(next) + " is missing (levels are numbered from 0)");
        ++next;
    }

    struct Packed {
        long long n;
        int expected;
        std::string text;
    };
    std::vector<Packed> packed;
    int expected = 0;
    for (const auto& [n, path] : files) {
        std::string text;
        if (!lm::tools::ReadText(path, text)) return kTool.Fail("cannot read " + path.string());
        auto model = lm::LevelCheck::FromText(text, path.string());
        if (!model) return kTool.Fail(path.string() + " is not a playable level");
        packed.push_back({n, expected, std::move(text)});
        if (!model->IsLooped) ++expected;
    }

    const fs::path db = fs::path(outDir) / "db";
    const fs::path groupDir = db / "themegroup" / group;
    fs::remove_all(groupDir, ec);
    if (ec) return kTool.Fail("cannot clear " + groupDir.string());
    if (!lm::tools::WriteText(db / "servers", engine::Json(hosts).dump() + "\n"))
        return kTool.Fail("cannot write db/servers");
    for (const auto& p : packed) {
        const std::string secret = lm::StaticHelpers::CryptoJsStaticHelper::EncryptAes(p.text, pass);
        if (secret.empty()) return kTool.Fail("encryption failed for level " + std::to_string(p.n));
        const fs::path file = groupDir / std::to_string(p.expected) / std::to_string(p.n);
        if (!lm::tools::WriteText(file, secret)) return kTool.Fail("cannot write " + file.string());
    }
    std::cout << "levelpack: packed " << packed.size() << " levels into " << groupDir.string() << "\n";
    return 0;
}
