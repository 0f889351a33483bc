/*
 * Keeps time for numbered animation tracks, each with a current entry and a queue of followers.
 * The Set calls replace the current entry and drop the queue, while the Add calls go through
 * Queue, which turns the delay into a start time. Update then advances the current entries and
 * promotes queued ones when their time comes. Entries are shared with the caller, so changing an
 * entry's time, loop or time scale affects the next Update.
 */
#include "engine/media/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::media {

// With a duration of 2 and a track time of 5, a looping entry is at 1 and any other is held at 2.
// A duration of 0 returns early, which also keeps fmod from dividing by zero.
float TrackEntry::AnimationTime() const {
    if (_duration <= 0.0f) return 0.0f;
    if (_loop) return std::fmod(std::max(0.0f, _trackTime), _duration);
    return std::clamp(_trackTime, 0.0f, _duration);
}

AnimationState::AnimationState(DurationOf durationOf) : _durationOf(std::move(durationOf)) {}

AnimationState::Track* AnimationState::TrackAt(int index) {
    // The upper bound keeps a stray index from growing the vector without limit. The returned
    // pointer holds only until a higher index resizes the vector.
    if (index < 0 || index > 1000) return nullptr;
    if (index >= static_cast<int>(_tracks.size())) _tracks.resize(static_cast<std::size_t>(index) + 1);
    return &_tracks[static_cast<std::size_t>(index)];
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    // The name is looked up before TrackAt, so an unknown animation neither creates a track nor
    // disturbs a playing one.
    auto duration = _durationOf ? _durationOf(name) : std::nullopt;
    if (!duration) {
        Log::Error("[Skeleton] no animation named '{}'", name);
        return nullptr;
    }
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    t->queue.clear();
    t->current = std::make_shared<TrackEntry>(track, name, *duration, loop);
    return t->current;
}

std::shared_ptr<TrackEntry> AnimationState::Queue(int track, std::shared_ptr<TrackEntry> entry, float delay) {
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    if (!t->current) {
        entry->_delay = std::max(0.0f, delay);
        t->current = entry;
        return entry;
    }
    if (delay <= 0.0f) {
        const TrackEntry& last = t->queue.empty() ? *t->current : *t->queue.back();
        const float d = last._duration;
        // The new start is counted from the start of the previous entry. For a looping entry of 2
        // seconds at track time 5 the current loop ends at 2 * (1 + 2) = 6, so a delay of -0.5
        // gives 5.5. A non-looping one already at 3 gives 3, not 2, so the follower does not start
        // in the past.
        if (d > 0.0f)
            delay += last._loop ? d * (1.0f + std::floor(last._trackTime / d)) : std::max(d, last._trackTime);
        else
            delay = last._trackTime;
    }
    // On a queued entry _delay is the track time of the entry before it at which it takes over; on
    // a current entry it is the wait left before its own time runs.
    entry->_delay = delay;
    t->queue.push_back(entry);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    auto duration = _durationOf ? _durationOf(name) : std::nullopt;
    if (!duration) {
        Log::Error("[Skeleton] no animation named '{}'", name);
        return nullptr;
    }
    return Queue(track, std::make_shared<TrackEntry>(track, name, *duration, loop), delay);
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    t->queue.clear();
    t->current = std::make_shared<TrackEntry>(track, std::string(), 0.0f, false);
    t->current->_mixDuration = std::max(0.0f, mixDuration);
    return t->current;
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    auto entry = std::make_shared<TrackEntry>(track, std::string(), 0.0f, false);
    entry->_mixDuration = std::max(0.0f, mixDuration);
    return Queue(track, entry, delay);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return;
    // The slot is emptied, not erased, so higher tracks keep their numbers.
    _tracks[static_cast<std::size_t>(track)] = Track{};
}

void AnimationState::ClearTracks() {
    for (auto& t : _tracks) t = Track{};
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return nullptr;
    return _tracks[static_cast<std::size_t>(track)].current;
}

std::vector<std::shared_ptr<TrackEntry>> AnimationState::Queued(int track) const {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return {};
    const auto& q = _tracks[static_cast<std::size_t>(track)].queue;
    return {q.begin(), q.end()};
}

void AnimationState::Update(float delta) {
    const float scaled = delta * _timeScale;
    for (auto& t : _tracks) {
        if (!t.current) continue;
        float step = scaled * t.current->_timeScale;
        if (t.current->_delay > 0.0f) {
            t.current->_delay -= step;
            if (t.current->_delay > 0.0f) continue;
            // The part of the step beyond the delay is played: a delay of 0.3 and a step of 0.5
            // leave a track time of 0.2.
            step = -t.current->_delay;
            t.current->_delay = 0.0f;
        }
        t.current->_trackTime += step;
        // One long step may pass several short entries. Each hands on its excess: a current time
        // of 2.3 against a start of 2.0 begins the next entry at 0.3.
        while (!t.queue.empty() && t.current->_trackTime >= t.queue.front()->_delay) {
            auto next = t.queue.front();
            t.queue.pop_front();
            next->_trackTime = t.current->_trackTime - next->_delay;
            // Left set, the start time would be taken as a wait on the next Update.
            next->_delay = 0.0f;
            t.current = next;
        }
        if (t.queue.empty() && t.current->IsEmptyAnimation() && t.current->_trackTime >= t.current->_mixDuration)
            t.current.reset();
    }
}

}  // namespace engine::media
