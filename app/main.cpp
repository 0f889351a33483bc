// lettermaze: the program. A window (SDL2) or a headless run.

#include <SDL.h>

#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/native/DisplayMetrics.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

int RunHeadless(const engine::Options& o) {
    const float dt = 1.0f / 60.0f;
    engine::Time::SetDriven(true);
    for (std::int64_t i = 0; o.frames < 0 || i < o.frames; ++i) {
        engine::App::RunFrame(dt);
        if (engine::App::QuitRequested()) break;
    }
    return engine::App::ExitCode();
}

int RunWindow(const engine::Options& o) {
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
    auto metrics = std::make_shared<engine::native::DesktopDisplayMetrics>(o.width, o.height);
    engine::native::SetDisplayMetrics(metrics);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool running = true;
    while (running && !engine::App::QuitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::App::SetFocused(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::App::SetFocused(false);
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine::App::SetPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine::App::SetPaused(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) metrics->SetWindow(e.window.data1, e.window.data2);
            }
        }
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::App::RunFrame(dt);
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 250, 246, 236, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        // Frame pacing at 60 frames a second when vsync is not available.
        auto spent = clock::now() - now;
        auto frame = std::chrono::microseconds(16667);
        if (spent < frame) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(frame - spent).count()));
    }
    engine::audio::AudioSystem::Shutdown();
    if (renderer) SDL_DestroyRenderer(renderer);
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
    if (o.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (o.seed) engine::Random::Seed(*o.seed);
    if (!engine::AppFolders::Configure(o.dataDir, o.assetsDir)) return 1;
    if (!o.configFile.empty()) {
        std::string error;
        if (!engine::Resources::LoadOverridesFile(o.configFile, &error)) {
            std::fprintf(stderr, "lettermaze: %s\n%s", error.c_str(), engine::UsageText().c_str());
            return 2;
        }
    }
    engine::PlayerPrefs::Open(engine::AppFolders::PersistentDataPath() + "/prefs.db");

    int code = o.headless ? RunHeadless(o) : RunWindow(o);
    engine::PlayerPrefs::Save();
    engine::App::Shutdown();
    engine::audio::AudioSystem::Shutdown();
    return code;
}
