// The main menu at rest, in process: the game started as the program starts
// it (app::ProgramStart) on a fresh copy of the warm data folder, the bonus
// gift taken ten minutes before so its button counts down, booted headless at
// 540 x 960 until the play button takes taps. Then 600 frames of 1/60 s, each
// followed by RenderIfChanged as the window's loop draws.
//
// Counters: cpu_ms_per_game_s, the main thread's CPU time for those frames
// per second of game time; drawn, the frames the renderer drew (FramesDrawn);
// changed, the drawn frames whose picture differs from the one before. The
// 600 frames after them are checked against a second renderer that draws
// every frame whole. A frame that draws with nothing changed, one that
// changed without a draw, or a drawn picture unlike the whole draw fails the
// run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>
#include <vector>

#include "WarmDataFolder.h"
#include "app/ProgramStart.h"
#include "app/ScriptDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/events/TapReach.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/task/JobsInFlight.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "runtime/DateTime.h"

namespace {

using engine::render::Pixel;
using engine::render::Renderer;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame of the game as the headless script driver runs it: the wall
// clock moves with the frame.
void GameFrame() {
    engine::Clock::Advance(static_cast<double>(kFrameTime));
    engine::App::RunFrame(kFrameTime);
}

std::vector<Pixel> Picture(const Renderer& r) {
    std::vector<Pixel> p;
    p.reserve(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) p.push_back(r.PixelAt(x, y));
    return p;
}

void BM_IdleMenu(benchmark::State& state) {
    static bool booted = false;
    if (booted) {
        state.SkipWithError("the game boots once per process");
        return;
    }
    booted = true;
    std::string error;
    const bench::WarmDataFolder* warm = bench::WarmDataFolder::Get(error);
    if (!warm) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Options o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = warm->FreshCopy();
    o.assetsDir = bench::WarmDataFolder::AssetsDir();
    o.configFile = warm->ConfigFile();
    o.width = kWidth;
    o.height = kHeight;
    app::ProgramStart start;
    if (start.Start(o) >= 0) {
        state.SkipWithError("the program's start failed");
        return;
    }
    engine::Time::SetDriven(true);
    engine::Clock::SetFixed(engine::Clock::UtcNow());
    Client::Scripts::RewardsAfterShopLogic::SetLastWatchedTime(lm::DateTime::Now().AddMinutes(-10));
    auto renderer = Renderer::CreateHeadless(kWidth, kHeight);
    auto whole = Renderer::CreateHeadless(kWidth, kHeight);
    if (!renderer || !whole) {
        state.SkipWithError("no headless surface");
        start.End();
        return;
    }

    bool atMenu = false;
    for (int i = 0; i < bench::WarmDataFolder::kMenuFrames && !atMenu; ++i) {
        // As a script run does: the file jobs' results are there for the frame.
        engine::JobsInFlight::WaitIdle(app::ScriptDriver::kSettleTimeout);
        GameFrame();
        renderer->RenderIfChanged();
        engine::Canvas::ForceUpdateCanvases();
        const engine::Object* play = engine::ScenePath::Find(bench::WarmDataFolder::kPlayButton);
        atMenu = play && engine::TapReach::Clickable(*play);
    }
    const engine::Object* giftObject = engine::ScenePath::Find("//GiftButton");
    const auto* gift = giftObject ? giftObject->GetComponent<Client::GiftMenuButton>() : nullptr;
    if (!atMenu || !gift || !giftObject->ActiveInHierarchy() || !gift->IsTimerWorked()) {
        state.SkipWithError(!atMenu ? "the play button never took taps" : "the gift button does not count down");
        renderer.reset();
        whole.reset();
        start.End();
        return;
    }

    // The measured frames. A frame that drew is checked against the picture
    // before it, outside the measured time.
    std::vector<Pixel> shown = Picture(*renderer);
    double cpu = 0;
    int changed = 0, wasted = 0;
    std::uint64_t framesDrawn = 0;
    for (auto _ : state) {
        const std::uint64_t drawnBefore = renderer->FramesDrawn();
        for (int i = 0; i < kFrames; ++i) {
            const double t0 = ThreadCpuSeconds();
            GameFrame();
            const bool drew = renderer->RenderIfChanged();
            cpu += ThreadCpuSeconds() - t0;
            if (!drew) continue;
            std::vector<Pixel> now = Picture(*renderer);
            if (now == shown) {
                ++wasted;
            } else {
                ++changed;
                shown = std::move(now);
            }
        }
        framesDrawn = renderer->FramesDrawn() - drawnBefore;
        state.SetIterationTime(cpu);
    }
    // The next as many frames, each also drawn whole by a second renderer: a
    // frame's picture changed exactly when it drew, and shows what a whole
    // draw shows.
    int missed = 0, stale = 0;
    whole->RenderFrame();
    std::vector<Pixel> before = Picture(*whole);
    for (int i = 0; i < kFrames; ++i) {
        GameFrame();
        const bool drew = renderer->RenderIfChanged();
        whole->RenderFrame();
        std::vector<Pixel> now = Picture(*whole);
        const bool differs = now != before;
        wasted += drew && !differs;
        missed += differs && !drew;
        stale += Picture(*renderer) != now;
        before = std::move(now);
    }
    renderer.reset();
    whole.reset();
    start.End();

    const double gameSeconds = kFrames * static_cast<double>(kFrameTime);
    const double perSecond = cpu * 1000.0 / gameSeconds;
    state.counters["cpu_ms_per_game_s"] = perSecond;
    state.counters["frames"] = kFrames;
    state.counters["drawn"] = static_cast<double>(framesDrawn);
    state.counters["changed"] = changed;
    if (framesDrawn != static_cast<std::uint64_t>(changed) || wasted || missed || stale) {
        const std::string why = "frames drawn " + std::to_string(framesDrawn) + ", changed " +
                                std::to_string(changed) + "; " + std::to_string(wasted) +
                                " drawn with nothing changed, " + std::to_string(missed) +
                                " changed without a draw, " + std::to_string(stale) +
                                " drawn unlike a whole draw; " + std::to_string(perSecond) +
                                " ms CPU per game second";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_IdleMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
