/*
 * Assembles the pet on one object and runs its two timelines, the skeleton script and the delayed
 * clip. Build hands the skeleton to the graphic, the graphic to the animator and the animator to
 * the scripts, so each part must exist before the next. PlayAnimation goes through Dispose, so a
 * delayed sound has to be requested after the script it belongs to.
 */
#include "game/pet/PetView.h"

#include <memory>
#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/io/Resources.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/animation/SpineAnimatorContainer.h"
#include "ui/animation/SpineAnimatorTracksInfo.h"
#include "ui/audio/AudioManager.h"

namespace Client {

PetView* PetView::Build(engine::Object& object) {
    auto* rect = object.GetOrAddComponent<engine::RectTransform>();
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta(kSize);
    std::shared_ptr<engine::media::ShapeSkeleton> skeleton = engine::media::ShapeSkeleton::Load(kSkeletonName);
    auto* graphic = object.AddComponent<engine::media::SkeletonGraphic>(skeleton);
    graphic->SetRaycastTarget(false);
    auto* animator = object.AddComponent<lm::SpineAnimator>(graphic);
    animator->SetHasAnimationsSkins({"default"});
    auto* container = object.AddComponent<lm::SpineAnimatorContainer>();
    // Without readable scripts or their "_scripts" entry the container stays empty, and the pet is
    // still built.
    if (auto scripts = engine::Resources::LoadJson(kScriptsName); scripts && scripts->is_object()) {
        auto list = scripts->find("_scripts");
        if (list != scripts->end())
            container->SetSpineAnimatorTracksInfos(lm::SpineAnimatorTracksInfo::ListFromJson(*list, animator, kScriptsName));
    }
    auto* view = object.AddComponent<PetView>();
    view->_animatorContainer = container;
    view->_animator = animator;
    return view;
}

void PetView::PlayAnimation(PetAnimations type) {
    Dispose();
    if (_animatorContainer) _animatorContainer->PlayTrack(static_cast<int>(type));
}

void PetView::PlaySoundForAnimation(float pauseTime, lm::AudioKeys::SoundClip track) {
    // The old sequence is killed before its handle is overwritten, or StopSound could no longer
    // reach it.
    _soundSequence.Kill(false);
    _soundSequence = engine::Tweens::NewSequence();
    _soundSequence.SetTarget(this);
    _soundSequence.AppendInterval(pauseTime).AppendCallback(
        [track] { lm::AudioManager<lm::AudioKeys::SoundClip>::Play(track, 1.0f, 1.0f, false); });
}

void PetView::StopSound() { _soundSequence.Kill(false); }

void PetView::Dispose() {
    if (_animatorContainer) _animatorContainer->DefaultResetContainerAnimation();
    StopSound();
}

bool PetView::IsSoundPending() const { return _soundSequence.IsActive(); }

// The callback holds just the clip, not the view, so the sequence has to be stopped here.
void PetView::OnDestroy() { StopSound(); }

}  // namespace Client
