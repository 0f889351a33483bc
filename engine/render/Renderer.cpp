#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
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
#include "engine/render/GlyphCache.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureLedger.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/FontMeasurer.h"

namespace engine::render {
namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

Color GradientAt(const Color& from, const Color& to, GradientDirection dir, const Rect& r, Vec2 p) {
    float t = 0;
    switch (dir) {
        case GradientDirection::Vertical:
            t = r.height > 0 ? (p.y - r.yMin()) / r.height : 0;
            break;
        case GradientDirection::Horizontal:
            t = r.width > 0 ? (p.x - r.xMin()) / r.width : 0;
            break;
        case GradientDirection::Radial: {
            const Vec2 c = r.center();
            const float hx = std::max(r.width * 0.5f, 1e-6f), hy = std::max(r.height * 0.5f, 1e-6f);
            t = Vec2{(p.x - c.x) / hx, (p.y - c.y) / hy}.Length();
            break;
        }
    }
    return Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

// Pixels per local unit of a placement.
float PixelsPerUnit(const Affine2D& m) {
    const float det = std::fabs(m.Determinant());
    return det > 1e-12f ? std::sqrt(det) : 0.0f;
}
bool AxisAligned(const Affine2D& m) {
    return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d > 0;
}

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

Rect Inset(const Rect& r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

// The antialiasing fringe of a rectangle's edges: none when they run along
// pixel rows and columns, where a fringe would only blur them.
float RectFeather(const Affine2D& m, float ppu) { return AxisAligned(m) || ppu <= 0 ? 0.0f : 1.0f / ppu; }

}  // namespace

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<GlyphCache> glyphs;
    std::map<std::string, SDL_Texture*> textures;  // nullptr: no such picture
    std::set<std::string> warned;
    Color clear{250 / 255.0f, 246 / 255.0f, 236 / 255.0f, 1};
    bool invalid = true;
    std::uint64_t frames = 0;
    int width = 0, height = 0;
    std::vector<SDL_Vertex> verts;

    ~Impl() { Release(); }

    void Release() {
        glyphs.reset();
        DropPictures();
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }

    void DropPictures() {
        for (auto& [n, t] : textures) TextureLedger::Destroy(t);
        textures.clear();
    }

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
        width = w;
        height = h;
        glyphs = std::make_unique<GlyphCache>(sdl);
        invalid = true;
        return true;
    }

    // The drawing size and engine::Display agree before drawing.
    void Sync() {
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

    void Submit(const Mesh& m, const Affine2D& world, SDL_Texture* tex) {
        if (m.empty()) return;
        verts.resize(m.vertices.size());
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const MeshVertex& v = m.vertices[i];
            const Vec2 s = Display::WorldToScreen(world.Apply(v.pos));
            verts[i] = {{s.x, s.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
        }
        SDL_RenderGeometry(sdl, tex, verts.data(), static_cast<int>(verts.size()), m.indices.data(),
                           static_cast<int>(m.indices.size()));
    }

    // A glyph texture over a local rectangle; on an unrotated placement it
    // lands on whole pixels at its own size, so text stays crisp.
    void SubmitGlyph(const GlyphTexture& g, const Rect& r, const Affine2D& world, const ColorFn& color, bool snap) {
        Mesh m;
        AddQuad(m, r, {0, 0, 1, 1}, color);
        if (snap) {
            // Vertex 3 is the top-left corner.
            const Vec2 tl = Display::WorldToScreen(world.Apply(m.vertices[3].pos));
            const float x = std::round(tl.x), y = std::round(tl.y);
            const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
            const Vec2 screen[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
            verts.resize(4);
            for (int i = 0; i < 4; ++i)
                verts[static_cast<std::size_t>(i)] = {{screen[i].x, screen[i].y},
                                                      ToSdl(m.vertices[static_cast<std::size_t>(i)].color),
                                                      {m.vertices[static_cast<std::size_t>(i)].uv.x,
                                                       m.vertices[static_cast<std::size_t>(i)].uv.y}};
            SDL_RenderGeometry(sdl, g.texture, verts.data(), 4, m.indices.data(), 6);
            return;
        }
        Submit(m, world, g.texture);
    }

    SDL_Texture* Picture(const std::string& name) {
        if (auto it = textures.find(name); it != textures.end()) return it->second;
        SDL_Texture* tex = nullptr;
        if (Resources::IsValidName(name)) {
            const std::string path = AppFolders::ResourcesPath() + "/" + name + ".png";
            if (SDL_Surface* s = IMG_Load(path.c_str())) {
                tex = TextureLedger::CreateFromSurface(sdl, s);
                SDL_FreeSurface(s);
                if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            } else {
                Log::Warning("[Render] no picture '{}' for a raw image", name);
            }
        }
        textures.emplace(name, tex);
        return tex;
    }

    bool SetClip(const CanvasDrawItem& item) {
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
        if (!clip) {
            SDL_RenderSetClipRect(sdl, nullptr);
            return true;
        }
        const int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
        const int x1 = static_cast<int>(std::lround(clip->x + clip->width));
        const int y1 = static_cast<int>(std::lround(clip->y + clip->height));
        if (x1 <= x0 || y1 <= y0) return false;
        const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(sdl, &r);
        return true;
    }

    void DrawText(const CanvasDrawItem& item, Text& t, float ppu, const ColorFn& color) {
        text::FontAsset* asset = text::FontMeasurer::AssetFor(t.font());
        const float em = t.fontSize();
        if (!asset || em <= 0) return;
        const TextLayout& lay = t.Layout();
        const std::u32string& s = t.DisplayText();
        const float want = em * ppu;
        const int px = std::clamp(static_cast<int>(std::lround(want)), 1, text::FontFace::kMaxPixelSize);
        const float u = em / static_cast<float>(px);
        const bool snap = AxisAligned(item.localToWorld) && want <= static_cast<float>(text::FontFace::kMaxPixelSize);
        for (const TextLine& line : lay.lines) {
            std::size_t b = line.begin, e = std::min(line.end, s.size());
            while (e > b && (s[e - 1] == U' ' || s[e - 1] == U'\n')) --e;
            if (e <= b) continue;
            const std::u32string_view sub(s.data() + b, e - b);
            const float baseline = line.top - lay.ascent;
            for (const text::TextRun& run : asset->SplitRuns(sub)) {
                const GlyphTexture* g =
                    glyphs->Run(run.face, px, std::u32string(sub.substr(run.begin, run.end - run.begin)));
                if (!g) continue;
                const float x0 = lay.glyphs[b + run.begin].x;
                const float top = baseline + g->ascent * u;
                const Rect r{x0, top - static_cast<float>(g->height) * u, static_cast<float>(g->width) * u,
                             static_cast<float>(g->height) * u};
                SubmitGlyph(*g, r, item.localToWorld, color, snap);
            }
        }
    }

    void DrawIcon(const CanvasDrawItem& item, const SpriteDef& d, const Rect& rect, float ppu, const ColorFn& color) {
        text::FontAsset* asset = text::FontLibrary::Get(d.iconFont);
        if (!asset) return;
        const float em = d.iconScale * std::min(rect.width, rect.height);
        if (em <= 0) return;
        const float want = em * ppu;
        const int px = std::clamp(static_cast<int>(std::lround(want)), 1, text::FontFace::kMaxPixelSize);
        const float u = em / static_cast<float>(px);
        const GlyphTexture* g = glyphs->Run(asset->FaceFor(*d.icon), px, std::u32string(1, *d.icon));
        if (!g) return;
        const float cx = static_cast<float>(g->inkLeft + g->inkRight) * 0.5f;
        const float cy = static_cast<float>(g->inkTop + g->inkBottom) * 0.5f;
        const Vec2 c = rect.center();
        const float left = c.x - cx * u, top = c.y + cy * u;
        const Rect r{left, top - static_cast<float>(g->height) * u, static_cast<float>(g->width) * u,
                     static_cast<float>(g->height) * u};
        SubmitGlyph(*g, r, item.localToWorld, color, AxisAligned(item.localToWorld) && want <= static_cast<float>(text::FontFace::kMaxPixelSize));
    }

    // The shape of a sprite in a rectangle, with its border.
    void AddSpriteShape(Mesh& m, const SpriteDef& d, const Rect& rect, float ppuMultiplier, float ppu,
                        bool axisAligned, const ColorFn& item) {
        const float feather = ppu <= 0 || (axisAligned && d.shape == ShapeKind::Rect) ? 0.0f : 1.0f / ppu;
        const float scale = 1.0f / std::max(0.01f, ppuMultiplier);
        auto fill = [&](Vec2 p) {
            Color c = d.gradient ? GradientAt(d.gradient->from, d.gradient->to, d.gradient->direction, rect, p) : d.fill;
            return c * item(p);
        };
        auto outlineOf = [&](const Rect& r, float inset) -> std::vector<Vec2> {
            const Rect q = Inset(r, inset);
            const float full = std::max(r.width, r.height) * 0.5f * ppu;
            switch (d.shape) {
                case ShapeKind::RoundedRect: {
                    const float rad = std::max(0.0f, d.radius * scale - inset);
                    return RoundedRectOutline(q, rad, SegmentsFor(d.radius * scale * ppu));
                }
                case ShapeKind::Stroke:
                    return RoundedRectOutline(q, std::min(q.width, q.height) * 0.5f,
                                              SegmentsFor(std::min(r.width, r.height) * 0.5f * ppu));
                case ShapeKind::Circle:
                case ShapeKind::Ring:
                    return EllipseOutline(q, SegmentsFor(full));
                default:
                    return RectOutline(q);
            }
        };
        if (rect.width <= 0 || rect.height <= 0) return;
        const Vec2 centre = rect.center();
        if (d.shape == ShapeKind::Ring) {
            const float t = std::min(d.thickness * scale, std::min(rect.width, rect.height) * 0.5f);
            if (t >= std::min(rect.width, rect.height) * 0.5f) {
                AddConvex(m, outlineOf(rect, 0), centre, fill, feather);
            } else {
                AddBand(m, outlineOf(rect, 0), outlineOf(rect, t), fill, feather);
            }
            return;
        }
        const float bw = d.outlineWidth * scale;
        if (bw <= 0) {
            AddConvex(m, outlineOf(rect, 0), centre, fill, feather);
            return;
        }
        auto border = [&](Vec2 p) { return d.outlineColor * item(p); };
        if (bw * 2 >= std::min(rect.width, rect.height)) {
            AddConvex(m, outlineOf(rect, 0), centre, border, feather);
            return;
        }
        AddConvex(m, outlineOf(rect, bw), centre, fill, feather);
        AddBand(m, outlineOf(rect, 0), outlineOf(rect, bw), border, feather);
    }

    void DrawImage(const CanvasDrawItem& item, Image& img, float ppu, const ColorFn& color) {
        Rect rect = item.rect;
        const SpriteDef* d = img.sprite().empty() ? nullptr : SpriteLibrary::Find(img.sprite());
        if (!d && !img.sprite().empty() && warned.insert(img.sprite()).second)
            Log::Warning("[Render] unknown sprite '{}'; drawn as a plain rectangle", img.sprite());
        if (d && img.preserveAspect() && d->size) rect = FitAspect(rect, *d->size);
        Mesh m;
        if (!d) {
            AddConvex(m, RectOutline(rect), rect.center(), color, RectFeather(item.localToWorld, ppu));
        } else if (d->shape != ShapeKind::None) {
            AddSpriteShape(m, *d, rect, img.pixelsPerUnitMultiplier(), ppu, AxisAligned(item.localToWorld), color);
        }
        if (img.type() == ImageType::Filled)
            m = ClipToFill(m, rect, img.fillMethod(), img.fillOrigin(), img.fillAmount(), img.fillClockwise());
        Submit(m, item.localToWorld, nullptr);
        if (d && d->icon && (img.type() != ImageType::Filled || img.fillAmount() > 0)) {
            const Color ic = d->iconColor;
            DrawIcon(item, *d, rect, ppu, [&](Vec2 p) { return ic * color(p); });
        }
    }

    void DrawRaw(const CanvasDrawItem& item, RawImage& raw, float ppu, const ColorFn& color) {
        SDL_Texture* tex = raw.texture().empty() ? nullptr : Picture(raw.texture());
        Mesh m;
        if (!tex) {
            AddConvex(m, RectOutline(item.rect), item.rect.center(), color, RectFeather(item.localToWorld, ppu));
            Submit(m, item.localToWorld, nullptr);
            return;
        }
        const Rect& uv = raw.uvRect();
        AddQuad(m, item.rect, {uv.x, 1.0f - (uv.y + uv.height), uv.width, uv.height}, color);
        Submit(m, item.localToWorld, tex);
    }

    void DrawItem(const CanvasDrawItem& item) {
        if (!item.visible || !item.graphic || item.color.a <= 0.0f) return;
        const float ppu = PixelsPerUnit(item.localToWorld);
        if (ppu <= 0) return;
        if (!SetClip(item)) return;
        const Color base = item.color;
        const GradientEffect* ge = item.gradient;
        const Rect rect = item.rect;
        ColorFn color = [base, ge, rect](Vec2 p) {
            return ge ? base * GradientAt(ge->from(), ge->to(), ge->direction(), rect, p) : base;
        };
        if (auto* t = dynamic_cast<Text*>(item.graphic)) {
            DrawText(item, *t, ppu, color);
        } else if (auto* img = dynamic_cast<Image*>(item.graphic)) {
            DrawImage(item, *img, ppu, color);
        } else if (auto* raw = dynamic_cast<RawImage*>(item.graphic)) {
            DrawRaw(item, *raw, ppu, color);
        } else if (auto* sk = dynamic_cast<media::SkeletonGraphic*>(item.graphic)) {
            // Only a drawn skeleton has a pose to show; others draw nothing.
            if (auto* shapes = dynamic_cast<const media::ShapeSkeleton*>(sk->Skeleton()))
                Submit(PoseMesh(shapes->Pose(), media::SkeletonGraphic::kUnitsPerSkeletonUnit, color, ppu),
                       item.localToWorld, nullptr);
        } else {
            Mesh m;
            AddConvex(m, RectOutline(rect), rect.center(), color, RectFeather(item.localToWorld, ppu));
            Submit(m, item.localToWorld, nullptr);
        }
    }

    void Draw() {
        Sync();
        if (!sdl) return;
        Canvas::ForceUpdateCanvases();
        SDL_RenderSetClipRect(sdl, nullptr);
        const SDL_Color c = ToSdl(clear);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (const CanvasDrawLayer& layer : CanvasDrawList::Build())
            for (const CanvasDrawItem& item : layer.items) DrawItem(item);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderFlush(sdl);
        Canvas::MarkAllDrawn();
        invalid = false;
        ++frames;
    }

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
std::vector<Renderer*>& Live() {
    static std::vector<Renderer*> live;
    return live;
}
}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) { Live().push_back(this); }
Renderer::~Renderer() { std::erase(Live(), this); }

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
    impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->sdl) impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdl) {
        Log::Error("[Render] cannot make a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    impl->glyphs = std::make_unique<GlyphCache>(impl->sdl);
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

void Renderer::Resize(int width, int height) {
    if (_impl->window) return;
    Display::SetSize(width, height);
    _impl->MakeSurface(Display::Width(), Display::Height());
}

void Renderer::WindowResized() {
    _impl->Sync();
    _impl->invalid = true;
}

void Renderer::SetClearColor(Color c) {
    _impl->clear = c;
    _impl->invalid = true;
}

bool Renderer::RenderIfChanged() {
    _impl->Sync();
    if (!_impl->invalid && !Canvas::AnyChangedSinceLastDraw()) return false;
    _impl->Draw();
    return true;
}

void Renderer::RenderFrame() { _impl->Draw(); }
void Renderer::Invalidate() { _impl->invalid = true; }

void Renderer::Present() {
    if (_impl->window && _impl->sdl) SDL_RenderPresent(_impl->sdl);
}

Pixel Renderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _impl->width || y >= _impl->height || !_impl->sdl) return {};
    Uint32 v = 0;
    if (_impl->surface) {
        SDL_LockSurface(_impl->surface);
        v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_impl->surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * _impl->surface->pitch + x * 4);
        SDL_UnlockSurface(_impl->surface);
    } else {
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(_impl->sdl, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    }
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 24)};
}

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

void Renderer::DropCaches() {
    _impl->DropPictures();
    if (_impl->glyphs) _impl->glyphs->Clear();
    _impl->invalid = true;
}

void Renderer::DropAllCaches() {
    for (Renderer* r : Live()) r->DropCaches();
}

}  // namespace engine::render
