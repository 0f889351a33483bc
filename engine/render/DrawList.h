#pragma once
// What one frame draws, as SDL calls in order: rectangles of one colour,
// copies of whole textures at their own size to whole pixels, and meshes
// (triangles). Two
// frames' lists are compared to find what changed on the screen (Damage):
// a command equal to one of the last frame, in the same order among the
// equal ones, draws the same pixels again.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render {

struct DrawCommand {
    enum class Kind : std::uint8_t { Fill, Copy, Mesh };
    Kind kind = Kind::Mesh;
    bool clipped = false;
    SDL_Rect clip{};  // when clipped: pixels outside it stay as they are
    // Every pixel the command may touch, before the clip.
    SDL_Rect bounds{};
    SDL_Texture* texture = nullptr;  // Copy: always; Mesh: may be null
    std::uint64_t textureId = 0;     // 0 for none
    // Fill: the rectangle and its colour. Copy: a part of the texture, its
    // place (the same size) and its colour and alpha modulation.
    SDL_Rect src{};
    SDL_Rect dst{};
    SDL_Color modulate{255, 255, 255, 255};
    // Mesh: a range of the list's vertices and indices.
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    std::uint64_t hash = 0;  // of everything above but the pointers and ranges' places

    // Pixels it draws: bounds within the clip.
    SDL_Rect Touched() const;
    // Fills and copies are drawn the same whatever clip cuts them; a
    // textured mesh may be sampled differently once a clip cuts into it.
    bool ClipSensitive() const { return kind == Kind::Mesh && texture != nullptr; }
};

class DrawList {
public:
    void Clear();
    void AddFill(SDL_Rect rect, SDL_Color color, const SDL_Rect* clip);
    // src's size is dst's.
    void AddCopy(SDL_Texture* texture, std::uint64_t textureId, SDL_Rect src, SDL_Point dst, SDL_Color modulate,
                 const SDL_Rect* clip);
    // Vertices in screen pixels; indices into them, three a triangle.
    void AddMesh(const SDL_Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount,
                 SDL_Texture* texture, std::uint64_t textureId, const SDL_Rect* clip);

    // Forgets the last command added (its mesh data stays, unused).
    void DropLast() { _commands.pop_back(); }

    const std::vector<DrawCommand>& Commands() const { return _commands; }
    const SDL_Vertex* Vertices(const DrawCommand& c) const { return _vertices.data() + c.firstVertex; }
    const int* Indices(const DrawCommand& c) const { return _indices.data() + c.firstIndex; }
    // The same drawing: kinds, places, colours, textures, clips and mesh data.
    bool Same(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const;

private:
    void Finish(DrawCommand& c, const SDL_Rect* clip);
    std::vector<DrawCommand> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

// The screen rectangles whose pixels differ between a frame that drew
// `before` and one that draws `after`: where commands of either list have no
// equal partner in the other (matched in order), widened to the whole of every
// clip-sensitive command they reach. Clipped to the screen, overlapping ones
// merged; at most kMaxDamageRects (closest merged first). Empty: the same picture.
inline constexpr std::size_t kMaxDamageRects = 8;
std::vector<SDL_Rect> Damage(const DrawList& before, const DrawList& after, SDL_Rect screen);

}  // namespace engine::render
