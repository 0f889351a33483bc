#pragma once
// The pet's animation scripts; each value is the script's number in the
// pet's animation container (the order of "Skeletons/PuppyScripts").

#include "engine/core/NamedEnum.h"

namespace Client {

enum class PetAnimations {
    unsleep_to_happy = 0,
    unsleep_to_happy_ball = 1,
    happy = 2,
    happy_ball = 3,
    unsleep_to_sad = 4,
    sad = 5,
    eating = 6,
    simple_to_sad = 7,
    bad_to_happy = 8,
    happy_to_bad = 9,
};

}  // namespace Client

LM_ENUM_NAMES(Client::PetAnimations, unsleep_to_happy, unsleep_to_happy_ball, happy, happy_ball, unsleep_to_sad, sad,
              eating, simple_to_sad, bad_to_happy, happy_to_bad)
