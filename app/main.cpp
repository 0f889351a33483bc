// lettermaze: the program. A window (SDL2) or a headless run, optionally
// driven by a script (ScriptDriver.h).

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScriptDriver.h"
#include "app/ProgramStart.h"
#include "engine/app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/SdlInput.h"
#include "engine/input/WindowEvents.h"
#include "engine/native/DeepLinks.h"
#include "engine/native/DisplayMetrics.h"
#include "engine/render/Renderer.h"

namespace {

using engine::render::Renderer;

int RunHeadless(const engine::Options& o) {
    engine::Time::SetDriven(true);
    if (!o.scriptFile.empty()) {
        auto renderer = Renderer::CreateHeadless(o.width, o.height);
        app::ScriptDriver driver(renderer.get());
        std::string error;
        if (!driver.Load(o.scriptFile, error)) {
            std::fprintf(stderr, "lettermaze: %s\n", error.c_str());
            return app::ScriptDriver::kScriptError;
        }
        return driver.Run();
    }
    for (std::int64_t i = 0; o.frames < 0 || i < o.frames; ++i) {
        engine::App::RunFrame(app::ScriptDriver::kFrameTime);
        if (engine::App::QuitRequested()) break;
    }
    return engine::App::ExitCode();
}

// The drawable's size in pixels and its ratio to the window's points.
void ReportWindowSize(SDL_Window* window, Renderer& renderer, engine::native::DesktopDisplayMetrics& metrics) {
    renderer.WindowResized();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const int dw = renderer.Width(), dh = renderer.Height();
    const float rx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float ry = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    engine::input::SdlInput::SetPixelRatio(rx, ry);
    metrics.SetWindow(dw, dh, rx);
}

int RunWindow(const engine::Options& o, engine::native::DesktopDisplayMetrics& metrics) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("[App] cannot start SDL video: {}", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Lettermaze", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                          o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Error("[App] cannot open a window: {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    auto renderer = Renderer::CreateForWindow(window);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    ReportWindowSize(window, *renderer, metrics);
    // The window system is read only when it may have sent something.
    engine::input::WindowEvents events(window);
    // A second start or a clicked notification brings the window up; the
    // next frames read the window system's answers.
    engine::Connection raise = engine::native::DeepLinks::OnRaiseRequested().Connect([window, &events] {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
        SDL_RaiseWindow(window);
        events.Busy();
    });
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    // When the frames next have anything to run (App::NextWork) on the steady clock.
    const auto nextWork = [] {
        const double due = engine::App::NextWork();
        if (due == engine::App::kNever) return clock::time_point::max();
        if (due <= engine::Time::realtimeSinceStartup()) return clock::time_point{};
        return engine::Time::SteadyAt(due);
    };
    // 60 frames a second; an idle frame sleeps once until the next is due,
    // waking early only for what the window system sends. While nothing has
    // anything to run the loop rests, on the same frame times, until it has.
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    engine::FramePacer pacer(60.0, {[] { return clock::now(); },
                                    [&events](clock::time_point at) { events.WaitUntil(at); },
                                    [&events, &nextWork, period](clock::time_point at) {
                                        return events.RestUntil(at, [&] {
                                            const auto due = nextWork();
                                            return due != clock::time_point::max() && due + period < at;
                                        });
                                    }});
    bool running = true;
    while (running && !engine::App::QuitRequested()) {
        SDL_Event e;
        while (events.Poll(e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine::App::SetFocused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine::App::SetFocused(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine::App::SetPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine::App::SetPaused(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: ReportWindowSize(window, *renderer, metrics); break;
                    case SDL_WINDOWEVENT_EXPOSED: renderer->Invalidate(); break;
                    default: break;
                }
            }
            engine::input::SdlInput::Handle(e);
        }
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::App::RunFrame(dt);
        // Only a changed screen is drawn; a present with vsync has already waited.
        bool vsynced = false;
        bool drew = false;
        if (renderer->RenderIfChanged()) {
            renderer->Present();
            vsynced = renderer->PresentWaitsForDisplay();
            events.Busy();
            drew = true;
        }
        // Frames left out by a rest count as run: the next frame's time is one
        // frame's. A loop about to end does not rest.
        const bool ending = !running || engine::App::QuitRequested();
        if (const auto left = pacer.FrameDone(vsynced, drew || ending ? clock::time_point{} : nextWork()); left > 0) {
            engine::Time::SkipFrames(left, std::chrono::duration<float>(pacer.Period()).count());
            last += left * pacer.Period();
        }
    }
    renderer.reset();
    engine::audio::AudioSystem::Shutdown();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return engine::App::ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = engine::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "lettermaze: %s\n%s", parsed.error.c_str(), engine::UsageText().c_str());
        return 2;
    }
    const engine::Options& o = *parsed.options;
    if (o.help) {
        std::fputs(engine::UsageText().c_str(), stdout);
        return 0;
    }
    app::ProgramStart start;
    if (const int code = start.Start(o); code >= 0) return code;
    const int code = o.headless ? RunHeadless(o) : RunWindow(o, start.Metrics());
    start.End();
    return code;
}
