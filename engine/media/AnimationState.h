#pragma once
// The timing of skeletal animations: numbered tracks, each playing one entry
// at a time with a queue behind it, as skeletal-animation runtimes do.
//   SetAnimation replaces what a track plays and empties its queue.
//   AddAnimation queues an entry. A delay above 0 starts it when the entry
//   before it has run that many seconds; a delay of 0 or less is added to the
//   previous entry's duration (for a looping one: to the end of its current
//   loop). On an empty track the entry starts at once, its delay holding
//   back its track time.
//   SetEmptyAnimation plays "no animation" on a track; once its mix time has
//   run out and nothing is queued, the track is empty.
// A non-looping entry stays on its last frame until something replaces it.
// Time advances by Update(delta x state time scale x entry time scale).

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::media {

class TrackEntry {
public:
    TrackEntry(int track, std::string animation, float duration, bool loop)
        : _track(track), _animation(std::move(animation)), _duration(duration), _loop(loop) {}

    int TrackIndex() const { return _track; }
    const std::string& AnimationName() const { return _animation; }  // empty for the empty animation
    bool IsEmptyAnimation() const { return _animation.empty(); }
    float AnimationDuration() const { return _duration; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float TrackTime() const { return _trackTime; }
    void SetTrackTime(float t) { _trackTime = t; }
    float Delay() const { return _delay; }
    float MixDuration() const { return _mixDuration; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s; }
    // Seconds into the animation: wrapped when looping, held at the end otherwise.
    float AnimationTime() const;
    // The animation has played through once.
    bool IsComplete() const { return _trackTime >= _duration; }

private:
    friend class AnimationState;
    int _track;
    std::string _animation;
    float _duration;
    bool _loop;
    float _trackTime = 0.0f;
    float _delay = 0.0f;
    float _mixDuration = 0.0f;
    float _timeScale = 1.0f;
};

class AnimationState {
public:
    // How long an animation lasts; nullopt for a name the skeleton lacks.
    using DurationOf = std::function<std::optional<float>(const std::string& name)>;
    explicit AnimationState(DurationOf durationOf);

    // nullptr (nothing changes) for an unknown animation or a negative track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);
    void ClearTrack(int track);
    void ClearTracks();

    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    std::vector<std::shared_ptr<TrackEntry>> Queued(int track) const;
    // One more than the highest track that ever held an entry.
    int TrackCount() const { return static_cast<int>(_tracks.size()); }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    void Update(float delta);

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    Track* TrackAt(int index);
    std::shared_ptr<TrackEntry> Queue(int track, std::shared_ptr<TrackEntry> entry, float delay);

    DurationOf _durationOf;
    std::vector<Track> _tracks;
    float _timeScale = 1.0f;
};

}  // namespace engine::media
