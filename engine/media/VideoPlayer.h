#pragma once
// Video playback for the cross-promotion creatives: a clip is prepared (its
// size and length become known), played for its length with a countdown
// (Remaining), paused and resumed, and reports its start, its end and errors.
// Events are raised on the main thread, during a frame.
//
// The desktop has no video decoder: DesktopVideoPlayer reads the size and the
// length from the MP4 file's header and plays the clip as a timed frame source
// on real frame time; the canvas shows a placeholder for the picture.
// FakeVideoPlayer (engine/media/fake) is the scripted stand-in for tests.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Event.h"

namespace engine::media {

struct VideoInfo {
    int width = 0;
    int height = 0;
    double duration = 0.0;  // seconds
};

// The size and length of an MP4 (ISO base media) file from its header boxes;
// nullopt with *error for anything else.
std::optional<VideoInfo> ProbeMp4(const std::string& path, std::string* error);

class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;

    // A local file; a new source stops the player and forgets the old clip.
    virtual void SetUrl(const std::string& path) = 0;
    virtual const std::string& Url() const = 0;
    virtual void Prepare() = 0;
    // Prepares first when needed; resumes when paused; restarts a clip that ended.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;

    virtual bool IsPrepared() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    // 0 until prepared.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual double Length() const = 0;
    virtual double Time() const = 0;
    double Remaining() const { return std::max(0.0, Length() - Time()); }

    Event<>& OnPrepared() { return _prepared; }
    Event<>& OnStarted() { return _started; }
    Event<>& OnEnded() { return _ended; }
    Event<const std::string&>& OnError() { return _error; }

protected:
    Event<> _prepared, _started, _ended;
    Event<const std::string&> _error;
};

// The shared state machine: preparation through Probe, time through Tick.
class TimedVideoPlayer : public IVideoPlayer {
public:
    void SetUrl(const std::string& path) override;
    const std::string& Url() const override { return _url; }
    void Prepare() override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    bool IsPrepared() const override { return _info.has_value(); }
    bool IsPlaying() const override { return _playing; }
    bool IsPaused() const override { return _paused; }
    int Width() const override { return _info ? _info->width : 0; }
    int Height() const override { return _info ? _info->height : 0; }
    double Length() const override { return _info ? _info->duration : 0.0; }
    double Time() const override { return _time; }

    // One frame: finishes a pending preparation, then advances a playing clip.
    void Tick(double seconds);
    // Whether the next Tick has something to do.
    bool Ticking() const { return _preparing || _playing; }

protected:
    virtual std::optional<VideoInfo> Probe(const std::string& path, std::string* error) = 0;

private:
    void Start();
    std::string _url;
    std::optional<VideoInfo> _info;
    bool _preparing = false, _playWhenPrepared = false, _playing = false, _paused = false;
    double _time = 0.0;
};

class DesktopVideoPlayer : public TimedVideoPlayer {
public:
    DesktopVideoPlayer();
    ~DesktopVideoPlayer() override;
    DesktopVideoPlayer(const DesktopVideoPlayer&) = delete;
    DesktopVideoPlayer& operator=(const DesktopVideoPlayer&) = delete;

protected:
    std::optional<VideoInfo> Probe(const std::string& path, std::string* error) override;

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    App::HookId _hook = 0;
};

}  // namespace engine::media
