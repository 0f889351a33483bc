/*
 * Turns the canvas's draw items into a list of fills, copies and triangle meshes in screen pixels,
 * then runs that list on an SDL renderer. Two lists alternate, so that a target which keeps its
 * pixels can be redrawn just where the new list differs from the last one. Glyphs, sprite shapes,
 * poses, tinted copies and pictures come from texture caches, which are trimmed after the list has
 * run because commands hold raw texture pointers. A renderer draws either to a surface of its own
 * or to a window, and for a window Present must follow a draw to show it.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/RawImage.h"
#include "engine/canvas/graphics/SpriteCatalog.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/PoseCache.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/TextureLedger.h"
#include "engine/render/TintCache.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/FontMeasurer.h"

namespace engine::render {
namespace {

// Pixels per local unit of a placement.
float PixelsPerUnit(const Affine2D& m) {
    // The square root of the area scale, so uneven scales give their geometric mean: 2 by 8 has
    // determinant 16 and yields 4. A collapsed placement yields 0, which AddItem takes as nothing
    // to draw.
    const float det = std::fabs(m.Determinant());
    return det > 1e-12f ? std::sqrt(det) : 0.0f;
}
// Mirrored placements fail as well as rotated ones, since both scales must be positive. The
// copying paths rely on this: a plain texture copy can neither turn nor flip.
bool AxisAligned(const Affine2D& m) {
    return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d > 0;
}

// The largest centred rectangle of the native aspect inside r. A 2:1 picture in a 100x100
// rectangle keeps the width 100, gets the height 50 and moves 25 along y. An empty size on either
// side returns r unchanged, which also avoids dividing by zero.
Rect FitAspect(const Rect& r, Vec2 native) {
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = native.x / native.y;
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// The antialiasing fringe of a rectangle's edges: none when they run along
// pixel rows and columns, where a fringe would only blur them.
float RectFeather(const Affine2D& m, float ppu) { return AxisAligned(m) || ppu <= 0 ? 0.0f : 1.0f / ppu; }

// Rectangles are half open, so one covering 0 to 10 and one starting at 10 do not overlap. An
// empty rectangle overlaps nothing.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h && a.w > 0 && a.h > 0 &&
           b.w > 0 && b.h > 0;
}
// Always gives a rectangle that Overlap can judge: without common pixels the result is all zero
// instead of whatever SDL left in r.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    return SDL_IntersectRect(&a, &b, &r) ? r : SDL_Rect{0, 0, 0, 0};
}

// Whether the machine has a graphics device a driver could draw with.
bool HasGraphicsDevice() {
    // With the error code, a missing or unreadable directory gives an empty range, and so false,
    // instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

// Whether an OpenGL renderer draws through a software rasteriser (Mesa's
// llvmpipe and the like), which SDL's own software renderer outdraws.
bool DrawsWithSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    // Six characters are compared, so the OpenGL ES drivers, whose names start the same way, are
    // examined too. Any other driver answers false.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL at run time, so no direct link to an OpenGL library is needed.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string_view n(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (n.find(soft) != std::string_view::npos) return true;
    return false;
}

}  // namespace

// A renderer's whole state. Either window is set, and is not owned, or surface is, and is freed by
// Release. The caches hold textures of sdl, so they must go before it does.
struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<GlyphCache> glyphs;
    std::unique_ptr<ShapeCache> shapes;
    std::unique_ptr<PoseCache> poses;
    std::unique_ptr<TintCache> tints;  // software targets only
    // Raw images' pictures by name (a null texture: no such picture).
    struct NoInfo {};
    // The count and byte bounds handed to the picture cache. At 4 bytes a pixel, 32 MiB is eight
    // pictures of 1024x1024.
    static constexpr std::size_t kPictures = 64;
    static constexpr std::size_t kPictureBytes = 32u << 20;
    std::unique_ptr<TextureLru<std::string, NoInfo>> pictures;
    // Sprite names already reported as unknown, so each is logged once and not on every frame.
    std::set<std::string> warned;
    Color clear{250 / 255.0f, 246 / 255.0f, 236 / 255.0f, 1};
    // Forces the next Draw to cover the whole target; Draw clears it when it is done.
    bool invalid = true;
    bool retained = true;  // the target keeps its pixels from frame to frame
    bool software = true;
    bool vsync = false;
    std::uint64_t frames = 0;
    int width = 0, height = 0;
    // The last drawn frame's commands and the one being made.
    DrawList lists[2];
    // lists[last] describes what the target shows, and lists[1 - last] is free for building the
    // next frame. Draw swaps the two at its end.
    int last = 0;
    bool haveLast = false;
    std::int64_t drawnPixels = 0;
    std::vector<SDL_Rect> unshown;  // drawn since the last Present
    // A whole frame was drawn since the last Present, so the rectangles in unshown no longer tell
    // everything that changed.
    bool unshownAll = false;
    // Scratch space of AddMesh, a member so that its storage is reused from mesh to mesh.
    std::vector<SDL_Vertex> verts;

    ~Impl() { Release(); }

    // The lists are cleared as well because their commands point at textures that have just gone.
    // Without a last list the next Draw cannot compare and covers the whole target.
    void ReleaseCaches() {
        glyphs.reset();
        shapes.reset();
        poses.reset();
        tints.reset();
        pictures.reset();
        lists[0].Clear();
        lists[1].Clear();
        haveLast = false;
    }

    // Every cached texture goes; the caches stay for the next frame.
    void EmptyCaches() {
        // The last list still names textures that are gone now. Marking the frame invalid makes
        // the next Draw whole, so it is not compared with that list.
        if (glyphs) glyphs->Clear();
        if (shapes) shapes->Clear();
        if (poses) poses->Clear();
        if (tints) tints->Clear();
        if (pictures) pictures->Clear();
        invalid = true;
    }

    // Needs sdl and software set beforehand: every texture belongs to sdl, and software decides
    // whether there is a tint cache. A null tints is therefore normal on an accelerated target.
    void MakeCaches() {
        glyphs = std::make_unique<GlyphCache>(sdl);
        shapes = std::make_unique<ShapeCache>(sdl);
        poses = std::make_unique<PoseCache>(sdl);
        if (software) tints = std::make_unique<TintCache>(sdl);
        pictures = std::make_unique<TextureLru<std::string, NoInfo>>(kPictures, kPictureBytes);
    }

    // The order matters: textures before their renderer, and the renderer before the surface it
    // draws into. Pointers are nulled, so a second call, as from the destructor, does nothing
    // more.
    void Release() {
        ReleaseCaches();
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }

    // Replaces the headless target, losing its pixels and every cached texture. On failure sdl
    // stays null, and Draw then returns without drawing.
    bool MakeSurface(int w, int h) {
        Release();
        w = std::max(1, w);
        h = std::max(1, h);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            Log::Error("[Render] cannot make a {}x{} surface: {}", w, h, SDL_GetError());
            return false;
        }
        sdl = SDL_CreateSoftwareRenderer(surface);
        if (!sdl) {
            Log::Error("[Render] cannot make the software renderer: {}", SDL_GetError());
            return false;
        }
        // Set on success alone, so after a failed resize the old size still differs from Display's
        // and the next Sync tries again.
        width = w;
        height = h;
        MakeCaches();
        invalid = true;
        return true;
    }

    // The drawing size and engine::Display agree before drawing.
    void Sync() {
        // With a window the renderer's output size leads and Display follows. Without one Display
        // leads and the surface is made anew to match, which replaces sdl and the caches. Draw
        // therefore calls this before it collects any command.
        if (window) {
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(sdl, &w, &h) == 0 && (w != width || h != height)) {
                width = std::max(1, w);
                height = std::max(1, h);
                invalid = true;
            }
            if (Display::Width() != width || Display::Height() != height) Display::SetSize(width, height);
        } else if (Display::Width() != width || Display::Height() != height) {
            MakeSurface(Display::Width(), Display::Height());
        }
    }

    // ---- making the frame's commands ----

    SDL_Rect Screen() const { return {0, 0, width, height}; }

    // Takes the vertices from local units through world to screen pixels; texture coordinates pass
    // unchanged. The screen check is left to AddScreenMesh.
    void AddMesh(DrawList& out, const Mesh& m, const Affine2D& world, SDL_Texture* tex, std::uint64_t texId,
                 const SDL_Rect* clip) {
        if (m.empty()) return;
        verts.resize(m.vertices.size());
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const MeshVertex& v = m.vertices[i];
            const Vec2 s = Display::WorldToScreen(world.Apply(v.pos));
            verts[i] = {{s.x, s.y}, ToSdlColor(v.color), {v.uv.x, v.uv.y}};
        }
        AddScreenMesh(out, verts.data(), verts.size(), m.indices.data(), m.indices.size(), tex, texId, clip);
    }

    void AddScreenMesh(DrawList& out, const SDL_Vertex* v, std::size_t n, const int* idx, std::size_t k,
                       SDL_Texture* tex, std::uint64_t texId, const SDL_Rect* clip) {
        // The list may add no command for a mesh. Without this count an earlier command would then
        // be tested, and perhaps dropped, in its place.
        const std::size_t before = out.Commands().size();
        out.AddMesh(v, n, idx, k, tex, texId, clip);
        // Off the screen: nothing to draw (the list keeps its vertices, unused).
        if (out.Commands().size() > before && !Overlap(out.Commands().back().Touched(), Screen())) out.DropLast();
    }

    void AddCopy(DrawList& out, SDL_Texture* tex, std::uint64_t texId, SDL_Rect src, SDL_Point dst, SDL_Color mod,
                 const SDL_Rect* clip) {
        // Callers rely on this test: a cache entry with a null texture and a shape band of no
        // width both end here as nothing to draw.
        if (!tex || mod.a == 0 || src.w <= 0 || src.h <= 0) return;
        // The target has the source's size, so a copy never scales. This clipped rectangle serves
        // the visibility test alone; the command gets the full source and its clip.
        SDL_Rect touched{dst.x, dst.y, src.w, src.h};
        if (clip) touched = Intersect(touched, *clip);
        if (!Overlap(touched, Screen())) return;
        out.AddCopy(tex, texId, src, dst, mod, clip);
    }

    // A glyph texture over a local rectangle. On an unrotated placement it
    // lands on whole pixels at its own size, so text stays crisp: the run's
    // upright form copied with the colour, or, for a colour that varies over
    // it (a gradient effect), the run's own pixels on the same two triangles.
    // Else the run's own pixels mapped onto the placed quad.
    void AddGlyph(DrawList& out, const GlyphTexture& g, const Rect& r, const Affine2D& world, const ColorFn& color,
                  bool snap, bool upright, const SDL_Rect* clip) {
        Mesh m;
        AddQuad(m, r, {0, 0, 1, 1}, color);
        if (!snap) {
            AddMesh(out, m, world, g.texture, g.id, clip);
            return;
        }
        // Vertex 3 is the top-left corner.
        const Vec2 tl = Display::WorldToScreen(world.Apply(m.vertices[3].pos));
        // Rounding the top-left corner, and taking the size from the texture and not from r, puts
        // one texel on each pixel.
        const float x = std::round(tl.x), y = std::round(tl.y);
        // False for NaN as well as for huge values, neither of which could be converted to int.
        if (!(std::fabs(x) < 1e8f && std::fabs(y) < 1e8f)) return;
        // The upright texture holds just the part of the run inside g.box, so the box's offset is
        // added to the corner. One corner's colour is enough, as callers ask for upright only
        // without a gradient.
        if (upright) {
            AddCopy(out, g.texture, g.id, {0, 0, g.box.w, g.box.h},
                    {static_cast<int>(x) + g.box.x, static_cast<int>(y) + g.box.y}, ToSdlColor(m.vertices[3].color),
                    clip);
            return;
        }
        const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
        // Bottom-left, bottom-right, top-right, top-left, with y growing downwards: the same
        // corner order as the quad's vertices, whose colours, texture coordinates and indices are
        // reused below.
        const Vec2 screen[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
        SDL_Vertex v[4];
        for (std::size_t i = 0; i < 4; ++i)
            v[i] = {{screen[i].x, screen[i].y}, ToSdlColor(m.vertices[i].color),
                    {m.vertices[i].uv.x, m.vertices[i].uv.y}};
        AddScreenMesh(out, v, 4, m.indices.data(), 6, g.texture, g.id, clip);
    }

    // Loads a picture on its first use and hands its texture id back through id. A failure is
    // stored too, with a null texture, so while that entry stays the file is not tried again on
    // each frame.
    SDL_Texture* Picture(const std::string& name, std::uint64_t& id) {
        if (auto* e = pictures->Find(name)) {
            id = e->id;
            return e->texture;
        }
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        // The name becomes part of a path, so an invalid one is never tried as a file. It ends as
        // a null entry without a warning.
        if (Resources::IsValidName(name)) {
            const std::string path = AppFolders::ResourcesPath() + "/" + name + ".png";
            if (SDL_Surface* s = IMG_Load(path.c_str())) {
                tex = TextureLedger::CreateFromSurface(sdl, s);
                // Read before the surface is freed; the sizes give the entry's byte count below.
                w = s->w;
                h = s->h;
                SDL_FreeSurface(s);
                if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            } else {
                Log::Warning("[Render] no picture '{}' for a raw image", name);
            }
        }
        auto& e = pictures->Insert(name, tex, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, {});
        id = e.id;
        return e.texture;
    }

    // The item's clip in screen pixels; false when it hides everything.
    bool ClipFor(const CanvasDrawItem& item, SDL_Rect& out, bool& clipped) const {
        // Starts from the item's own clip and narrows it by each mask in turn. A mask counts as
        // the bounding box of its placed corners, so a 100x100 mask turned by 45 degrees clips to
        // a box of about 141x141.
        std::optional<Rect> clip = item.clipScreen;
        for (const CanvasMaskRef& m : item.masks) {
            const Rect& r = m.rect;
            std::array<Vec2, 4> pts = {Display::WorldToScreen(m.localToWorld.Apply({r.xMin(), r.yMin()})),
                                       Display::WorldToScreen(m.localToWorld.Apply({r.xMin(), r.yMax()})),
                                       Display::WorldToScreen(m.localToWorld.Apply({r.xMax(), r.yMax()})),
                                       Display::WorldToScreen(m.localToWorld.Apply({r.xMax(), r.yMin()}))};
            const Rect box = Rect::Bounds(pts);
            clip = clip ? Rect::Intersect(*clip, box) : box;
        }
        clipped = clip.has_value();
        if (!clip) return true;
        // Clamped before rounding so that the result fits an int.
        auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); };
        // Edges are rounded, not sizes, so clips that share an edge meet without a gap. From 10.4
        // with a width of 5.2 the edges are 10 and 16, six pixels wide.
        const int x0 = px(clip->x), y0 = px(clip->y);
        const int x1 = px(clip->x + clip->width), y1 = px(clip->y + clip->height);
        // A clip can also vanish by rounding: 10.6 to 11.3 gives 11 and 11, and the item is
        // skipped.
        if (x1 <= x0 || y1 <= y0) return false;
        out = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }

    void AddText(DrawList& out, const CanvasDrawItem& item, Text& t, float ppu, const ColorFn& color,
                 const SDL_Rect* clip) {
        // Each line is cut into runs of one face, and each run is drawn as one texture from the
        // glyph cache. Text whose font is not found, or whose size is not positive, draws nothing.
        text::FontAsset* asset = text::FontMeasurer::AssetFor(t.font());
        const float em = t.fontSize();
        if (!asset || em <= 0) return;
        const TextLayout& lay = t.Layout();
        const std::u32string& s = t.DisplayText();
        const float want = em * ppu;
        // Glyphs are drawn at whole pixel sizes within the face's limits. u converts their pixels
        // back to local units: an em of 20.5 at 1.5 pixels per unit wants 30.75, is drawn at 31,
        // and u is 20.5 / 31, about 0.66.
        const int px = std::clamp(static_cast<int>(std::lround(want)), 1, text::FontFace::kMaxPixelSize);
        const float u = em / static_cast<float>(px);
        // Above the largest glyph size the texture has to be stretched, so it goes through the
        // mesh path and not onto whole pixels.
        const bool snap = AxisAligned(item.localToWorld) && want <= static_cast<float>(text::FontFace::kMaxPixelSize);
        const bool upright = snap && !item.gradient;
        for (const TextLine& line : lay.lines) {
            // The line's end is held to the text's length, and trailing blanks are cut as they
            // have nothing to show.
            std::size_t b = line.begin, e = std::min(line.end, s.size());
            while (e > b && (s[e - 1] == U' ' || s[e - 1] == U'\n')) --e;
            if (e <= b) continue;
            const std::u32string_view sub(s.data() + b, e - b);
            // Local y grows upwards, so the baseline is the ascent below the line's top.
            const float baseline = line.top - lay.ascent;
            for (const text::TextRun& run : asset->SplitRuns(sub)) {
                const GlyphTexture* g = glyphs->Run(
                    run.face, px, std::u32string(sub.substr(run.begin, run.end - run.begin)), upright);
                if (!g) continue;
                // Run positions count from the start of sub, while the layout's glyphs count from
                // the start of the text, hence the added b.
                const float x0 = lay.glyphs[b + run.begin].x;
                const float top = baseline + g->ascent * u;
                // r is given by its lower edge, so the texture's height is taken off the top.
                const Rect r{x0, top - static_cast<float>(g->height) * u, static_cast<float>(g->width) * u,
                             static_cast<float>(g->height) * u};
                AddGlyph(out, *g, r, item.localToWorld, color, snap, upright, clip);
            }
        }
    }

    // Draws the sprite's icon as a single glyph, its em a fraction of the rectangle's shorter
    // side. The caller has checked that d.icon holds a value.
    void AddIcon(DrawList& out, const CanvasDrawItem& item, const SpriteDef& d, const Rect& rect, float ppu,
                 const ColorFn& color, const SDL_Rect* clip) {
        text::FontAsset* asset = text::FontLibrary::Get(d.iconFont);
        if (!asset) return;
        const float em = d.iconScale * std::min(rect.width, rect.height);
        if (em <= 0) return;
        const float want = em * ppu;
        const int px = std::clamp(static_cast<int>(std::lround(want)), 1, text::FontFace::kMaxPixelSize);
        const float u = em / static_cast<float>(px);
        const bool snap = AxisAligned(item.localToWorld) && want <= static_cast<float>(text::FontFace::kMaxPixelSize);
        const bool upright = snap && !item.gradient;
        const GlyphTexture* g = glyphs->Run(asset->FaceFor(*d.icon), px, std::u32string(1, *d.icon), upright);
        if (!g) return;
        // The middle of the ink, not of the whole glyph texture, goes to the rectangle's centre,
        // so uneven margins do not push the icon aside. With ink from 4 to 20 the middle is 12,
        // and at u = 0.5 the texture starts 6 units left of the centre.
        const float cx = static_cast<float>(g->inkLeft + g->inkRight) * 0.5f;
        const float cy = static_cast<float>(g->inkTop + g->inkBottom) * 0.5f;
        const Vec2 c = rect.center();
        const float left = c.x - cx * u, top = c.y + cy * u;
        const Rect r{left, top - static_cast<float>(g->height) * u, static_cast<float>(g->width) * u,
                     static_cast<float>(g->height) * u};
        AddGlyph(out, *g, r, item.localToWorld, color, snap, upright, clip);
    }

    // An unrotated rectangle of one colour: the pixels the triangles of its
    // mesh would cover (those whose left and top edges lie inside it).
    void AddPlainRect(DrawList& out, const CanvasDrawItem& item, const Rect& rect, const SDL_Rect* clip) {
        const Affine2D& m = item.localToWorld;
        // Local y grows upwards and screen y downwards, so yMax gives the top edge on the screen.
        const Vec2 a = Display::WorldToScreen(m.Apply({rect.xMin(), rect.yMax()}));
        const Vec2 b = Display::WorldToScreen(m.Apply({rect.xMax(), rect.yMin()}));
        auto px = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f))); };
        // All four edges are floored: 10.3 to 20.7 fills pixels 10 to 19. Neighbours sharing an
        // edge floor the same value and so neither overlap nor leave a gap, but a rectangle lying
        // inside one pixel column or row draws nothing.
        const int x0 = px(a.x), y0 = px(a.y), x1 = px(b.x), y1 = px(b.y);
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Color c = ToSdlColor(item.color);
        if (c.a == 0) return;
        const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        if (!Overlap(clip ? Intersect(r, *clip) : r, Screen())) return;
        out.AddFill(r, c, clip);
    }

    // A sprite's shape from the shape cache: its texture copied to whole
    // pixels with the item's colour. False when the cache cannot hold it.
    bool AddCachedShape(DrawList& out, const CanvasDrawItem& item, const SpriteDef& d, const Rect& rect,
                        float ppuMultiplier, const SDL_Rect* clip) {
        const Affine2D& m = item.localToWorld;
        const Vec2 corner = Display::WorldToScreen(m.Apply({rect.xMin(), rect.yMax()}));
        // Also false for NaN. The caller then falls back to a mesh.
        if (!(std::fabs(corner.x) < 1e7f && std::fabs(corner.y) < 1e7f)) return false;
        float px = std::floor(corner.x), py = std::floor(corner.y);
        auto step = [](float f, float& whole) {
            // Rounds the corner's fraction to one of a few steps, so that shapes at nearly the
            // same place share a texture. With 4 steps, for instance, 0.9 rounds to 1, which
            // becomes the fraction 0 in the next pixel.
            float q = std::round(f * ShapeCache::kSubpixelSteps) / ShapeCache::kSubpixelSteps;
            if (q >= 1.0f) {
                q = 0;
                whole += 1;
            }
            return q;
        };
        // The fraction is worked out before step runs, so raising px or py inside it does not
        // disturb its own input.
        const float qx = step(corner.x - px, px), qy = step(corner.y - py, py);
        const ShapeTexture* t = shapes->Get(d, rect.size(), {m.a, m.d}, ppuMultiplier, {qx, qy});
        if (!t) return false;
        // The shape covers no pixel. That counts as drawn, so that the caller does not build a
        // mesh for it.
        if (!t->texture) return true;
        const SDL_Color mod = ToSdlColor(item.color);
        const int x = static_cast<int>(px) + t->left, y = static_cast<int>(py) + t->top;
        const SDL_Rect& k = t->core;
        // No core was found, so the texture is copied in one piece.
        if (k.w <= 0) {
            AddCopy(out, t->texture, t->id, {0, 0, t->width, t->height}, {x, y}, mod, clip);
            return true;
        }
        // The core as a fill of its colour as the copy would tint it, the
        // bands around it copied: above, below, left, right.
        auto tint = [](Uint8 c, Uint8 m) { return static_cast<Uint8>(c * m / 255); };
        // Whole-number scaling that rounds down: 200 tinted by 128 gives 25600 / 255 = 100. The
        // alpha is the item's alone.
        const SDL_Color fill{tint(t->coreColor.r, mod.r), tint(t->coreColor.g, mod.g), tint(t->coreColor.b, mod.b),
                             mod.a};
        // The four bands and the core tile the texture without overlapping, so a translucent item
        // is not blended twice anywhere. For a 100x60 texture with its core at (10, 8), 80x44
        // large, they are 100x8 above and below and 10x44 left and right.
        const SDL_Rect bands[4] = {{0, 0, t->width, k.y},
                                   {0, k.y + k.h, t->width, t->height - k.y - k.h},
                                   {0, k.y, k.x, k.h},
                                   {k.x + k.w, k.y, t->width - k.x - k.w, k.h}};
        for (const SDL_Rect& b : bands) AddCopy(out, t->texture, t->id, b, {x + b.x, y + b.y}, mod, clip);
        if (fill.a > 0) {
            const SDL_Rect r{x + k.x, y + k.y, k.w, k.h};
            if (Overlap(clip ? Intersect(r, *clip) : r, Screen())) out.AddFill(r, fill, clip);
        }
        return true;
    }

    // A skeleton's pose from the pose cache, on an unrotated placement in an
    // opaque colour: its texture copied to whole pixels. False when it is to
    // be drawn as a mesh.
    bool AddCachedPose(DrawList& out, const CanvasDrawItem& item, const std::vector<media::DrawnShape>& pose,
                       float ppu, const SDL_Rect* clip) {
        const Affine2D& m = item.localToWorld;
        if (!AxisAligned(m) || item.color.a < 1.0f) return false;
        const Vec2 origin = Display::WorldToScreen(m.Apply({0, 0}));
        if (!(std::fabs(origin.x) < 1e7f && std::fabs(origin.y) < 1e7f)) return false;
        // Unlike a shape's, the fraction goes to the cache unrounded, so a pose that moves by part
        // of a pixel gets another texture.
        const float px = std::floor(origin.x), py = std::floor(origin.y);
        const PoseTexture* t = poses->Get(pose, media::SkeletonGraphic::kUnitsPerSkeletonUnit, {m.a, m.d}, ppu,
                                          {origin.x - px, origin.y - py}, item.color);
        if (!t) return false;
        // The modulation is white because the item's colour is already in the texture. For a pose
        // that covers no pixel the texture is null and AddCopy drops it, yet the result is true,
        // so no mesh is built.
        AddCopy(out, t->texture, t->id, {0, 0, t->width, t->height},
                {static_cast<int>(px) + t->left, static_cast<int>(py) + t->top}, {255, 255, 255, 255}, clip);
        return true;
    }

    void AddImage(DrawList& out, const CanvasDrawItem& item, Image& img, float ppu, const ColorFn& color,
                  const SDL_Rect* clip) {
        Rect rect = item.rect;
        const SpriteDef* d = img.sprite().empty() ? nullptr : SpriteLibrary::Find(img.sprite());
        // insert reports true just the first time a name is added, which is when the warning is
        // logged.
        if (!d && !img.sprite().empty() && warned.insert(img.sprite()).second)
            Log::Warning("[Render] unknown sprite '{}'; drawn as a plain rectangle", img.sprite());
        if (d && img.preserveAspect() && d->size) rect = FitAspect(rect, *d->size);
        const bool filled = img.type() == ImageType::Filled;
        // A fill of 1 or more needs no cutting, so such an image may still use the cached shape or
        // the plain rectangle.
        const bool whole = !filled || img.fillAmount() >= 1.0f;
        const bool none = filled && img.fillAmount() <= 0.0f;
        // AddCachedShape comes last on purpose: it adds commands to the list, so it must not run
        // unless the other conditions hold. If it returns false, the mesh below takes over.
        const bool cached = d && d->shape != ShapeKind::None && whole && !item.gradient &&
                            AxisAligned(item.localToWorld) &&
                            AddCachedShape(out, item, *d, rect, img.pixelsPerUnitMultiplier(), clip);
        const bool plain = !d && whole && !item.gradient && AxisAligned(item.localToWorld);
        if (plain) AddPlainRect(out, item, rect, clip);
        // The general path for gradients, rotation, partial fills and shapes the cache refused. A
        // sprite without a shape leaves m empty, and AddMesh then adds nothing.
        if (!cached && !plain && !none) {
            Mesh m;
            if (!d) {
                AddConvex(m, RectOutline(rect), rect.center(), color, RectFeather(item.localToWorld, ppu));
            } else if (d->shape != ShapeKind::None) {
                AddSpriteShape(m, *d, rect, img.pixelsPerUnitMultiplier(), ppu, AxisAligned(item.localToWorld),
                               color);
            }
            // Cut after the mesh is built, so colours and outline come from the full rectangle and
            // not from the filled part.
            if (filled)
                m = ClipToFill(m, rect, img.fillMethod(), img.fillOrigin(), img.fillAmount(), img.fillClockwise());
            AddMesh(out, m, item.localToWorld, nullptr, 0, clip);
        }
        // Added after the shape, so it lies on top. A partly filled image shows its icon whole; at
        // a fill of 0 there is none.
        if (d && d->icon && (!filled || img.fillAmount() > 0)) {
            const Color ic = d->iconColor;
            AddIcon(out, item, *d, rect, ppu, [&](Vec2 p) { return ic * color(p); }, clip);
        }
    }

    void AddRaw(DrawList& out, const CanvasDrawItem& item, RawImage& raw, float ppu, const ColorFn& color,
                const SDL_Rect* clip) {
        std::uint64_t id = 0;
        SDL_Texture* tex = raw.texture().empty() ? nullptr : Picture(raw.texture(), id);
        Mesh m;
        // Without a picture, whether unnamed or not loaded, the item becomes a rectangle in its
        // own colour.
        if (!tex) {
            AddConvex(m, RectOutline(item.rect), item.rect.center(), color, RectFeather(item.localToWorld, ppu));
            AddMesh(out, m, item.localToWorld, nullptr, 0, clip);
            return;
        }
        const Rect& uv = raw.uvRect();
        // uvRect counts v from the bottom and the texture from the top. The bottom quarter, y 0
        // and height 0.25, therefore starts at 1 - 0.25 = 0.75.
        AddQuad(m, item.rect, {uv.x, 1.0f - (uv.y + uv.height), uv.width, uv.height}, color);
        AddMesh(out, m, item.localToWorld, tex, id, clip);
    }

    // Adds one item's commands according to its graphic's type, the first match deciding; a type
    // without a case of its own is drawn as its rectangle. A skeleton tries the pose cache when it
    // has no gradient, and is drawn as a mesh if that fails.
    void AddItem(DrawList& out, const CanvasDrawItem& item) {
        if (!item.visible || !item.graphic || item.color.a <= 0.0f) return;
        const float ppu = PixelsPerUnit(item.localToWorld);
        if (ppu <= 0) return;
        SDL_Rect clipRect{};
        bool clipped = false;
        if (!ClipFor(item, clipRect, clipped)) return;
        // Null stands for no clip, which the Add functions keep apart from an empty one; ClipFor
        // has already ended the item in that case.
        const SDL_Rect* clip = clipped ? &clipRect : nullptr;
        const Color base = item.color;
        const GradientEffect* ge = item.gradient;
        const Rect rect = item.rect;
        // Colour at a local point: the item's own, multiplied by the gradient there if one is set.
        // One function lets the mesh builders treat both cases alike.
        ColorFn color = [base, ge, rect](Vec2 p) {
            return ge ? base * GradientAt(ge->from(), ge->to(), ge->direction(), rect, p) : base;
        };
        if (auto* t = dynamic_cast<Text*>(item.graphic)) {
            AddText(out, item, *t, ppu, color, clip);
        } else if (auto* img = dynamic_cast<Image*>(item.graphic)) {
            AddImage(out, item, *img, ppu, color, clip);
        } else if (auto* raw = dynamic_cast<RawImage*>(item.graphic)) {
            AddRaw(out, item, *raw, ppu, color, clip);
        } else if (auto* sk = dynamic_cast<media::SkeletonGraphic*>(item.graphic)) {
            // Only a drawn skeleton has a pose to show; others draw nothing.
            if (auto* drawn = dynamic_cast<const media::ShapeSkeleton*>(sk->Skeleton());
                drawn && !(!ge && AddCachedPose(out, item, drawn->Pose(), ppu, clip)))
                AddMesh(out, PoseMesh(drawn->Pose(), media::SkeletonGraphic::kUnitsPerSkeletonUnit, color, ppu),
                        item.localToWorld, nullptr, 0, clip);
        } else if (!ge && AxisAligned(item.localToWorld)) {
            AddPlainRect(out, item, rect, clip);
        } else {
            Mesh m;
            AddConvex(m, RectOutline(rect), rect.center(), color, RectFeather(item.localToWorld, ppu));
            AddMesh(out, m, item.localToWorld, nullptr, 0, clip);
        }
    }

    // ---- drawing them ----

    // The commands that reach the region (the whole target without one).
    void Run(const DrawList& list, const SDL_Rect* region) {
        // Commands run in list order, so later items cover earlier ones. With a region, a command
        // that misses it is skipped and the rest are clipped to it, which keeps the pixels outside
        // as they were.
        for (const DrawCommand& c : list.Commands()) {
            SDL_Rect clip{};
            const SDL_Rect* use = c.clipped ? &c.clip : nullptr;
            if (region) {
                if (!Overlap(c.Touched(), *region)) continue;
                clip = c.clipped ? Intersect(c.clip, *region) : *region;
                use = &clip;
            }
            // Set for each command, null included, since the renderer would otherwise keep the
            // clip of the one before.
            SDL_RenderSetClipRect(sdl, use);
            if (c.kind == DrawCommand::Kind::Fill) {
                // Opaque: the same pixels as blending, written straight.
                SDL_SetRenderDrawBlendMode(sdl, c.modulate.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, c.modulate.r, c.modulate.g, c.modulate.b, c.modulate.a);
                SDL_RenderFillRect(sdl, &c.dst);
                // SDL draws untextured geometry with this same blend mode, so it has to be
                // restored for meshes that follow.
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            } else if (c.kind == DrawCommand::Kind::Copy) {
                const SDL_Color& m = c.modulate;
                SDL_Texture* tex = c.texture;
                // The bitwise and is 255 only for white: 255 & 255 & 128 is 128. White needs no
                // tinted copy, and translucent colours use the modulation below.
                if (tints && m.a == 255 && (m.r & m.g & m.b) != 255)
                    if (SDL_Texture* tinted = tints->Get(c.texture, c.textureId, m)) tex = tinted;
                // A tinted copy already carries the colour. The original texture keeps its
                // modulation between copies, so it is set each time, even to white.
                if (tex == c.texture) {
                    SDL_SetTextureColorMod(tex, m.r, m.g, m.b);
                    SDL_SetTextureAlphaMod(tex, m.a);
                }
                SDL_RenderCopy(sdl, tex, &c.src, &c.dst);
            } else {
                SDL_RenderGeometry(sdl, c.texture, list.Vertices(c), static_cast<int>(c.vertexCount), list.Indices(c),
                                   static_cast<int>(c.indexCount));
            }
        }
    }

    // Builds and draws one frame. Without whole it redraws just the changed regions when the
    // target's pixels can be relied on.
    void Draw(bool whole) {
        // Comes first because it may replace sdl and the caches, whose textures the new commands
        // will point at.
        Sync();
        if (!sdl) return;
        // Brings the canvases up to date before Build reads them.
        Canvas::ForceUpdateCanvases();
        DrawList& now = lists[1 - last];
        now.Clear();
        for (const CanvasDrawLayer& layer : CanvasDrawList::Build())
            for (const CanvasDrawItem& item : layer.items) AddItem(now, item);

        const SDL_Rect screen = Screen();
        std::vector<SDL_Rect> rects;
        // Any of these means the pixels or the list of the last frame cannot be built upon.
        whole = whole || invalid || !retained || !haveLast;
        if (!whole) {
            rects = Damage(lists[last], now, screen);
            // Summed in 64 bits and compared with half the target: at 800x600 a damage of more
            // than 240000 pixels makes the draw whole.
            std::int64_t area = 0;
            for (const SDL_Rect& r : rects) area += static_cast<std::int64_t>(r.w) * r.h;
            // Most of the screen: one pass over it is cheaper than several.
            whole = area * 2 > static_cast<std::int64_t>(width) * height;
        }
        const SDL_Color c = ToSdlColor(clear);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        // Without blending, the clear colour replaces the old pixels.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        if (whole) {
            SDL_RenderSetClipRect(sdl, nullptr);
            SDL_RenderClear(sdl);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            Run(now, nullptr);
            drawnPixels = static_cast<std::int64_t>(width) * height;
            unshownAll = true;
        } else {
            drawnPixels = 0;
            for (const SDL_Rect& r : rects) {
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_RenderSetClipRect(sdl, &r);
                SDL_RenderFillRect(sdl, &r);
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                Run(now, &r);
                drawnPixels += static_cast<std::int64_t>(r.w) * r.h;
                // Collected over several draws until Present sends them to the window.
                unshown.push_back(r);
            }
        }
        SDL_RenderSetClipRect(sdl, nullptr);
        // SDL may queue its draws. PixelAt and Capture read a headless surface directly, so the
        // pixels have to be in it by now.
        SDL_RenderFlush(sdl);
        last = 1 - last;
        haveLast = true;
        // Trimmed only after the list has run, because its commands use these textures.
        glyphs->EndFrame();
        shapes->EndFrame();
        poses->EndFrame();
        if (tints) tints->EndFrame();
        pictures->EndFrame();
        // From here on RenderIfChanged reports no change until a canvas changes or the frame is
        // invalidated.
        Canvas::MarkAllDrawn();
        invalid = false;
        ++frames;
    }

    // The target's pixels as a new surface, which the caller must free, or null on failure. A
    // headless surface is copied; a window's pixels are read back from its renderer.
    SDL_Surface* Capture() const {
        if (surface) {
            SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            return copy;
        }
        if (!sdl) return nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        return s;
    }
};

namespace {
// The renderers that now exist, not owned. As a local static the list is made on first use,
// whichever code asks first.
std::vector<Renderer*>& Live() {
    static std::vector<Renderer*> live;
    return live;
}
}  // namespace

// Constructor and destructor keep the list of live renderers, so DropAllCaches never meets a
// destroyed one.
Renderer::Renderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) { Live().push_back(this); }
Renderer::~Renderer() { std::erase(Live(), this); }

// Display gets the size first and is then asked for it, so the surface has the size that Display
// holds.
std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    auto impl = std::make_unique<Impl>();
    Display::SetSize(width, height);
    if (!impl->MakeSurface(Display::Width(), Display::Height())) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    // The software renderer draws straight into the window's pixels, not
    // through a texture of an accelerated renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A driver named in the hint is tried even where no graphics device is found, and is kept even
    // if it turns out to draw in software.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool userChoice = chosen && *chosen;
    if (userChoice || HasGraphicsDevice()) {
        impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (impl->sdl && !userChoice && DrawsWithSoftwareGl(impl->sdl)) {
            SDL_DestroyRenderer(impl->sdl);
            impl->sdl = nullptr;
        }
    }
    // Reached when acceleration was not tried, failed or was given up above.
    if (!impl->sdl) impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdl) {
        Log::Error("[Render] cannot make a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->sdl, &info) == 0) {
        // Must be known before MakeCaches, which makes the tint cache for software targets only.
        impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // The software renderer reports vsync too, but its presents do not wait.
        impl->vsync = !impl->software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info("[Render] drawing the window with SDL's '{}' renderer", info.name ? info.name : "?");
    }
    // An accelerated back buffer is undefined after a present: every draw is whole.
    impl->retained = impl->software;
    impl->MakeCaches();
    // width and height are still 0 here, so this call takes them from the window and passes them
    // to Display.
    impl->Sync();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::InstallServices() {
    text::FontMeasurer::Install();
    SpriteCatalog::Set(SpriteLibrary::Catalog());
}

bool Renderer::IsHeadless() const { return _impl->window == nullptr; }
int Renderer::Width() const { return _impl->width; }
int Renderer::Height() const { return _impl->height; }

// For headless targets only, since a window's size comes from its output. The surface is made anew
// even at an unchanged size, so its pixels are lost until the next draw.
void Renderer::Resize(int width, int height) {
    if (_impl->window) return;
    Display::SetSize(width, height);
    _impl->MakeSurface(Display::Width(), Display::Height());
}

void Renderer::WindowResized() {
    _impl->Sync();
    // Sync sets this only when the size differs; here the next draw is whole in either case.
    _impl->invalid = true;
}

void Renderer::SetClearColor(Color c) {
    _impl->clear = c;
    _impl->invalid = true;
}

bool Renderer::RenderIfChanged() {
    // Comes before the test because a changed size sets invalid.
    _impl->Sync();
    // False means that nothing was drawn and the target keeps its last frame.
    if (!_impl->invalid && !Canvas::AnyChangedSinceLastDraw()) return false;
    _impl->Draw(false);
    return true;
}

void Renderer::RenderFrame() { _impl->Draw(true); }
void Renderer::Invalidate() { _impl->invalid = true; }

// Shows what was drawn since the last call; a headless renderer has nothing to show. Without a new
// draw, a software window is left alone.
void Renderer::Present() {
    Impl& m = *_impl;
    if (!m.window || !m.sdl) return;
    if (m.software && !m.unshownAll) {
        // Only what changed goes to the window.
        if (!m.unshown.empty()) {
            // Queued drawing has to reach the window's surface before parts of it are sent.
            SDL_RenderFlush(m.sdl);
            SDL_UpdateWindowSurfaceRects(m.window, m.unshown.data(), static_cast<int>(m.unshown.size()));
        }
    } else {
        SDL_RenderPresent(m.sdl);
    }
    m.unshown.clear();
    m.unshownAll = false;
}

bool Renderer::PresentWaitsForDisplay() const { return _impl->window && _impl->vsync; }
bool Renderer::IsSoftware() const { return _impl->software; }
std::int64_t Renderer::LastDrawnPixels() const { return _impl->drawnPixels; }

Pixel Renderer::PixelAt(int x, int y) const {
    // Outside the target, or without a renderer, the result is a default Pixel.
    if (x < 0 || y < 0 || x >= _impl->width || y >= _impl->height || !_impl->sdl) return {};
    Uint32 v = 0;
    if (_impl->surface) {
        SDL_LockSurface(_impl->surface);
        // Rows are pitch bytes apart, which may be more than 4 times the width.
        v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_impl->surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * _impl->surface->pitch + x * 4);
        SDL_UnlockSurface(_impl->surface);
    } else {
        // If this read fails, v stays 0 and so do all four channels.
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(_impl->sdl, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    }
    // The format keeps alpha in the top byte: 0xFF804020 is red 128, green 64, blue 32 and alpha
    // 255.
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 24)};
}

// Writes the target as it stands, without drawing first; Screenshot is the call that draws a whole
// frame beforehand.
bool Renderer::SavePng(const std::string& path) const {
    SDL_Surface* s = _impl->Capture();
    if (!s) {
        Log::Error("[Render] nothing to save to '{}'", path);
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("[Render] cannot write '{}': {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Renderer::Screenshot(const std::string& path) {
    RenderFrame();
    return SavePng(path);
}

std::uint64_t Renderer::FramesDrawn() const { return _impl->frames; }

// The cache objects stay, so the next draw fills them again and covers the whole target.
void Renderer::DropCaches() { _impl->EmptyCaches(); }

void Renderer::DropAllCaches() {
    for (Renderer* r : Live()) r->DropCaches();
}

}  // namespace engine::render
