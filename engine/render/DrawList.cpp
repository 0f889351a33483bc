/*
 * Records a frame's fills, copies and meshes as hashed commands and compares two such recordings
 * to find which screen rectangles need painting again. The Add methods set a command's fields and
 * bounds and end in Finish, which hashes them, so mesh data has to be appended before that call.
 * Damage pairs equal commands of the two lists by hash, confirmed by Same, and collects the boxes
 * of those left unpaired. It then joins and widens the boxes until few enough remain and the
 * textured meshes they reach are covered whole.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine::render {
namespace {

constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;
// Xors in a byte, then multiplies, so the order of the bytes counts. Different commands may still
// share a hash; Same compares their contents afterwards, so that costs time and not a wrong match.
void Mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
template <typename T>
void Mix(std::uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }
// Rectangles that only touch, such as x 0 to 10 and 10 to 20, get width 0 and so count as not
// overlapping.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return !Empty(Intersect(a, b)); }
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Adds a rectangle, merging it with every one it overlaps.
void AddMerged(std::vector<SDL_Rect>& rects, SDL_Rect r) {
    if (Empty(r)) return;
    // The joined box also covers corners that neither part had, so it may reach a rectangle
    // already passed over; the search therefore starts again after each merge. Every merge removes
    // one entry, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (Overlap(rects[i], r)) {
                r = Union(rects[i], r);
                rects.erase(rects.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
}

// Joins the pair whose joint box wastes least until few enough are left.
void Limit(std::vector<SDL_Rect>& rects) {
    while (rects.size() > kMaxDamageRects) {
        std::size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // Pixels the joint box adds. Two 10 x 10 boxes at x 0 and x 20 join to 30 x 10, a
                // waste of 300 - 100 - 100 = 100.
                const long long waste = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        const SDL_Rect joined = Union(rects[bi], rects[bj]);
        // The later index goes first: bj is above bi, so bi still points at the right entry.
        rects.erase(rects.begin() + static_cast<long>(bj));
        rects.erase(rects.begin() + static_cast<long>(bi));
        AddMerged(rects, joined);
    }
}

// How far ahead in the last frame's list a match may be looked for; past it
// the command counts as new (a larger damage, never a wrong one).
constexpr std::size_t kLookAhead = 64;

}  // namespace

SDL_Rect DrawCommand::Touched() const { return clipped ? Intersect(bounds, clip) : bounds; }

void DrawList::Clear() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

// Completes and stores a command. The clip is copied, so the pointer need not outlive the call.
// Bounds are not hashed, as they follow from dst or the vertices.
void DrawList::Finish(DrawCommand& c, const SDL_Rect* clip) {
    c.clipped = clip != nullptr;
    if (clip) c.clip = *clip;
    std::uint64_t h = kFnvBasis;
    Mix(h, c.kind);
    Mix(h, c.clipped);
    if (c.clipped) Mix(h, c.clip);
    Mix(h, c.textureId);
    if (c.kind != DrawCommand::Kind::Mesh) {
        Mix(h, c.src);
        Mix(h, c.dst);
        Mix(h, c.modulate);
    } else {
        // Hashed by content and not by place in the arrays, so a mesh that lands at another offset
        // this frame still matches.
        Mix(h, _vertices.data() + c.firstVertex, sizeof(SDL_Vertex) * c.vertexCount);
        Mix(h, _indices.data() + c.firstIndex, sizeof(int) * c.indexCount);
    }
    c.hash = h;
    _commands.push_back(c);
}

void DrawList::AddFill(SDL_Rect rect, SDL_Color color, const SDL_Rect* clip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.dst = rect;
    c.bounds = rect;
    c.modulate = color;
    Finish(c, clip);
}

// Same tells textures apart by textureId, not by pointer, so a changed picture needs a new id or
// Damage takes the copy for unchanged.
void DrawList::AddCopy(SDL_Texture* texture, std::uint64_t textureId, SDL_Rect src, SDL_Point dst,
                       SDL_Color modulate, const SDL_Rect* clip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.texture = texture;
    c.textureId = textureId;
    c.src = src;
    c.dst = {dst.x, dst.y, src.w, src.h};
    c.bounds = c.dst;
    c.modulate = modulate;
    Finish(c, clip);
}

void DrawList::AddMesh(const SDL_Vertex* vertices, std::size_t vertexCount, const int* indices,
                       std::size_t indexCount, SDL_Texture* texture, std::uint64_t textureId, const SDL_Rect* clip) {
    // No command is added here, so a DropLast after such a call would remove an earlier one.
    if (vertexCount == 0 || indexCount == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Mesh;
    c.texture = texture;
    c.textureId = textureId;
    // The ranges start at the arrays' sizes before the data is appended. Indices stay relative to
    // the mesh's own first vertex, which is where Vertices points.
    c.firstVertex = static_cast<std::uint32_t>(_vertices.size());
    c.vertexCount = static_cast<std::uint32_t>(vertexCount);
    c.firstIndex = static_cast<std::uint32_t>(_indices.size());
    c.indexCount = static_cast<std::uint32_t>(indexCount);
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    _indices.insert(_indices.end(), indices, indices + indexCount);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (std::size_t i = 1; i < vertexCount; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    // A pixel of margin: SDL rounds edges its own way.
    auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v) - 1.0f, -1e8f, 1e8f)); };
    // x from 10.2 to 20.5 gives lo 9 and hi 22, so a width of 13. The clamp keeps huge values
    // within what an int can hold, the width included.
    auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v) + 1.0f, -1e8f, 1e8f)); };
    c.bounds = {lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
    Finish(c, clip);
}

bool DrawList::Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
    if (a.hash != b.hash || a.kind != b.kind || a.clipped != b.clipped || a.textureId != b.textureId) return false;
    if (a.clipped && !SameRect(a.clip, b.clip)) return false;
    if (a.kind != DrawCommand::Kind::Mesh)
        return SameRect(a.src, b.src) && SameRect(a.dst, b.dst) && SameColor(a.modulate, b.modulate);
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
           std::memcmp(Vertices(a), other.Vertices(b), sizeof(SDL_Vertex) * a.vertexCount) == 0 &&
           std::memcmp(Indices(a), other.Indices(b), sizeof(int) * a.indexCount) == 0;
}

std::vector<SDL_Rect> Damage(const DrawList& before, const DrawList& after, SDL_Rect screen) {
    const auto& old = before.Commands();
    const auto& now = after.Commands();
    // The last frame's commands by hash, in order, each list with a cursor.
    std::unordered_map<std::uint64_t, std::pair<std::vector<std::size_t>, std::size_t>> byHash;
    byHash.reserve(old.size());
    for (std::size_t i = 0; i < old.size(); ++i) byHash[old[i].hash].first.push_back(i);
    std::vector<char> oldMatched(old.size(), 0), nowMatched(now.size(), 0);
    std::size_t next = 0;  // matches keep the order: only old commands from here on
    // Each new command takes the first equal old one not before next. With old A B and new B A, B
    // pairs with index 1 and next becomes 2, so A stays unpaired in both lists and its box is
    // redrawn. Order matters because overlapping commands paint differently when swapped.
    for (std::size_t j = 0; j < now.size(); ++j) {
        auto it = byHash.find(now[j].hash);
        if (it == byHash.end()) continue;
        auto& [indices, cursor] = it->second;
        while (cursor < indices.size() && indices[cursor] < next) ++cursor;
        for (std::size_t k = cursor; k < indices.size() && indices[k] < next + kLookAhead; ++k) {
            const std::size_t i = indices[k];
            if (!after.Same(now[j], before, old[i])) continue;
            oldMatched[i] = nowMatched[j] = 1;
            next = i + 1;
            cursor = k + 1;
            break;
        }
    }
    // A moved command is unpaired in both lists: its old place is damaged to uncover what lies
    // beneath, its new place to draw it.
    std::vector<SDL_Rect> rects;
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!oldMatched[i]) AddMerged(rects, Intersect(old[i].Touched(), screen));
    for (std::size_t j = 0; j < now.size(); ++j)
        if (!nowMatched[j]) AddMerged(rects, Intersect(now[j].Touched(), screen));
    // A clip-sensitive command that has to be drawn again is drawn whole.
    for (bool grew = true; grew;) {
        // Joining boxes may reach further meshes, so this runs before every check; the last round
        // adds nothing, so the limit still holds on return.
        Limit(rects);
        grew = false;
        for (const DrawCommand& c : now) {
            if (!c.ClipSensitive()) continue;
            // Reach is tested with the clipped box, since nothing is drawn outside it, but cover
            // needs the unclipped one. Both are cut to the screen, as the damage boxes are, or a
            // mesh partly off screen could never count as covered.
            const SDL_Rect touched = Intersect(c.Touched(), screen);
            const SDL_Rect whole = Intersect(c.bounds, screen);
            bool reached = false, covered = false;
            for (const SDL_Rect& r : rects) {
                reached = reached || Overlap(r, touched);
                covered = covered || Contains(r, whole);
            }
            if (reached && !covered) {
                AddMerged(rects, whole);
                grew = true;
            }
        }
    }
    return rects;
}

}  // namespace engine::render
