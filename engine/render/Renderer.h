#pragma once
// Draws the canvases (CanvasDrawList, bottom layer first) with one SDL2
// renderer: into a window, or headless into an offscreen software surface,
// so the same code makes screenshots without a display.
//
// Images draw their sprite (SpriteLibrary: a shape, an icon glyph, or both;
// an empty or unknown name draws the plain rectangle), texts their runs of
// glyphs from the covering fonts, raw images a PNG under Resources/ by their
// texture name. Everything goes through SDL_RenderGeometry, so rotated and
// scaled rectangles draw as they are placed. Clipping: RectMask2D exactly, a
// Mask by its rectangle's screen bounds.
//
// RenderIfChanged draws only when a canvas changed since the last draw (or
// after Invalidate); an idle screen costs nothing. Headless, the surface
// follows engine::Display's size.
//
//   auto r = engine::render::Renderer::CreateHeadless(540, 960);
//   r->RenderFrame();
//   r->SavePng("/tmp/shot.png");

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas/Geometry.h"

namespace engine::render {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Renderer {
public:
    // Also sets engine::Display to the size. nullptr when SDL cannot make it.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    // Draws into the window (accelerated with vsync when available, else
    // software); Display follows the window's drawable size.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The real font measurer for texts and the sprite sizes for images.
    static void InstallServices();

    bool IsHeadless() const;
    int Width() const;
    int Height() const;
    // Headless: a new surface of that size (Display follows).
    void Resize(int width, int height);
    // Window: the drawable size changed; Display follows and the next draw happens.
    void WindowResized();

    void SetClearColor(Color c);
    // Draws when something changed since the last draw; true when it drew.
    bool RenderIfChanged();
    // Draws everything now.
    void RenderFrame();
    // The next RenderIfChanged draws (window exposed, resized).
    void Invalidate();
    // Window: shows the drawn frame.
    void Present();

    // The last drawn frame.
    Pixel PixelAt(int x, int y) const;
    bool SavePng(const std::string& path) const;
    // RenderFrame, then SavePng.
    bool Screenshot(const std::string& path);

    // Frames drawn so far (RenderFrame calls).
    std::uint64_t FramesDrawn() const;

    // Drops the cached pictures and glyphs; they are made again when next
    // drawn, and the next RenderIfChanged draws.
    void DropCaches();
    // DropCaches on every live renderer.
    static void DropAllCaches();

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
