#pragma once
// Test stand-in for the video player: the same state machine as the desktop
// player, with the clip's size and length (or an error) set by the test, time
// moved by the test (Tick), and a record of the calls in order.

#include <string>
#include <vector>

#include "engine/media/VideoPlayer.h"

namespace engine::media {

class FakeVideoPlayer : public TimedVideoPlayer {
public:
    explicit FakeVideoPlayer(VideoInfo clip = {1280, 720, 15.0}) : clip(clip) {}

    void SetUrl(const std::string& path) override {
        calls.push_back("SetUrl " + path);
        TimedVideoPlayer::SetUrl(path);
    }
    void Prepare() override {
        calls.push_back("Prepare");
        TimedVideoPlayer::Prepare();
    }
    void Play() override {
        calls.push_back("Play");
        TimedVideoPlayer::Play();
    }
    void Pause() override {
        calls.push_back("Pause");
        TimedVideoPlayer::Pause();
    }
    void Stop() override {
        calls.push_back("Stop");
        TimedVideoPlayer::Stop();
    }

    VideoInfo clip;
    std::string failWith;  // non-empty: preparation fails with this message
    std::vector<std::string> calls;

protected:
    std::optional<VideoInfo> Probe(const std::string&, std::string* error) override {
        if (failWith.empty()) return clip;
        if (error) *error = failWith;
        return std::nullopt;
    }
};

}  // namespace engine::media
