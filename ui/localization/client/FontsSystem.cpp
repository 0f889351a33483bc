/*
 * Looks for a system font file by name and adds the font made from it as a fallback to the listed
 * font assets. The names are the outer loop, so an earlier name wins over a later one wherever
 * their files stand in the path list.
 */
#include "ui/localization/client/FontsSystem.h"

#include "engine/core/Log.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SystemFonts.h"

namespace Client::Tools {
namespace {
const std::vector<std::string> kNames = {"PingFang", "NotoSansCJK", "DroidSansFallback"};
}

FontsSystem::FontsSystem() {
    using lm::SystemLanguage;
    for (auto language : {SystemLanguage::Chinese, SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional})
        _fontsForLanguages[language] = lm::FontsList{kNames};
}

void FontsSystem::Awake() {
    // Only a root object is marked to survive scene loads; a child lives as long as its parent.
    if (!GetObject().Parent()) GetObject().DontDestroyOnLoad();
}

void FontsSystem::Initialize() {
    const auto& paths = engine::text::SystemFonts::FilePaths();
    for (const auto& name : kNames) {
        for (const auto& path : paths) {
            if (path.find(name) == std::string::npos) continue;
            engine::text::FontAsset* made = engine::text::FontLibrary::CreateFromFile(path);
            if (!made) {
                engine::Log::Warning("[FontsSystem] '{}' is not a font that can be used", path);
                return;
            }
            // One made font is shared by all the listed assets; names the library does not know
            // are skipped.
            for (const auto& assetName : _fontAssets)
                if (auto* asset = engine::text::FontLibrary::Get(assetName)) asset->AddFallback(made);
            return;
        }
    }
}

}  // namespace Client::Tools
