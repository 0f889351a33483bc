/*
 * Decides, one step at a time, where a level comes from, without doing any input or output itself.
 * Start picks the first source, and Continue judges the text that the last step produced, then
 * either delivers a level or falls through from cache to shipped copy to hosts. _current ties the
 * two together: it holds the action last handed out and tells Continue how to read the text.
 */
#include "game/loading/LevelLoadPlan.h"

#include "data/CryptoJsStaticHelper.h"
#include "engine/core/Log.h"
#include "game/level/LevelCheck.h"

namespace Client {
using lm::LevelCheck;
using lm::ProgressManager::LevelModel;

// Steps are made here so that _current matches what the caller was told to do; Continue depends on
// it. Level and cache fields are filled in afterwards.
LevelLoadStep LevelLoadPlan::Step(LevelLoadAction action, std::string target, bool removeCachedFile) {
    _current = action;
    LevelLoadStep step;
    step.action = action;
    step.target = std::move(target);
    step.removeCachedFile = removeCachedFile;
    return step;
}

LevelLoadStep LevelLoadPlan::Start() {
    if (_in.cachedExists) return Step(LevelLoadAction::ReadCache, _in.cachedFile, false);
    return FromShipped(false);
}

// The removal flag is passed down the fallbacks, so it reaches the caller on whichever step comes
// next, even a Fail.
LevelLoadStep LevelLoadPlan::FromShipped(bool removeCachedFile) {
    if (_in.shippedListed && !_in.skipEmbedded) return Step(LevelLoadAction::ReadShipped, _in.shippedFile, removeCachedFile);
    return FromHosts(removeCachedFile);
}

LevelLoadStep LevelLoadPlan::FromHosts(bool removeCachedFile) {
    if (_in.useHosts) return Step(LevelLoadAction::RequestHosts, _in.serverPath, removeCachedFile);
    return Step(LevelLoadAction::Fail, std::string(), removeCachedFile);
}

LevelLoadStep LevelLoadPlan::Continue(const std::optional<std::string>& text) {
    const std::string n = std::to_string(_in.number);
    switch (_current) {
        case LevelLoadAction::ReadCache: {
            std::optional<LevelModel> level;
            // A missing text and one that fails the check both leave level empty and take the same
            // way on.
            if (text) level = LevelCheck::FromText(*text, "cached level " + n);
            if (level) {
                LevelLoadStep step = Step(LevelLoadAction::Deliver, std::string(), false);
                step.level = std::move(level);
                return step;
            }
            engine::Log::Warning("[AppData] cached level {} is damaged and is removed", n);
            return FromShipped(true);
        }
        case LevelLoadAction::ReadShipped: {
            std::optional<LevelModel> level;
            if (text) level = LevelCheck::FromText(*text, "shipped level " + n);
            if (level) {
                LevelLoadStep step = Step(LevelLoadAction::Deliver, std::string(), false);
                step.level = std::move(level);
                return step;
            }
            // No removal here: if the cached file was damaged, the step that asked for this read
            // already carried the flag.
            return FromHosts(false);
        }
        case LevelLoadAction::RequestHosts: {
            std::optional<LevelModel> level;
            if (text && !text->empty()) level = ReadHostAnswer(*text, _in.passPhrase, "level host answer " + n);
            if (!level) return Step(LevelLoadAction::Fail, std::string(), false);
            // The target is the cached file, not the host path. The cache gets plain JSON rather
            // than the encrypted answer, because the ReadCache branch checks its text without
            // decrypting.
            LevelLoadStep step = Step(LevelLoadAction::Deliver, _in.cachedFile, false);
            step.cache = true;
            // Must be made before the level is moved into the step.
            step.cacheText = level->ToJsonText();
            step.level = std::move(level);
            return step;
        }
        case LevelLoadAction::Deliver:
        case LevelLoadAction::Fail:
            break;
    }
    return Step(LevelLoadAction::Fail, std::string(), false);
}

std::optional<LevelModel> LevelLoadPlan::ReadHostAnswer(const std::string& answer, const std::string& passPhrase,
                                                        const std::string& source) {
    const std::string plain = lm::StaticHelpers::CryptoJsStaticHelper::DecryptAes(answer, passPhrase);
    // An empty result is treated as a failed decryption, so an answer that holds encrypted empty
    // text is refused too.
    if (plain.empty()) {
        engine::Log::Warning("[AppData] {}: does not decrypt", source);
        return std::nullopt;
    }
    return LevelCheck::FromText(plain, source);
}

}  // namespace Client
