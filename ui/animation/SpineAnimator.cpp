/*
 * Forwards animation, skin and bone requests to the skeleton of a weakly held graphic. The
 * skeleton is looked up anew in each operation that needs it, so a graphic that has gone away
 * turns calls into no-ops or neutral results instead of leaving a dangling pointer. Setting or
 * adding an animation initialises first, so either may come before Awake; the other calls work on
 * whatever skeleton is there.
 */
#include "ui/animation/SpineAnimator.h"

#include "engine/core/Log.h"

namespace lm {

using engine::media::ISkeletonAnimation;
using engine::media::TrackEntry;

// Gives nullptr both for a graphic that is gone and for one without a skeleton; callers must test
// the result and not keep it.
ISkeletonAnimation* SpineAnimator::Skeleton() const {
    auto* graphic = _spineObject.Get();
    return graphic ? graphic->Skeleton() : nullptr;
}

void SpineAnimator::Awake() { Initialize(); }

void SpineAnimator::Initialize() {
    // The flag is set only on success, so a call that found no skeleton can be repeated once the
    // graphic has one.
    if (_isInitialized) return;
    ISkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) {
        engine::Log::Error("[{}] Initialize: no skeleton graphic with a skeleton", TypeName());
        return;
    }
    // A step of zero seconds followed by Apply poses the skeleton without moving time on.
    skeleton->Update(0.0f);
    skeleton->Apply();
    _isInitialized = true;
    if (!_hasAnimationsSkins.empty()) SetSkin(_hasAnimationsSkins.front());
}

std::shared_ptr<TrackEntry> SpineAnimator::SetAnimation(int trackIndex, const std::string& animationName, bool loop) {
    Initialize();
    ISkeletonAnimation* skeleton = _isInitialized ? Skeleton() : nullptr;
    return skeleton ? skeleton->SetAnimation(trackIndex, animationName, loop) : nullptr;
}

std::shared_ptr<TrackEntry> SpineAnimator::AddAnimation(int trackIndex, const std::string& animationName, bool loop,
                                                        float delay) {
    Initialize();
    ISkeletonAnimation* skeleton = _isInitialized ? Skeleton() : nullptr;
    return skeleton ? skeleton->AddAnimation(trackIndex, animationName, loop, delay) : nullptr;
}

void SpineAnimator::SetSkin(const std::string& skinName) {
    ISkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) return;
    // Changing the skin alone can leave the old skin's attachments in the slots. Resetting the
    // slots brings in the new ones, and Apply then puts back what the current animations set.
    skeleton->SetSkin(skinName);
    skeleton->SetSlotsToSetupPose();
    skeleton->Apply();
}

void SpineAnimator::SetFreezeAnimationState(bool isFreeze) {
    if (auto* graphic = _spineObject.Get()) graphic->SetFreeze(isFreeze);
}

// Touches only the entry playing now; queued entries keep their own loop setting.
void SpineAnimator::SetLoopAnimationState(int trackIndex, bool isLoop) {
    if (auto entry = GetCurrent(trackIndex)) entry->SetLoop(isLoop);
}

float SpineAnimator::TimeScale() const {
    ISkeletonAnimation* skeleton = Skeleton();
    return skeleton ? skeleton->TimeScale() : 1.0f;
}

void SpineAnimator::SetTimeScale(float timeScale) {
    if (ISkeletonAnimation* skeleton = Skeleton()) skeleton->SetTimeScale(timeScale);
}

std::optional<float> SpineAnimator::AnimationDuration(const std::string& animationName) const {
    ISkeletonAnimation* skeleton = Skeleton();
    return skeleton ? skeleton->AnimationDuration(animationName) : std::nullopt;
}

std::shared_ptr<TrackEntry> SpineAnimator::GetCurrent(int trackIndex) const {
    ISkeletonAnimation* skeleton = Skeleton();
    return skeleton ? skeleton->GetCurrent(trackIndex) : nullptr;
}

int SpineAnimator::TrackCount() const {
    ISkeletonAnimation* skeleton = Skeleton();
    return skeleton ? skeleton->TrackCount() : 0;
}

void SpineAnimator::SetBoneWorldPos(const std::string& bone, engine::Vec3 pos) {
    auto* graphic = _spineObject.Get();
    ISkeletonAnimation* skeleton = graphic ? graphic->Skeleton() : nullptr;
    engine::media::Bone* target = skeleton ? skeleton->FindBone(bone) : nullptr;
    if (!target) return;
    auto* rect = graphic->rectTransform();
    const std::optional<engine::Vec2> local =
        rect ? rect->InverseTransformPoint({pos.x, pos.y}) : std::optional<engine::Vec2>(engine::Vec2{pos.x, pos.y});
    // Without a local position the bone keeps its place. Otherwise, with 100 units per skeleton
    // unit, a local x of 250 becomes 2.5.
    if (!local) return;
    target->x = local->x / engine::media::SkeletonGraphic::kUnitsPerSkeletonUnit;
    target->y = local->y / engine::media::SkeletonGraphic::kUnitsPerSkeletonUnit;
}

void SpineAnimator::EndAnimations() {
    ISkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) return;
    bool any = false;
    for (int track = 0; track < skeleton->TrackCount(); ++track) {
        // The entry is held before the empty animation replaces it on the track, so its time can
        // still be reset afterwards.
        auto entry = skeleton->GetCurrent(track);
        if (!entry) continue;
        any = true;
        skeleton->SetEmptyAnimation(track, 0.0f);
        entry->SetTrackTime(0.0f);
    }
    if (!any) return;
    skeleton->ClearTracks();
    // Clearing tracks does not move the bones back, so the pose is reset separately.
    skeleton->SetToSetupPose();
}

// Only the pose is reset: tracks and the initialised flag stay, and the animator can be used
// again.
void SpineAnimator::DisposeAnimator() {
    if (ISkeletonAnimation* skeleton = Skeleton()) skeleton->SetToSetupPose();
}

void SpineAnimator::PrepareSpineObjectInfo() {
    ISkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) {
        engine::Log::Error("[{}] PrepareSpineObjectInfo cant be, SpineObject is null", TypeName());
        return;
    }
    _hasAnimationsReferenceAssets.clear();
    for (const auto& a : skeleton->Animations()) _hasAnimationsReferenceAssets.push_back(a.name);
    _hasAnimationsSkins = skeleton->Skins();
}

void SpineAnimator::OnDestroy() {
    if (!Skeleton()) return;
    // EndAnimations leaves the pose alone when no track plays, so DisposeAnimator follows to reset
    // it in that case too.
    EndAnimations();
    DisposeAnimator();
}

}  // namespace lm
