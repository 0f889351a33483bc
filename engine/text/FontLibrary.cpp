/*
 * Finds font assets by name and builds them when first asked for, in one registry that lives as
 * long as the process. Load is the centre: it looks in the registry, then in the set of failed
 * names, then in the JSON list, makes the asset through MakeAsset, and links its fallbacks by
 * calling itself. MakeAsset turns a file name into a path and takes the font for it from a cache
 * keyed by path, so assets of one file share one font. Assets point at fonts they do not own, so
 * assets must go before fonts, and fonts before SDL_ttf stops.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontMeasurer.h"
#include "engine/text/SystemFonts.h"

namespace engine::text {
namespace fs = std::filesystem;

namespace {
struct Entry {
    std::string file;
    std::vector<std::string> fallbacks;
};

struct State {
    bool listRead = false;
    std::string defaultName;
    std::vector<std::string> order;
    // The transparent std::less<> lets these maps and the set be searched with a string_view
    // without building a std::string.
    std::map<std::string, Entry, std::less<>> listed;
    std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces;
    std::map<std::string, std::unique_ptr<FontAsset>, std::less<>> assets;
    // Names that failed once. Load returns nullptr for them at once, so a bad name is neither
    // logged nor searched for again until Shutdown, or until CreateFromFile makes it.
    std::set<std::string, std::less<>> missing;
    std::uint64_t epoch = 1;

    // The order matters: assets hold raw pointers to faces, and faces need SDL_ttf still running
    // when they close.
    ~State() {
        assets.clear();
        faces.clear();
        ShutdownTtf();
    }
};
State& S() {
    static State s;
    return s;
}

void ReadList() {
    State& s = S();
    if (s.listRead) return;
    // Set before the load, so a missing or broken list is reported once and not read again on each
    // lookup; Shutdown clears the flag.
    s.listRead = true;
    auto json = Resources::LoadJson(FontLibrary::kListResource);
    if (!json || !json->is_object()) {
        Log::Error("[Fonts] the font list '{}' is missing or not an object", FontLibrary::kListResource);
        return;
    }
    s.defaultName = JsonGet<std::string>(*json, "default", "");
    auto fonts = json->find("fonts");
    if (fonts == json->end() || !fonts->is_object()) {
        Log::Error("[Fonts] the font list has no \"fonts\" object");
        return;
    }
    for (auto it = fonts->begin(); it != fonts->end(); ++it) {
        Entry e;
        e.file = JsonGet<std::string>(it.value(), "file", "");
        if (e.file.empty()) {
            Log::Error("[Fonts] font '{}' has no file", it.key());
            continue;
        }
        if (auto fb = it.value().find("fallbacks"); it.value().is_object() && fb != it.value().end()) {
            if (fb->is_array()) {
                for (const auto& f : *fb)
                    if (f.is_string() && !f.get<std::string>().empty()) e.fallbacks.push_back(f.get<std::string>());
            } else {
                Log::Error("[Fonts] fallbacks of '{}' are not a list", it.key());
            }
        }
        s.order.push_back(it.key());
        s.listed.emplace(it.key(), std::move(e));
    }
}

// The asset of a font file; a fallback's font opens on first need.
FontFace* LazyFace(const std::string& path) {
    // Registers the face under its path without opening the font. Face later finds the same entry
    // and opens it, so a file used both as a fallback and by name still has one FontFace.
    State& s = S();
    if (auto it = s.faces.find(path); it != s.faces.end()) return it->second.get();
    auto face = FontFace::OpenOnNeed(path);
    FontFace* raw = face.get();
    if (face) s.faces.emplace(path, std::move(face));
    return raw;
}

// Resolves the file, then takes a lazy face for a fallback or an opened one otherwise. The
// registry owns the new asset and the caller gets a plain pointer, good until Shutdown. On failure
// the name goes into the missing set.
FontAsset* MakeAsset(const std::string& name, const std::string& file, bool fallback) {
    auto path = FontLibrary::ResolveFile(file);
    FontFace* face = !path ? nullptr : fallback ? LazyFace(*path) : FontLibrary::Face(*path);
    if (!face) {
        if (!path) Log::Error("[Fonts] no font file matches '{}' (asset '{}')", file, name);
        S().missing.insert(name);
        return nullptr;
    }
    auto asset = std::make_unique<FontAsset>(name, face);
    FontAsset* raw = asset.get();
    S().assets.emplace(name, std::move(asset));
    return raw;
}
}  // namespace

std::optional<std::string> FontLibrary::ResolveFile(const std::string& file) {
    if (file.empty()) return std::nullopt;
    // With the error_code the checks report false instead of throwing when a path cannot be read.
    std::error_code ec;
    const fs::path p(file);
    // An absolute path is final: if no regular file is there, neither the assets folder nor the
    // system fonts are tried. A relative one tries the assets folder first, so a shipped font wins
    // over a system font of the same name.
    if (p.is_absolute()) {
        if (fs::is_regular_file(p, ec)) return file;
        return std::nullopt;
    }
    if (const std::string& assets = AppFolders::AssetsPath(); !assets.empty()) {
        fs::path local = fs::path(assets) / p;
        if (fs::is_regular_file(local, ec)) return local.string();
    }
    return SystemFonts::FindFile(file);
}

FontFace* FontLibrary::Face(const std::string& path) {
    State& s = S();
    // The cached face may come from LazyFace and be unopened still, so Load runs before it is
    // handed out. A path that fails to open below is not cached and is tried again on the next
    // call.
    if (auto it = s.faces.find(path); it != s.faces.end()) return it->second->Load() ? it->second.get() : nullptr;
    auto face = FontFace::Open(path);
    FontFace* raw = face.get();
    if (face) s.faces.emplace(path, std::move(face));
    return raw;
}

// A listed asset by name; as a fallback its font opens on first need.
FontAsset* FontLibrary::Load(std::string_view name, bool fallback) {
    State& s = S();
    if (auto it = s.assets.find(name); it != s.assets.end()) return it->second.get();
    if (name.empty() || s.missing.count(name)) return nullptr;
    ReadList();
    auto listed = s.listed.find(name);
    if (listed == s.listed.end()) {
        Log::Warning("[Fonts] no font asset named '{}'", name);
        s.missing.emplace(name);
        return nullptr;
    }
    const std::string key(name);
    const Entry entry = listed->second;
    // MakeAsset registers the asset before the loop below runs. If A lists B and B lists A,
    // loading A registers A, then B; B's request for A is answered from the registry, B gets [A],
    // and then A gets [B].
    FontAsset* asset = MakeAsset(key, entry.file, fallback);
    if (!asset) return nullptr;
    // Registered before its fallbacks load, so lists that name each other end.
    std::vector<FontAsset*> fallbacks;
    for (const auto& f : entry.fallbacks) {
        FontAsset* fb = nullptr;
        // A fallback is tried as a listed name first, then as an asset already registered, and
        // last as a font file whose name becomes the asset's name. Whichever way it is found, its
        // font is not opened here.
        if (s.listed.count(f)) {
            fb = Load(f, true);
        } else if (auto it = s.assets.find(f); it != s.assets.end()) {
            fb = it->second.get();
        } else if (!s.missing.count(f)) {
            fb = MakeAsset(f, f, true);
        }
        if (fb) {
            fallbacks.push_back(fb);
        } else {
            Log::Warning("[Fonts] fallback '{}' of '{}' is not available", f, key);
        }
    }
    asset->_fallbacks.clear();
    // Keeps the listed order, drops an asset that names itself, and keeps the first of any
    // duplicates.
    for (FontAsset* f : fallbacks)
        if (f != asset && std::find(asset->_fallbacks.begin(), asset->_fallbacks.end(), f) == asset->_fallbacks.end())
            asset->_fallbacks.push_back(f);
    return asset;
}

// An asset first made as a fallback may have an unopened font, so the result depends on opening it
// now. When that fails the caller gets nullptr, though the asset stays registered.
FontAsset* FontLibrary::Get(std::string_view name) {
    FontAsset* asset = Load(name, false);
    // Asked for by name: its own font is opened now.
    return asset && asset->face()->Load() ? asset : nullptr;
}

FontAsset* FontLibrary::Default() {
    ReadList();
    if (!S().defaultName.empty())
        if (FontAsset* a = Get(S().defaultName)) return a;
    for (const auto& n : S().order)
        if (FontAsset* a = Get(n)) return a;
    return nullptr;
}

// The key decides, not the path: if an asset of that name exists it is returned and the path is
// ignored. The path goes straight to Face, without the search that ResolveFile does.
FontAsset* FontLibrary::CreateFromFile(const std::string& path, const std::string& name) {
    const std::string key = name.empty() ? path : name;
    State& s = S();
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second.get();
    FontFace* face = Face(path);
    if (!face) return nullptr;
    s.missing.erase(key);
    auto asset = std::make_unique<FontAsset>(key, face);
    FontAsset* raw = asset.get();
    s.assets.emplace(key, std::move(asset));
    return raw;
}

std::vector<std::string> FontLibrary::ListedNames() {
    ReadList();
    return S().order;
}

void FontLibrary::Shutdown() {
    State& s = S();
    s.assets.clear();
    s.faces.clear();
    s.listed.clear();
    s.order.clear();
    s.missing.clear();
    s.defaultName.clear();
    s.listRead = false;
    // The epoch is the one value that outlives a shutdown; resetting it would let holders mistake
    // old textures for current ones.
    ++s.epoch;
    ShutdownTtf();
    SystemFonts::Shutdown();
    // Comes last, so texts that measure again in response meet the emptied registry and the new
    // epoch, not fonts about to close.
    FontMeasurer::FontsChanged();
}

std::uint64_t FontLibrary::Epoch() { return S().epoch; }

}  // namespace engine::text
