/*
 * Builds the pet scene inside a window's template and later swaps that window for the game screen.
 * BuildPetScene returns the pointers the window keeps for fading and animation, with BuildBalls
 * filling the balls object from a skeleton and a JSON script list.
 */
#include "game/windows/LevelEndParts.h"

#include <memory>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/io/Resources.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "game/pet/PetView.h"
#include "game/screen/UIGameScreen.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/animation/SpineAnimatorContainer.h"
#include "ui/animation/SpineAnimatorTracksInfo.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace Client {

lm::SpineAnimatorContainer* LevelEndParts::BuildBalls(engine::Object& object) {
    object.GetOrAddComponent<engine::RectTransform>();
    std::shared_ptr<engine::media::ShapeSkeleton> skeleton = engine::media::ShapeSkeleton::Load(kBallsSkeleton);
    auto* graphic = object.AddComponent<engine::media::SkeletonGraphic>(skeleton);
    graphic->SetRaycastTarget(false);
    auto* animator = object.AddComponent<lm::SpineAnimator>(graphic);
    animator->SetHasAnimationsSkins({"default"});
    auto* container = object.AddComponent<lm::SpineAnimatorContainer>();
    // Without the file or its "_scripts" entry the container gets no tracks, but it is still
    // returned.
    if (auto scripts = engine::Resources::LoadJson(kBallsScripts); scripts && scripts->is_object())
        if (auto list = scripts->find("_scripts"); list != scripts->end())
            container->SetSpineAnimatorTracksInfos(lm::SpineAnimatorTracksInfo::ListFromJson(*list, animator, kBallsScripts));
    return container;
}

LevelEndParts::PetScene LevelEndParts::BuildPetScene(lm::UiTemplate& t) {
    PetScene scene;
    // PetGroup stays open until the last End(), so Balls and Pet become its children and fade with
    // it. Last() must be read right after each inner End(), before another group is added.
    t.Group("PetGroup").With<engine::CanvasGroup>(&scene.group).Group("Balls").End();
    scene.balls = BuildBalls(t.Last());
    t.Group("Pet").End();
    scene.pet = PetView::Build(t.Last());
    t.End();
    return scene;
}

void LevelEndParts::OpenGameScreen(lm::IWindowsManager& windows, lm::BaseWindowAnimatedMultiple& endWindow,
                                   const lm::ProgressManager::LevelModel& level, bool showSpecialPetPrompt) {
    auto* screen = windows.GetWindow<UIGameScreen>();
    // Sides and level are set before ShowWindow, so the slide starts with both in place.
    screen->PreInitializeAnimation(lm::AnimationWindowType::pos, lm::Side::Right, lm::Side::Left);
    screen->Initialize(level, 1, false, false, false, showSpecialPetPrompt);
    windows.ShowWindow(screen);
    // The same sides as the screen's, so the end window leaves to the left as the screen enters
    // from the right.
    endWindow.PreInitializeAnimation(lm::AnimationWindowType::pos, lm::Side::Right, lm::Side::Left);
    windows.Close(&endWindow);
}

}  // namespace Client
