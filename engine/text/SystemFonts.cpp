/*
 * Lists the system's font files through fontconfig and picks from them by path fragment or
 * language. The list is read on first use and kept in a shared state, which also remembers whether
 * fontconfig was started. An override, when set, takes the list's place for FilePaths and
 * FindFile, while MatchLanguage asks fontconfig directly.
 */
#include "engine/text/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <unordered_set>

#include "engine/core/Log.h"

namespace engine::text {
namespace {
struct State {
    bool loaded = false;
    bool started = false;
    std::vector<std::string> system;
    std::optional<std::vector<std::string>> override;
};
State& S() {
    static State s;
    return s;
}

std::vector<std::string> ListFromFontconfig() {
    std::vector<std::string> out;
    S().started = true;
    if (!FcInit()) {
        Log::Error("[Fonts] fontconfig could not start");
        return out;
    }
    FcPattern* pattern = FcPatternCreate();
    // An empty pattern matches all fonts, and the object set asks for nothing but their file
    // paths.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::unordered_set<std::string> seen;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            std::string path(reinterpret_cast<const char*>(file));
            // Only the first sighting of a path is added, which keeps fontconfig's order.
            if (seen.insert(path).second) out.push_back(std::move(path));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return out;
}
}  // namespace

// The reference is good until the override changes or Shutdown clears the list. A failed start
// leaves an empty list that counts as loaded, so it is not retried before Shutdown.
const std::vector<std::string>& SystemFonts::FilePaths() {
    if (S().override) return *S().override;
    if (!S().loaded) {
        S().system = ListFromFontconfig();
        S().loaded = true;
    }
    return S().system;
}

std::optional<std::string> SystemFonts::FindFile(std::string_view fragment) {
    if (fragment.empty()) return std::nullopt;
    const auto& paths = FilePaths();
    // The leading slash makes the first pass match whole file names: "Sans.ttf" finds
    // "/fonts/Sans.ttf" even if "/fonts/NotoSans.ttf" is listed earlier. Only when that pass finds
    // nothing may the fragment sit anywhere in a path.
    std::string tail(1, '/');
    tail.append(fragment);
    for (const auto& p : paths)
        if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return p;
    for (const auto& p : paths)
        if (p.find(fragment) != std::string::npos) return p;
    return std::nullopt;
}

std::optional<std::string> SystemFonts::MatchLanguage(const std::string& language) {
    if (language.empty()) return std::nullopt;
    S().started = true;
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* wanted = FcLangSetCreate();
    FcLangSetAdd(wanted, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddLangSet(pattern, FC_LANG, wanted);
    // FcFontMatch expects both substitutions, the configuration's and the defaults, to have been
    // applied to the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<std::string> out;
    if (match) {
        FcLangSet* has = nullptr;
        FcChar8* file = nullptr;
        // Fontconfig returns its nearest font even when none covers the language, so the match's
        // own language set is checked. A font for another territory of the same language is
        // accepted.
        if (FcPatternGetLangSet(match, FC_LANG, 0, &has) == FcResultMatch && has &&
            FcLangSetHasLang(has, reinterpret_cast<const FcChar8*>(language.c_str())) != FcLangDifferentLang &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = std::string(reinterpret_cast<const char*>(file));
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return out;
}

void SystemFonts::SetOverride(std::vector<std::string> paths) { S().override = std::move(paths); }
void SystemFonts::ClearOverride() { S().override.reset(); }

void SystemFonts::Shutdown() {
    // FcFini runs only if this code tried to start fontconfig. The override is left as it is.
    if (S().started) FcFini();
    S().started = false;
    S().loaded = false;
    S().system.clear();
}

}  // namespace engine::text
