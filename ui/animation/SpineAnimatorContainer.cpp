/*
 * Turns script data into calls on the animators: the first animation of a track is set at once and
 * the later ones are queued with a delay. The queueing is left to the skeleton's tracks; the main
 * sequence carries only the start offsets. The list of held animators mirrors those offsets, and
 * restart and destruction both use it to let frozen animators move again.
 */
#include "ui/animation/SpineAnimatorContainer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace lm {

void SpineAnimatorContainer::RestartSequence() {
    // The old sequence is killed before the held animators are released, since its callbacks would
    // otherwise still fire and edit the list that the new start fills.
    if (_hasSequence) _mainSequence.Kill();
    for (auto& held : _heldByOffset)
        if (SpineAnimator* a = held.Get()) a->SetTimeScale(1.0f);
    _heldByOffset.clear();
    _mainSequence = engine::Tweens::NewSequence();
    _mainSequence.SetTarget(this);
    _hasSequence = true;
}

void SpineAnimatorContainer::DefaultStartContainerAnimation() {
    RestartSequence();
    for (const auto& script : _spineAnimatorTracksInfos)
        StartAnimationOfAnimator(script.SpineAnimator.Get(), script.ListTracks);
}

void SpineAnimatorContainer::PlayTrack(int numberTrack) {
    if (numberTrack < 0 || numberTrack >= static_cast<int>(_spineAnimatorTracksInfos.size())) return;
    RestartSequence();
    const auto& script = _spineAnimatorTracksInfos[static_cast<std::size_t>(numberTrack)];
    StartAnimationOfAnimator(script.SpineAnimator.Get(), script.ListTracks);
}

void SpineAnimatorContainer::StartOneAnimatorAnimation(SpineAnimator* usedSpineAnimator) {
    // The restart comes before the search, so running offsets end even when no script matches.
    RestartSequence();
    for (const auto& script : _spineAnimatorTracksInfos) {
        if (usedSpineAnimator && script.SpineAnimator.Get() == usedSpineAnimator) {
            StartAnimationOfAnimator(usedSpineAnimator, script.ListTracks);
            return;
        }
    }
}

void SpineAnimatorContainer::StartAnimationOfAnimator(SpineAnimator* spineAnimator,
                                                      const std::vector<SpineAnimatorTrackInfo>& spineTracks) {
    if (!spineAnimator) {
        engine::Log::Error("[SpineAnimatorContainer] a script has no animator");
        return;
    }
    // An existing sequence is kept, so scripts started in one go add their offsets to the same
    // one.
    if (!_hasSequence) RestartSequence();
    engine::Weak<SpineAnimator> animator(spineAnimator);
    for (const auto& track : spineTracks) {
        const SpineAnimatorAnimationInfo* previous = nullptr;
        for (const auto& info : track.ListAnimations) {
            if (!previous) {
                if (info.SequenceStartOffset != 0.0f) {
                    // Time scale belongs to the whole animator, so its other tracks stand still as
                    // well.
                    spineAnimator->SetTimeScale(0.0f);
                    if (std::find(_heldByOffset.begin(), _heldByOffset.end(), animator) == _heldByOffset.end())
                        _heldByOffset.push_back(animator);
                    engine::Sequence offset = engine::Tweens::NewSequence();
                    // The callback holds the animator weakly, as it may be destroyed during the
                    // offset. It also captures this, which is why OnDestroy must kill the
                    // sequence.
                    offset.AppendInterval(info.SequenceStartOffset).AppendCallback([this, animator] {
                        if (SpineAnimator* a = animator.Get()) a->SetTimeScale(1.0f);
                        std::erase(_heldByOffset, animator);
                    });
                    // Joined rather than appended, so the offsets of several animators run side by
                    // side.
                    _mainSequence.Join(offset);
                }
                spineAnimator->SetAnimation(track.TrackIndex, info.SpineAnimation, info.SpineAnimationLoop);
            } else {
                // If the previous animation lasts 1.5 seconds, a start delay of 0 queues this one
                // at 1.5, while 0.4 queues it at 0.4. A previous name the skeleton lacks counts as
                // 0 seconds.
                const float delay = info.SpineAnimationStartDelay != 0.0f
                                        ? info.SpineAnimationStartDelay
                                        : spineAnimator->AnimationDuration(previous->SpineAnimation).value_or(0.0f);
                spineAnimator->AddAnimation(track.TrackIndex, info.SpineAnimation, info.SpineAnimationLoop, delay);
            }
            // Points into the track's own list, which must not change during the loop.
            previous = &info;
        }
    }
}

void SpineAnimatorContainer::DefaultStopContainerAnimation() {
    // An animator shared by several scripts is visited more than once; the repeat finds no playing
    // track and does nothing.
    for (const auto& script : _spineAnimatorTracksInfos)
        if (SpineAnimator* a = script.SpineAnimator.Get()) a->EndAnimations();
}

void SpineAnimatorContainer::DefaultDisposeContainerAnimation() {
    for (const auto& script : _spineAnimatorTracksInfos)
        if (SpineAnimator* a = script.SpineAnimator.Get()) a->DisposeAnimator();
}

std::vector<SpineAnimator*> SpineAnimatorContainer::DistinctAnimators() const {
    std::vector<SpineAnimator*> out;
    for (const auto& script : _spineAnimatorTracksInfos) {
        SpineAnimator* a = script.SpineAnimator.Get();
        if (a && std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    }
    return out;
}

void SpineAnimatorContainer::DefaultResetContainerAnimation() {
    for (SpineAnimator* a : DistinctAnimators()) {
        a->EndAnimations();
        a->DisposeAnimator();
    }
}

void SpineAnimatorContainer::OnDestroy() {
    if (_hasSequence) _mainSequence.Kill();
    _hasSequence = false;
    // Animators that outlive the container are not left standing still.
    for (auto& held : _heldByOffset)
        if (SpineAnimator* a = held.Get()) a->SetTimeScale(1.0f);
    _heldByOffset.clear();
}

}  // namespace lm
