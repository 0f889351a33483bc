#pragma once
// What the two level-end windows share: the bouncing balls beside the pet,
// and the way into the next level (the game screen slides in from the
// right while the end window slides out to the left).

#include "engine/core/Object.h"
#include "game/level/LevelModel.h"

namespace engine {
class CanvasGroup;
}
namespace lm {
class BaseWindowAnimatedMultiple;
class IWindowsManager;
class SpineAnimatorContainer;
class UiTemplate;
}  // namespace lm

namespace Client {

class PetView;

class LevelEndParts {
public:
    LevelEndParts() = delete;

    static constexpr const char* kBallsSkeleton = "Skeletons/Balls";
    static constexpr const char* kBallsScripts = "Skeletons/BallsScripts";

    // The balls' skeleton, animator and scripts on the object.
    static lm::SpineAnimatorContainer* BuildBalls(engine::Object& object);

    // "PetGroup" (a fading group) with "Balls" and "Pet" in it, under the
    // template's current container.
    struct PetScene {
        engine::CanvasGroup* group = nullptr;
        lm::SpineAnimatorContainer* balls = nullptr;
        PetView* pet = nullptr;
    };
    static PetScene BuildPetScene(lm::UiTemplate& t);

    // The game screen with the level (the level counts as level 1 of its
    // screen); the end window slides out and closes.
    static void OpenGameScreen(lm::IWindowsManager& windows, lm::BaseWindowAnimatedMultiple& endWindow,
                               const lm::ProgressManager::LevelModel& level, bool showSpecialPetPrompt);
};

}  // namespace Client
