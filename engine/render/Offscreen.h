#pragma once
// Triangles drawn once by SDL's software renderer into a picture of their
// own, to be copied later instead of drawn again: what they leave over
// transparent black, as straight (not premultiplied) alpha, so a blended
// copy at the same whole-pixel place gives what drawing them there would.

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/render/ShapeMesh.h"

namespace engine::render {

// A mesh placed in pixels, x right and y down: each vertex at
// offset + (scale.x * x, -scale.y * y), then moved so that the whole pixels
// around them all (bounds) start at 0, 0.
struct PixelMesh {
    std::vector<SDL_Vertex> vertices;
    SDL_Rect bounds{};
};
PixelMesh PlaceInPixels(const Mesh& mesh, Vec2 scale, Vec2 offset);

// A w x h ARGB8888 surface (the caller frees it) with the triangles drawn,
// blended, optionally textured with `texture`'s pixels; nullptr on failure.
SDL_Surface* DrawOffscreen(int w, int h, SDL_Surface* texture, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount);

// A mesh placed in pixels (PlaceInPixels) and drawn into a blended texture
// made through the TextureLedger; `inspect`, when given, sees its pixels
// first. No texture when a side is over maxSide (tooLarge) or drawing failed.
struct MeshTexture {
    SDL_Rect bounds{};
    SDL_Texture* texture = nullptr;
    bool tooLarge = false;
};
MeshTexture DrawMeshTexture(SDL_Renderer* renderer, const Mesh& mesh, Vec2 scale, Vec2 offset, int maxSide,
                            const std::function<void(SDL_Surface*)>& inspect = {});

}  // namespace engine::render
