/*
 * Turns a JSON asset into two lists of loaded clips. Load fetches the asset and FromJson checks
 * its shape, reading both lists through ReadClips. A wrong shape gives no pack at all, while a
 * clip that fails to load costs only its own entry.
 */
#include "ui/audio/AudioPack.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace lm {
namespace {

// nullopt when the member is there but not a list of names.
std::optional<AudioPack::Clips> ReadClips(const engine::Json& j, const char* key, const std::string& where) {
    AudioPack::Clips clips;
    auto it = j.find(key);
    // A missing or null key counts as an empty list, so a pack may leave out its music and still
    // load.
    if (it == j.end() || it->is_null()) return clips;
    if (!it->is_array()) return std::nullopt;
    for (const auto& name : *it) {
        // One entry that is not a string rejects the whole list, even if earlier clips have
        // loaded.
        if (!name.is_string()) return std::nullopt;
        auto clip = engine::audio::AudioClip::LoadSound(name.get<std::string>());
        if (!clip) engine::Log::Error("[AudioPack] {}: no clip \"{}\"", where, name.get<std::string>());
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace

std::shared_ptr<AudioPack> AudioPack::Load(const std::string& resourceName) {
    auto j = engine::Resources::LoadJson(resourceName);
    if (!j) {
        engine::Log::Error("[AudioPack] no asset \"{}\"", resourceName);
        return nullptr;
    }
    return FromJson(*j, resourceName);
}

std::shared_ptr<AudioPack> AudioPack::FromJson(const engine::Json& j, const std::string& nameForLogs) {
    if (!j.is_object()) {
        engine::Log::Error("[AudioPack] \"{}\" is not an audio pack", nameForLogs);
        return nullptr;
    }
    auto music = ReadClips(j, "_music", nameForLogs);
    auto sounds = ReadClips(j, "_otherSounds", nameForLogs);
    // This tests for nullopt, not for emptiness: two empty lists still make a valid pack.
    if (!music || !sounds) {
        engine::Log::Error("[AudioPack] \"{}\": _music and _otherSounds must be lists of clip names", nameForLogs);
        return nullptr;
    }
    return std::make_shared<AudioPack>(std::move(*music), std::move(*sounds));
}

}  // namespace lm
