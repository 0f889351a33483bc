#pragma once
// Draws the canvases (CanvasDrawList, bottom layer first) with one SDL2
// renderer: into a window, or headless into an offscreen software surface,
// so the same code makes screenshots without a display.
//
// Images draw their sprite (SpriteLibrary: a shape, an icon glyph, or both;
// an empty or unknown name draws the plain rectangle), texts their runs of
// glyphs from the covering fonts, raw images a PNG under Resources/ by their
// texture name. A sprite's shape on an unrotated placement is drawn once per
// size into a texture (ShapeCache) and copied with its tint; text runs are
// textures too (GlyphCache). Rotated placements, partly filled images and
// gradient effects go through SDL_RenderGeometry, so they draw as they are
// placed. Clipping: RectMask2D exactly, a Mask by its rectangle's screen bounds.
//
// RenderIfChanged draws only when a canvas changed since the last draw (or
// after Invalidate); an idle screen costs nothing. Where the target keeps its
// pixels between frames (headless, a window drawn in software), only the
// rectangles whose pixels change are drawn again: the frame's draw commands
// are compared with the last frame's (DrawList.h). Headless, the surface
// follows engine::Display's size.
//
// A window is drawn in software (SDL's own renderer, without the OpenGL stack
// under it) when the machine has no graphics device, or when the OpenGL
// driver is a software rasteriser; otherwise accelerated with vsync. SDL's
// SDL_RENDER_DRIVER setting, when given, chooses instead.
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
    // Draws into the window (see the renderer's choice above); Display
    // follows the window's drawable size.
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
    // Draws everything now, the whole target.
    void RenderFrame();
    // The next RenderIfChanged draws the whole target (window exposed, resized).
    void Invalidate();
    // Window: shows what was drawn since the last Present.
    void Present();
    // Window: Present waits for the display's refresh (vsync).
    bool PresentWaitsForDisplay() const;
    // Window: drawn by SDL's software renderer.
    bool IsSoftware() const;

    // Pixels the last draw painted (the whole target for a full draw).
    std::int64_t LastDrawnPixels() const;

    // The last drawn frame.
    Pixel PixelAt(int x, int y) const;
    bool SavePng(const std::string& path) const;
    // RenderFrame, then SavePng.
    bool Screenshot(const std::string& path);

    // Frames drawn so far (RenderFrame calls).
    std::uint64_t FramesDrawn() const;

    // Drops the cached pictures, glyphs, shapes and tints; they are made
    // again when next drawn, and the next RenderIfChanged draws the whole
    // target.
    void DropCaches();
    // DropCaches on every live renderer.
    static void DropAllCaches();

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
