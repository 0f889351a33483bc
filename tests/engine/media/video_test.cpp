// Video: the MP4 header probe on files of the test's own making, and the
// player contract (prepare, play with a countdown, pause, end, error) on the
// desktop player and on the fake.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/App.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/fake/FakeVideoPlayer.h"
#include "support/TestEnv.h"

namespace {
using namespace engine::media;

// Builds small MP4 files byte by byte to check what ProbeMp4 reads from them, then runs one set of
// player tests on two players. U32, U64 and Box write big-endian boxes, Mvhd and Tkhd fill the two
// header boxes, and Mp4 joins them into a file. The VideoContract tests are typed on a harness
// that supplies a clip, a broken source and a way to let time pass, so they can drive either
// player through IVideoPlayer.
std::string U32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v >> 32)) + U32(static_cast<std::uint32_t>(v)); }
// The size includes the 8 bytes of the box header, which holds only if the type is four characters
// long.
std::string Box(const std::string& type, const std::string& payload) {
    return U32(static_cast<std::uint32_t>(8 + payload.size())) + type + payload;
}
// The length in seconds is duration / timescale, as in 9000 / 600 = 15. Version 1 has 64-bit
// times, which moves the timescale to another offset. The prefix is built with an explicit length
// because a plain literal would end at its first zero byte.
std::string Mvhd(std::uint32_t timescale, std::uint64_t duration, bool v1) {
    std::string p = v1 ? std::string("\x01\0\0\0", 4) + U64(0) + U64(0) + U32(timescale) + U64(duration)
                       : std::string(4, '\0') + U32(0) + U32(0) + U32(timescale) + U32(static_cast<std::uint32_t>(duration));
    return Box("mvhd", p + std::string(80, '\0'));
}
// Width and height come last, as 16.16 fixed point, so 1280 is written as 1280 << 16. The tests
// use a size of 0 by 0 for an audio track.
std::string Tkhd(int width, int height, bool v1) {
    std::string p = v1 ? std::string("\x01\0\0\x03", 4) + U64(0) + U64(0) + U32(1) + U32(0) + U64(0)
                       : std::string("\0\0\0\x03", 4) + U32(0) + U32(0) + U32(1) + U32(0) + U32(0);
    p += std::string(8 + 2 + 2 + 2 + 2 + 36, '\0');
    return Box("tkhd", p + U32(static_cast<std::uint32_t>(width) << 16) + U32(static_cast<std::uint32_t>(height) << 16));
}
// With moovLast a reader has to skip the 1008 bytes of the media box by its size to reach the
// movie box.
std::string Mp4(const std::string& moovBody, bool moovLast = false) {
    const std::string ftyp = Box("ftyp", "isom" + U32(512) + "isomiso2avc1mp41");
    const std::string mdat = Box("mdat", std::string(1000, '\x42'));
    const std::string moov = Box("moov", moovBody);
    return moovLast ? ftyp + mdat + moov : ftyp + moov + mdat;
}

TEST(Mp4Probe, SizeAndLengthFromTheHeader) {
    lmtest::TempDir dir;
    struct Case {
        std::string what, bytes;
        int w, h;
        double seconds;
    };
    // Comes before the video track in the second case, so the probe must go on past a track
    // without a size.
    const std::string audio = Box("trak", Tkhd(0, 0, false));
    const std::vector<Case> cases = {
        {"plain", Mp4(Mvhd(1000, 30000, false) + Box("trak", Tkhd(1280, 720, false))), 1280, 720, 30.0},
        {"version 1 boxes, movie box at the end",
         Mp4(Mvhd(600, 9000, true) + audio + Box("trak", Tkhd(720, 1280, true)), true), 720, 1280, 15.0},
    };
    for (const auto& c : cases) {
        lmtest::WriteFile(dir / "clip.mp4", c.bytes);
        std::string error;
        auto info = ProbeMp4(dir / "clip.mp4", &error);
        ASSERT_TRUE(info) << c.what << ": " << error;
        EXPECT_EQ(info->width, c.w) << c.what;
        EXPECT_EQ(info->height, c.h) << c.what;
        EXPECT_DOUBLE_EQ(info->duration, c.seconds) << c.what;
    }
}

TEST(Mp4Probe, BrokenFilesAreErrors) {
    lmtest::TempDir dir;
    const std::string good = Mp4(Mvhd(1000, 30000, false) + Box("trak", Tkhd(1280, 720, false)));
    // The cut at 60 bytes leaves 32 for ftyp, 8 each for the moov and mvhd headers and 12 of the
    // mvhd payload, so the file ends right before the timescale. A size field of 1 announces a
    // 64-bit size after the type; the value used here would overflow if added to an offset.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"text", "this is not a video at all"},
        {"truncated", good.substr(0, 60)},
        {"no video track", Mp4(Mvhd(1000, 30000, false) + Box("trak", Tkhd(0, 0, false)))},
        {"zero timescale", Mp4(Mvhd(0, 30000, false) + Box("trak", Tkhd(1280, 720, false)))},
        {"no movie header", Mp4(Box("trak", Tkhd(1280, 720, false)))},
        {"box larger than the file", U32(0xfffffff0u) + "moov" + good},
        {"64-bit size past the end", U32(1) + "moov" + U64(~0ull) + good},
        {"box smaller than its header", U32(3) + "moov" + good},
    };
    for (const auto& [what, bytes] : cases) {
        lmtest::WriteFile(dir / "bad.mp4", bytes);
        std::string error;
        EXPECT_FALSE(ProbeMp4(dir / "bad.mp4", &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    std::string error;
    EXPECT_FALSE(ProbeMp4(dir / "absent.mp4", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// The same contract on both players; each harness knows how time passes.
struct DesktopHarness {
    // Declared before the player, so the directory is destroyed after it.
    lmtest::TempDir dir;
    DesktopVideoPlayer player;
    DesktopHarness() {
        // 2000 / 1000 = 2 s at 640 x 360, the values the fake is given too, because the contract
        // tests expect them of both players.
        lmtest::WriteFile(dir / "clip.mp4", Mp4(Mvhd(1000, 2000, false) + Box("trak", Tkhd(640, 360, false))));
        lmtest::WriteFile(dir / "bad.mp4", "garbage");
    }
    std::string Clip() { return dir / "clip.mp4"; }
    void Break() { player.SetUrl(dir / "bad.mp4"); }
    void Frames(int n) { lmtest::RunFrames(n, 0.1f); }
};
struct FakeHarness {
    FakeVideoPlayer player{{640, 360, 2.0}};
    std::string Clip() { return "cache/clip.mp4"; }
    void Break() {
        player.SetUrl("cache/bad.mp4");
        player.failWith = "decoder error";
    }
    // The fake gets its time from Tick, in the same 0.1 s steps as the desktop frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player.Tick(0.1);
    }
};

template <typename H>
class VideoContract : public ::testing::Test {
protected:
    // The harness is a local of the test body, so it is gone before the app shuts down.
    void TearDown() override { engine::App::Shutdown(); }
};
using Harnesses = ::testing::Types<DesktopHarness, FakeHarness>;
TYPED_TEST_SUITE(VideoContract, Harnesses);

TYPED_TEST(VideoContract, PlaysForItsLengthWithACountdown) {
    TypeParam h;
    IVideoPlayer& p = h.player;
    std::vector<std::string> events;
    auto c1 = p.OnPrepared().Connect([&] { events.push_back("prepared"); });
    auto c2 = p.OnStarted().Connect([&] { events.push_back("started"); });
    auto c3 = p.OnEnded().Connect([&] { events.push_back("ended"); });
    p.SetUrl(h.Clip());
    p.Play();
    EXPECT_EQ(p.Width(), 0);  // not prepared yet
    EXPECT_FALSE(p.IsPlaying());
    // The first frame prepares and starts the clip but adds no time, which is why the five frames
    // after it give 0.5 and not 0.6.
    h.Frames(1);
    EXPECT_EQ(p.Width(), 640);
    EXPECT_EQ(p.Height(), 360);
    EXPECT_DOUBLE_EQ(p.Length(), 2.0);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));

    h.Frames(5);
    EXPECT_NEAR(p.Time(), 0.5, 1e-4);
    EXPECT_NEAR(p.Remaining(), 1.5, 1e-4);
    p.Pause();
    h.Frames(10);
    EXPECT_TRUE(p.IsPaused());
    EXPECT_NEAR(p.Time(), 0.5, 1e-4);
    p.Play();  // resumes
    // 0.5 + 1.4 = 1.9 s, still inside the clip. Two more frames follow, not one, because a sum of
    // 0.1 steps can end just below 2.0.
    h.Frames(14);
    EXPECT_TRUE(p.IsPlaying());
    h.Frames(2);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_DOUBLE_EQ(p.Remaining(), 0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "ended"}));

    p.Play();  // an ended clip starts again
    h.Frames(1);
    EXPECT_NEAR(p.Time(), 0.1, 1e-4);
    p.Stop();
    EXPECT_EQ(p.Time(), 0.0);
    EXPECT_FALSE(p.IsPlaying());
}

TYPED_TEST(VideoContract, ErrorsAreReportedAndNothingPlays) {
    TypeParam h;
    IVideoPlayer& p = h.player;
    std::vector<std::string> errors;
    bool started = false;
    auto c1 = p.OnError().Connect([&](const std::string& e) { errors.push_back(e); });
    auto c2 = p.OnStarted().Connect([&] { started = true; });
    h.Break();
    p.Play();
    // Several frames run, so a repeated report of the same error would show in the count.
    h.Frames(3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].empty());
    EXPECT_FALSE(started);
    EXPECT_FALSE(p.IsPrepared());
    EXPECT_EQ(p.Width(), 0);
}

TEST(FakeVideo, RecordsCalls) {
    // No Tick runs here: calls are recorded when made, not when they take effect.
    FakeVideoPlayer p;
    p.SetUrl("a.mp4");
    p.Prepare();
    p.Play();
    p.Pause();
    p.Stop();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"SetUrl a.mp4", "Prepare", "Play", "Pause", "Stop"}));
}

}  // namespace
