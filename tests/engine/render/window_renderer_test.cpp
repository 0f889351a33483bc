// The window form of the renderer, on SDL's dummy video driver: it draws
// into the window and the display follows the window's size.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/render/Renderer.h"
#include "support/TestEnv.h"

using engine::render::Pixel;
using engine::render::Renderer;

TEST(WindowRenderer, DrawsIntoTheWindowAndFollowsItsSize) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 300, 400, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto renderer = Renderer::CreateForWindow(window);
        ASSERT_NE(renderer, nullptr);
        EXPECT_FALSE(renderer->IsHeadless());
        // SDL's software renderer says it has vsync, but its presents return at
        // once: a frame loop trusting that would never wait between frames.
        ASSERT_TRUE(renderer->IsSoftware());
        EXPECT_FALSE(renderer->PresentWaitsForDisplay());
        EXPECT_EQ(engine::Display::Width(), 300);
        EXPECT_EQ(engine::Display::Height(), 400);

        engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        engine::RectTransform* bg = engine::UIFactory::CreateStretched("Background", canvas->rectTransform());
        bg->GetObject().AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});
        lmtest::RunFrames(1);
        ASSERT_TRUE(renderer->RenderIfChanged());
        EXPECT_EQ(renderer->PixelAt(150, 200), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(renderer->PixelAt(299, 399), (Pixel{255, 0, 0, 255}));
        renderer->Present();
        lmtest::RunFrames(1);
        EXPECT_FALSE(renderer->RenderIfChanged());

        SDL_SetWindowSize(window, 360, 500);
        renderer->WindowResized();
        EXPECT_EQ(engine::Display::Width(), 360);
        EXPECT_EQ(engine::Display::Height(), 500);
        lmtest::RunFrames(1);
        ASSERT_TRUE(renderer->RenderIfChanged()) << "the canvas follows the new size";
        EXPECT_EQ(renderer->PixelAt(355, 495), (Pixel{255, 0, 0, 255}));
        lmtest::TempDir dir;
        EXPECT_TRUE(renderer->SavePng(dir / "window.png"));
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}
