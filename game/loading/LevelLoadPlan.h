#pragma once
// The decisions of one level load, apart from the transport that carries
// them out: which source to try next (the cached file, the shipped copy, the
// level hosts), what an answer means, whether a damaged cached file must go
// and what to cache. The caller reads or requests what a step names, passes
// the text it got (nullopt for a missing file, a failed read or no answer)
// to Continue, and repeats until Deliver or Fail.
//
//   cache ──(missing)──────────────► shipped ──(not listed, skipped or bad)──► hosts ──► Fail
//     └──(unreadable or fails the check: remove it)──┘                            │
//   a host answer is decrypted with the pass phrase and checked; a good one is    │
//   delivered and cached as JSON ◄────────────────────────────────────────────────┘

#include <optional>
#include <string>

#include "game/level/LevelModel.h"

namespace Client {

struct LevelLoadInputs {
    int number = 0;
    int expected = 0;
    // The cached file and whether it exists.
    std::string cachedFile;
    bool cachedExists = false;
    // The shipped copy and whether the shipped-file list holds it.
    std::string shippedFile;
    bool shippedListed = false;
    bool skipEmbedded = false;
    // Whether the level hosts may be asked (online, and the caller wants them).
    bool useHosts = false;
    // The request path under the hosts' API prefix: "themegroup/<g>/<expected>/<N>".
    std::string serverPath;
    std::string passPhrase;
};

enum class LevelLoadAction {
    ReadCache,     // read `target` (the cached file) as text
    ReadShipped,   // read `target` (the shipped copy) as text through the streaming assets
    RequestHosts,  // request `target` through the all-hosts queue as text
    Deliver,       // hand `level` on; with `cache`, first order the save of `cacheText` to `target`
    Fail,          // no level
};

struct LevelLoadStep {
    LevelLoadAction action = LevelLoadAction::Fail;
    std::string target;
    // The cached file exists but was unreadable or failed the level check:
    // remove it before this step.
    bool removeCachedFile = false;
    std::optional<lm::ProgressManager::LevelModel> level;
    bool cache = false;
    std::string cacheText;
};

class LevelLoadPlan {
public:
    explicit LevelLoadPlan(LevelLoadInputs inputs) : _in(std::move(inputs)) {}

    LevelLoadStep Start();
    // The text the current step's read or request gave. After Deliver or
    // Fail it answers Fail.
    LevelLoadStep Continue(const std::optional<std::string>& text);

    const LevelLoadInputs& Inputs() const { return _in; }
    LevelLoadAction Current() const { return _current; }

    // A host answer as a level: decrypted with the pass phrase, parsed and
    // checked; nullopt (with a log line) when any of that fails.
    static std::optional<lm::ProgressManager::LevelModel> ReadHostAnswer(const std::string& answer,
                                                                         const std::string& passPhrase,
                                                                         const std::string& source);

private:
    LevelLoadStep FromShipped(bool removeCachedFile);
    LevelLoadStep FromHosts(bool removeCachedFile);
    LevelLoadStep Step(LevelLoadAction action, std::string target, bool removeCachedFile);

    LevelLoadInputs _in;
    LevelLoadAction _current = LevelLoadAction::Fail;
};

}  // namespace Client
