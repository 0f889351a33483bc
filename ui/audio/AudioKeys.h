#pragma once
// The game's sound clips. Each member indexes the sound list of the audio
// pack (AudioPack::OtherSounds), in member order.

#include "engine/core/NamedEnum.h"
#include "engine/core/Object.h"

namespace lm {

// Carries the enumeration only.
class AudioKeys : public engine::Component {
public:
    enum class SoundClip {
        Tap = 0,
        Fanfare = 1,
        SelectLetter = 2,
        SelectWordRight = 3,
        SelectWordWrong = 4,
        WinScreenHappyBark = 5,
        CoinsAdd = 6,
        Sad = 7,
    };
};

}  // namespace lm

LM_ENUM_NAMES(lm::AudioKeys::SoundClip, Tap, Fanfare, SelectLetter, SelectWordRight, SelectWordWrong,
              WinScreenHappyBark, CoinsAdd, Sad)
