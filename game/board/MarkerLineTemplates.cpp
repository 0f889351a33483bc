/*
 * Registers a builder under each stroke template name and feeds it values from one shared asset.
 * The builders run when a copy is made: they fetch the asset through a cache, pick their section
 * and hand it to the matching stroke class. Brushes choose their class by the "look" value, while
 * the last brush, the hint and the tutorial stroke have fixed classes.
 */
#include "game/board/MarkerLineTemplates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/TemplateValues.h"
#include "game/board/ColorMarkerLine.h"
#include "game/board/GradientMarkerLine.h"
#include "game/board/HintBoosterMerkarLine.h"
#include "game/board/HintMarkerLine.h"
#include "game/board/HintMarkerLineTutor.h"
#include "game/board/MagicTextureMarkerLine.h"
#include "game/board/TextureMarkerLine.h"

namespace Quillon {
namespace {

using Build = void (*)(engine::Object&, const Client::TemplateValues&);

// An unknown look logs a warning and still draws, so a typo in the asset does not stop a stroke
// from being made.
Build LookBuilder(const std::string& look) {
    if (look == "Texture") return &TextureMarkerLine::BuildTemplate;
    if (look == "Gradient") return &GradientMarkerLine::BuildTemplate;
    if (look == "MagicTexture") return &MagicTextureMarkerLine::BuildTemplate;
    if (look != "Color") engine::Log::Warning("[MarkerLineTemplates] unknown look '{}'; drawn as Color", look);
    return &ColorMarkerLine::BuildTemplate;
}

// The asset, read again only when the resources folder or the configuration overrides have changed.
const Client::TemplateValues& Asset() {
    struct Cached {
        std::string folder;
        std::uint64_t generation = 0;
        std::optional<Client::TemplateValues> values;
    };
    static Cached cached;
    const std::string folder = engine::AppFolders::ResourcesPath();
    const std::uint64_t generation = engine::Resources::OverridesGeneration();
    // Reloading replaces the stored values, so a reference returned earlier must not be kept
    // across another call.
    if (!cached.values || cached.folder != folder || cached.generation != generation) {
        cached.values.emplace(MarkerLineTemplates::kAssetName);
        cached.folder = folder;
        cached.generation = generation;
    }
    return *cached.values;
}

// The values of brush i, or of the first brush when the asset has no entry i.
Client::TemplateValues BrushValues(const Client::TemplateValues& asset, int i) {
    std::vector<Client::TemplateValues> brushes = asset.Children("brushes");
    // With an empty object each lookup falls back to its default, so the look becomes "Color".
    if (brushes.empty()) return Client::TemplateValues::FromValues(engine::Json::object());
    // The cast turns a negative index into a huge one, so it also gets the first brush.
    return static_cast<std::size_t>(i) < brushes.size() ? brushes[static_cast<std::size_t>(i)] : brushes.front();
}

}  // namespace

std::string MarkerLineTemplates::BrushTemplate(int index) { return "Markers/Brush_" + std::to_string(index); }

std::vector<std::string> MarkerLineTemplates::BrushTemplates() {
    std::vector<std::string> names;
    for (int i = 0; i < kTemplateCount; ++i) names.push_back(BrushTemplate(i));
    return names;
}

void MarkerLineTemplates::Register() {
    using engine::templates::TemplateRegistry;
    // Each copy takes the asset as it stands when it is made, so configuration overrides apply.
    for (int i = 0; i < kTemplateCount - 1; ++i)
        TemplateRegistry::Register(BrushTemplate(i), [i](engine::Object& root) {
            // Names 0 to 7 read the "brushes" list. The index is captured by value because the
            // builder runs long after this loop has ended.
            const Client::TemplateValues brush = BrushValues(Asset(), i);
            LookBuilder(brush.GetString("look", "Color"))(root, brush);
        });
    // The booster takes the last number, 8 for a count of 9, so raising kTemplateCount would move
    // it to another name.
    TemplateRegistry::Register(BrushTemplate(kTemplateCount - 1), [](engine::Object& root) {
        HintBoosterMerkarLine::BuildTemplate(root, Asset().Child("hintBooster"));
    });
    TemplateRegistry::Register(kHintTemplate, [](engine::Object& root) {
        HintMarkerLine::BuildTemplate(root, Asset().Child("hint"));
    });
    TemplateRegistry::Register(kTutorTemplate, [](engine::Object& root) {
        HintMarkerLineTutor::BuildTemplate(root, Asset().Child("tutor"));
    });
}

}  // namespace Quillon
