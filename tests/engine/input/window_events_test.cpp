// A frame's window events on SDL's dummy video driver (no X connection):
// every frame reads the window system once, gives what SDL queued in order,
// then ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/WindowEvents.h"

TEST(WindowEvents, EachFrameTakesWhatSdlQueuedInOrder) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 100, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        engine::input::WindowEvents events(window);
        SDL_Event e;
        while (events.Poll(e)) {  // what opening the window queued
        }
        const auto reads = events.Reads();
        EXPECT_GE(reads, 1u);

        for (Sint32 code : {1, 2, 3}) {
            SDL_Event user{};
            user.type = SDL_USEREVENT;
            user.user.code = code;
            ASSERT_EQ(SDL_PushEvent(&user), 1);
        }
        std::vector<Sint32> codes;
        while (events.Poll(e))
            if (e.type == SDL_USEREVENT) codes.push_back(e.user.code);
        EXPECT_EQ(codes, (std::vector<Sint32>{1, 2, 3}));
        EXPECT_EQ(events.Reads(), reads + 1) << "one read for the frame, not one per event";

        EXPECT_FALSE(events.Poll(e)) << "a frame with nothing queued";
        EXPECT_EQ(events.Reads(), reads + 2) << "without an X connection every frame reads";
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}
