#pragma once
// The canvas texts' measurer over the real fonts: metrics from the asset's
// own font, advances from the font that covers each code point. Runs that
// one font draws are measured shaped, and their width shared out over their
// code points, so a line is as wide as it is drawn. A font name that no asset
// has measures with the default asset; with no fonts at all, with the fixed
// advances of FixedAdvanceTextMeasurer.

#include <memory>

#include "engine/canvas/graphics/TextMeasurer.h"

namespace engine::text {

class FontAsset;

class FontMeasurer : public ITextMeasurer {
public:
    FontMetrics Metrics(std::string_view font, float size) override;
    void Advances(std::string_view font, float size, std::u32string_view text, std::vector<float>& out) override;

    // The asset a text's font name draws with: its own or the default.
    static FontAsset* AssetFor(std::string_view font);

    // Installs one shared measurer into TextMeasurement.
    static void Install();
    static bool Installed();
    // Fallbacks or fonts changed: texts lay out again (when installed).
    static void FontsChanged();

private:
    FixedAdvanceTextMeasurer _fixed;
};

}  // namespace engine::text
