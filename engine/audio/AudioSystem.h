#pragma once
// The process's audio device. The first use starts it: the silent device when
// the program runs headless (SDL_AUDIODRIVER=dummy, which --headless and the
// tests set), else SDL_mixer, and the silent device again when no audio device
// opens. The game never fails for want of sound. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class AudioSource;

class AudioSystem {
public:
    static void Start();
    static IAudioDevice& Device();
    static bool IsSilent();
    // Whether a device is open now (never starts one).
    static bool HasDevice();
    // Replaces the device (tests). Sources let go of their voices and take new
    // ones when next played; clips loaded before keep the old device's samples
    // and play silently on the new one.
    static void UseDevice(std::unique_ptr<IAudioDevice> device);
    // Stops every source and closes the device.
    static void Shutdown();

    // The device reports a play that ended (posted to the main thread).
    static void VoiceEnded(int voice, std::uint64_t playId);

    // Sources register the voice they play on.
    static void Attach(int voice, AudioSource* source);
    static void Detach(int voice, AudioSource* source);
};

}  // namespace engine::audio
