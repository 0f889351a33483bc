/*
 * Resolves which font face draws each code point and cuts text into runs of one face. Lookups go
 * through a flattened fallback chain and a per-code-point cache, both kept in the asset. A single
 * generation counter, shared by all assets, marks these caches stale: a change to one asset's
 * fallbacks may alter the chain of another that reaches it.
 */
#include "engine/text/FontAsset.h"

#include <algorithm>
#include <unordered_set>

#include "engine/text/FontFace.h"
#include "engine/text/FontMeasurer.h"
#include "engine/text/Unicode.h"

namespace engine::text {
namespace {
// Starts at 1 while an asset's _cacheGeneration starts at 0, so the first FaceFor call always
// builds the chain.
std::uint64_t& Gen() {
    static std::uint64_t g = 1;
    return g;
}

// Assets are marked visited before their fallbacks are followed, so a cycle such as A to B to A
// ends at the second A. Faces are checked separately, because two assets may share one.
void Collect(const FontAsset* a, std::unordered_set<const FontAsset*>& visited, std::vector<FontFace*>& out) {
    if (!a || !visited.insert(a).second) return;
    if (a->face() && std::find(out.begin(), out.end(), a->face()) == out.end()) out.push_back(a->face());
    for (const FontAsset* f : a->fallbacks()) Collect(f, visited, out);
}
}  // namespace

FontAsset::FontAsset(std::string name, FontFace* face) : _name(std::move(name)), _face(face) {}

std::uint64_t FontAsset::Generation() { return Gen(); }

void FontAsset::Changed() {
    ++Gen();
    FontMeasurer::FontsChanged();
}

// The first of each repeat keeps its place: {B, null, this, C, B} becomes {B, C}.
void FontAsset::SetFallbacks(std::vector<FontAsset*> fallbacks) {
    std::vector<FontAsset*> clean;
    for (FontAsset* f : fallbacks)
        if (f && f != this && std::find(clean.begin(), clean.end(), f) == clean.end()) clean.push_back(f);
    _fallbacks = std::move(clean);
    Changed();
}

bool FontAsset::AddFallback(FontAsset* fallback) {
    if (!fallback || fallback == this || std::find(_fallbacks.begin(), _fallbacks.end(), fallback) != _fallbacks.end())
        return false;
    _fallbacks.push_back(fallback);
    Changed();
    return true;
}

bool FontAsset::RemoveFallback(FontAsset* fallback) {
    auto it = std::find(_fallbacks.begin(), _fallbacks.end(), fallback);
    if (it == _fallbacks.end()) return false;
    _fallbacks.erase(it);
    Changed();
    return true;
}

std::vector<FontFace*> FontAsset::Chain() const {
    std::unordered_set<const FontAsset*> visited;
    std::vector<FontFace*> out;
    Collect(this, visited, out);
    return out;
}

FontFace* FontAsset::FaceFor(char32_t cp) {
    if (_cacheGeneration != Gen()) {
        _chain = Chain();
        _covering.clear();
        _cacheGeneration = Gen();
    }
    if (auto it = _covering.find(cp); it != _covering.end()) return it->second;
    // The own face is the starting value, so it remains the answer when no face in the chain
    // covers the code point. That result is cached too.
    FontFace* found = _face;
    for (FontFace* f : _chain) {
        if (f->Provides(cp)) {
            found = f;
            break;
        }
    }
    _covering.emplace(cp, found);
    return found;
}

std::vector<TextRun> FontAsset::SplitRuns(std::u32string_view text) {
    std::vector<TextRun> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        // This test comes before FaceFor, which might pick an earlier font in the chain for the
        // mark and split it from its base character.
        if (!runs.empty() && IsAttachedMark(cp) && runs.back().face && runs.back().face->Provides(cp)) {
            runs.back().end = i + 1;
            continue;
        }
        FontFace* f = FaceFor(cp);
        if (!runs.empty() && runs.back().face == f) {
            runs.back().end = i + 1;
        } else {
            // With two code points covered by F and a third by G, the runs are {0, 2, F} and {2,
            // 3, G}.
            runs.push_back({i, i + 1, f});
        }
    }
    return runs;
}

}  // namespace engine::text
