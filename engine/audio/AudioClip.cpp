/*
 * Builds clips from WAV files, or without samples. SDL parses the file for its length, then the
 * audio device loads its own copy from the same path, so the length does not depend on the device.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"

namespace engine::audio {

std::shared_ptr<AudioClip> AudioClip::LoadSound(const std::string& name) {
    // The name becomes part of a file path, so it is checked before the join.
    if (!Resources::IsValidName(name)) {
        Log::Error("[Audio] refused clip name '{}'", name);
        return nullptr;
    }
    return LoadFile(AppFolders::AssetsPath() + "/Sounds/" + name + ".wav");
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("[Audio] no clip at '{}'", path);
        return nullptr;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
        Log::Error("[Audio] '{}' is not a readable WAV file: {}", path, SDL_GetError());
        return nullptr;
    }
    // The samples are not needed here; the format and the byte count are enough for the length.
    SDL_FreeWAV(buffer);
    const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0) {
        Log::Error("[Audio] '{}' has no usable sample format", path);
        return nullptr;
    }
    // 16-bit stereo has 4 bytes a frame, so 176400 bytes at 44100 Hz are 44100 frames, or 1
    // second.
    const float length = static_cast<float>(bytes / static_cast<Uint32>(frameBytes)) / static_cast<float>(spec.freq);

    std::string error;
    std::shared_ptr<void> data = AudioSystem::Device().LoadClip(path, &error);
    // A clip the device cannot load is still returned with its length, so code that waits for its
    // end keeps its timing.
    if (!data && !AudioSystem::Device().IsSilent())
        Log::Warning("[Audio] the mixer cannot read '{}' ({}); it will play silently", path, error);
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), length, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds > 0.0f ? lengthSeconds : 0.0f, nullptr);
}

}  // namespace engine::audio
