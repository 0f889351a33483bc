// A frame's window events under a real X server (a private Xvfb): once the
// screen is quiet, a frame asks neither the server nor SDL's queue, yet an
// event queued by the program itself or by another thread is taken at once;
// a rest ends at its time, for an action posted to the main thread or for
// what the server sends.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/input/WindowEvents.h"
#include "support/Xvfb.h"

namespace {

void PushUser(Sint32 code) {
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    user.user.code = code;
    ASSERT_EQ(SDL_PushEvent(&user), 1);
}

// SDL on a private Xvfb; null when none could be started.
std::unique_ptr<lmtest::Xvfb> StartServer() {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto server = lmtest::Xvfb::StartAny();
        if (!server) return nullptr;
        ::setenv("DISPLAY", server->Display().c_str(), 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return server;
    }
    return nullptr;
}

// Frames, half a second apart, until one reads nothing and gets nothing.
bool Quiet(engine::input::WindowEvents& events) {
    SDL_Event e;
    for (int frame = 0; frame < 10; ++frame) {
        const auto reads = events.Reads();
        int got = 0;
        while (events.Poll(e)) ++got;
        if (got == 0 && events.Reads() == reads) return true;
        events.WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(550));
    }
    return false;
}

TEST(WindowEventsX11, AQuietFrameReadsNothingButTakesWhatIsQueuedMeanwhile) {
    std::unique_ptr<lmtest::Xvfb> server = StartServer();
    ASSERT_TRUE(server) << "no private Xvfb (package xvfb) SDL could use: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 100, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        engine::input::WindowEvents events(window);
        SDL_Event e;
        auto quiet = [&] { return Quiet(events); };
        struct Case {
            const char* name;
            bool otherThread;
            Sint32 code;
        };
        for (const Case c : {Case{"queued by another thread", true, 8}, Case{"queued by the program", false, 7}}) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(quiet()) << "the screen never became quiet";
            const auto reads = events.Reads();
            EXPECT_FALSE(events.Poll(e));
            if (c.otherThread)
                std::thread([&c] { PushUser(c.code); }).join();
            else
                PushUser(c.code);
            ASSERT_TRUE(events.Poll(e));
            EXPECT_EQ(e.type, SDL_USEREVENT);
            EXPECT_EQ(e.user.code, c.code);
            EXPECT_FALSE(events.Poll(e));
            EXPECT_EQ(events.Reads(), reads) << "taken without asking the server";
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}

TEST(WindowEventsX11, ARestEndsAtItsTimeForAPostedActionOrForWhatTheServerSends) {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<lmtest::Xvfb> server = StartServer();
    ASSERT_TRUE(server) << "no private Xvfb (package xvfb) SDL could use: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 100, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    const ::Window xwindow = info.info.x11.window;
    {
        engine::input::WindowEvents events(window);
        const auto never = [] { return false; };
        SDL_Event e;
        // Each case rests for up to 5 s; `poke` runs on another thread once the rest began.
        struct Case {
            const char* name;
            std::function<void()> poke;
            bool woken;
            int posted;    // actions the next drain runs
            bool exposed;  // SDL queued the window's exposure
        };
        const Case cases[] = {
            {"nothing comes", nullptr, false, 0, false},
            {"an action is posted", [] { engine::MainThreadQueue::Post([] {}); }, true, 1, false},
            {"the server sends an exposure",
             [&] {
                 ::Display* other = XOpenDisplay(server->Display().c_str());
                 ASSERT_NE(other, nullptr);
                 XClearArea(other, xwindow, 0, 0, 0, 0, True);
                 XCloseDisplay(other);
             },
             true, 0, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(Quiet(events)) << "the screen never became quiet";
            const auto until = Clock::now() + (c.woken ? std::chrono::seconds(5) : std::chrono::milliseconds(300));
            std::thread poke;
            if (c.poke)
                poke = std::thread([&c] {
                    while (!engine::MainThreadQueue::Resting()) std::this_thread::yield();
                    c.poke();
                });
            const bool woken = events.RestUntil(until, never);
            if (poke.joinable()) poke.join();
            EXPECT_EQ(woken, c.woken);
            if (c.woken)
                EXPECT_LT(Clock::now(), until);
            else
                EXPECT_GE(Clock::now(), until);
            EXPECT_FALSE(engine::MainThreadQueue::Resting());
            EXPECT_EQ(engine::MainThreadQueue::Drain(), c.posted);
            bool exposed = false;
            while (events.Poll(e))
                exposed |= e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED;
            EXPECT_EQ(exposed, c.exposed) << "the frame after the rest finds what woke it";
        }
        // Work that moved earlier ends the rest at SDL's next upkeep read.
        ASSERT_TRUE(Quiet(events));
        const auto until = Clock::now() + std::chrono::seconds(5);
        EXPECT_TRUE(events.RestUntil(until, [] { return true; }));
        EXPECT_LT(Clock::now(), until);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
