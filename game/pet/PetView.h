#pragma once
// The puppy on every screen that shows it: plays one of its animation
// scripts (PetAnimations) and a pet sound after a delay.
//
// Build puts the whole pet on an object that has a RectTransform: the drawn
// skeleton "Skeletons/Puppy" (pivot at the bottom centre, 620 x 540 at scale
// 1, taking no taps), its animator with the "default" skin, the container of
// the ten scripts of "Skeletons/PuppyScripts", and the view.
//
// A new script always resets the container and cancels a pending sound, so
// a script started later silences an earlier delayed sound.

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/pet/PetAnimations.h"
#include "ui/audio/AudioKeys.h"

namespace lm {
class SpineAnimator;
class SpineAnimatorContainer;
}  // namespace lm

namespace Client {

class PetView : public engine::Component {
public:
    static constexpr const char* kSkeletonName = "Skeletons/Puppy";
    static constexpr const char* kScriptsName = "Skeletons/PuppyScripts";
    static constexpr engine::Vec2 kSize{620.0f, 540.0f};

    // The pet on the object (which keeps its name and placement).
    static PetView* Build(engine::Object& object);

    // Dispose, then the script of that number.
    void PlayAnimation(PetAnimations type);
    // The clip after pauseTime seconds (volume 1, pitch 1, no repeats); a
    // pending sound is cancelled first.
    void PlaySoundForAnimation(float pauseTime, lm::AudioKeys::SoundClip track);
    void StopSound();
    // Every animator back to the setup pose; the pending sound cancelled.
    void Dispose();

    bool IsSoundPending() const;
    lm::SpineAnimatorContainer* AnimatorContainer() const { return _animatorContainer; }
    lm::SpineAnimator* Animator() const { return _animator; }

    void OnDestroy() override;

private:
    lm::SpineAnimatorContainer* _animatorContainer = nullptr;
    lm::SpineAnimator* _animator = nullptr;
    engine::Sequence _soundSequence;
};

}  // namespace Client
