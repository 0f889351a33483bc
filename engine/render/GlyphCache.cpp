/*
 * Turns a run of text at a pixel size into a white texture with alpha and keeps it for later
 * requests. On a miss, Run renders the text with SDL_ttf, measures its ink, redraws and cuts it
 * for the upright form, and uploads the result. Blank runs and failures are stored too, without a
 * texture, so they are not tried again while their entry lasts. The pointer Run returns leads into
 * the cache entry, so it must not be kept past a Clear or the entry's removal.
 */
#include "engine/render/GlyphCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/Offscreen.h"
#include "engine/render/TextureLedger.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"

namespace engine::render {

namespace {

// The box of the pixels with some alpha; empty when there are none.
SDL_Rect InkBox(SDL_Surface* s) {
    // The box starts inside out, so a surface without ink fails the final test. Right and bottom
    // are exclusive: ink in columns 3 to 5 gives l 3, r 6 and width 3.
    int l = s->w, t = s->h, r = -1, b = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            l = std::min(l, x);
            r = std::max(r, x + 1);
            t = std::min(t, y);
            b = std::max(b, y + 1);
        }
    }
    SDL_UnlockSurface(s);
    return r > l && b > t ? SDL_Rect{l, t, r - l, b - t} : SDL_Rect{0, 0, 0, 0};
}

// A part of a surface as a surface of its own.
SDL_Surface* Cut(SDL_Surface* s, SDL_Rect box) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Blending would multiply the colours by their alpha over the empty target; with it off the
    // pixels are copied as they are.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, &box, out, nullptr);
    return out;
}

// The run as two textured triangles over its own rectangle draw it, which is
// how upright runs have always been drawn: SDL's software rasteriser samples
// the triangles a little differently from a plain copy, the same way at
// every whole-pixel place.
SDL_Surface* AsUprightQuad(SDL_Surface* run) {
    const float w = static_cast<float>(run->w), h = static_cast<float>(run->h);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[4] = {{{0, h}, white, {0, 1}}, {{w, h}, white, {1, 1}}, {{w, 0}, white, {1, 0}},
                             {{0, 0}, white, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    return DrawOffscreen(run->w, run->h, run, v, 4, indices, 6);
}

}  // namespace

const GlyphTexture* GlyphCache::Run(text::FontFace* face, int pixels, const std::u32string& run, bool upright) {
    // Keys hold face pointers, which may no longer stand for the same fonts once the epoch has
    // changed, so this has to come before the lookup.
    if (_epoch != text::FontLibrary::Epoch()) {
        Clear();
        _epoch = text::FontLibrary::Epoch();
    }
    if (!face || run.empty()) return nullptr;
    Key key{face, pixels, run, upright};
    if (auto* e = _entries.Find(key)) return e->texture ? &e->info : nullptr;
    GlyphTexture g;
    bool blank = true;
    for (char32_t c : run) blank = blank && (c == U' ' || c == U'\t' || c == 0x3000);
    if (TTF_Font* font = blank ? nullptr : face->Sized(pixels, run)) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, EncodeUtf8(run).c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) {
            Log::Error("[Render] cannot draw a text run with '{}': {}", face->path(), TTF_GetError());
        } else {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                // Width and height are those of the whole run, even when the texture is later cut
                // to a smaller box.
                g.width = argb->w;
                g.height = argb->h;
                g.ascent = static_cast<float>(TTF_FontAscent(font));
                // The box of the drawn pixels, for centring icons.
                const SDL_Rect ink = InkBox(argb);
                if (ink.w > 0) {
                    g.inkLeft = ink.x;
                    g.inkTop = ink.y;
                    g.inkRight = ink.x + ink.w;
                    g.inkBottom = ink.y + ink.h;
                    g.box = {0, 0, argb->w, argb->h};
                    // Upright, this is a second surface beside argb; otherwise it is argb itself.
                    // That is why it is freed below only when the two differ, and argb once at the
                    // end.
                    SDL_Surface* pixels = upright ? AsUprightQuad(argb) : argb;
                    if (pixels && upright) {
                        // Measured again because the redraw may change which edge pixels have
                        // alpha; the ink fields keep the values of the plain rendering.
                        g.box = InkBox(pixels);
                        SDL_Surface* cut = g.box.w > 0 ? Cut(pixels, g.box) : nullptr;
                        SDL_FreeSurface(pixels);
                        pixels = cut;
                    }
                    if (pixels) {
                        g.texture = TextureLedger::CreateFromSurface(_renderer, pixels);
                        if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
                        if (pixels != argb) SDL_FreeSurface(pixels);
                    }
                }
                SDL_FreeSurface(argb);
            }
        }
    }
    // Four bytes a pixel: a 40 x 20 box counts as 3200. An entry without a texture counts as 0.
    const std::size_t bytes = g.texture ? static_cast<std::size_t>(g.box.w) * static_cast<std::size_t>(g.box.h) * 4 : 0;
    auto& placed = _entries.Insert(std::move(key), g.texture, bytes, g);
    // The info was handed over before the entry had its id, so the stored copy is completed here.
    placed.info.id = placed.id;
    return placed.texture ? &placed.info : nullptr;
}

}  // namespace engine::render
