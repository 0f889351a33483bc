#include "engine/render/GlyphCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/TextureLedger.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"

namespace engine::render {

GlyphCache::~GlyphCache() { Clear(); }

void GlyphCache::Clear() {
    for (auto& [k, e] : _entries)
        TextureLedger::Destroy(e.glyph.texture);
    _entries.clear();
    _ages.clear();
}

const GlyphTexture* GlyphCache::Run(text::FontFace* face, int pixels, const std::u32string& run) {
    if (_epoch != text::FontLibrary::Epoch()) {
        Clear();
        _epoch = text::FontLibrary::Epoch();
    }
    if (!face || run.empty()) return nullptr;
    Key key{face, pixels, run};
    if (auto it = _entries.find(key); it != _entries.end()) {
        _ages.splice(_ages.begin(), _ages, it->second.age);
        return it->second.glyph.texture ? &it->second.glyph : nullptr;
    }
    if (_entries.size() >= kCapacity) {
        auto oldest = _entries.find(_ages.back());
        TextureLedger::Destroy(oldest->second.glyph.texture);
        _entries.erase(oldest);
        _ages.pop_back();
    }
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
                g.width = argb->w;
                g.height = argb->h;
                g.ascent = static_cast<float>(TTF_FontAscent(font));
                // The box of the drawn pixels, for centring icons.
                int l = argb->w, t = argb->h, r = -1, b = -1;
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                      static_cast<std::ptrdiff_t>(y) * argb->pitch);
                    for (int x = 0; x < argb->w; ++x) {
                        if ((row[x] >> 24) == 0) continue;
                        l = std::min(l, x);
                        r = std::max(r, x + 1);
                        t = std::min(t, y);
                        b = std::max(b, y + 1);
                    }
                }
                SDL_UnlockSurface(argb);
                if (r > l && b > t) {
                    g.inkLeft = l;
                    g.inkTop = t;
                    g.inkRight = r;
                    g.inkBottom = b;
                    g.texture = TextureLedger::CreateFromSurface(_renderer, argb);
                    if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
                }
                SDL_FreeSurface(argb);
            }
        }
    }
    _ages.push_front(key);
    auto placed = _entries.emplace(std::move(key), Entry{g, _ages.begin()}).first;
    return g.texture ? &placed->second.glyph : nullptr;
}

}  // namespace engine::render
