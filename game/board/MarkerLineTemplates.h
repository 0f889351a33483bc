#pragma once
// The stroke templates: the nine brush looks the play engine keeps by brush
// number ("Markers/Brush_0" to "Markers/Brush_7" for the player's brushes,
// "Markers/Brush_8" for the hint booster), the idle hint stroke and the
// tutorial hint stroke. Their colours, gradients and sprites come from the
// asset "Board/Markers", read when a copy is made:
//
//   {"brushes": [{"look": "Color", "sprite": "Markers/Bar", "colors": [12 colours]},
//                {"look": "Gradient", "gradients": [[from, to], ...]}, ...   8 entries
//               ],
//    "hintBooster": {...}, "hint": {...}, "tutor": {...}}
//
// Looks: "Color", "Texture", "Gradient", "MagicTexture" (see each class for
// its values). A brush without an entry draws in the first brush's look.

#include <string>
#include <vector>

namespace Quillon {

class MarkerLineTemplates {
public:
    MarkerLineTemplates() = delete;

    static constexpr const char* kAssetName = "Board/Markers";
    static constexpr const char* kHintTemplate = "Markers/HintMarkerLine";
    static constexpr const char* kTutorTemplate = "Markers/HintMarkerLineTutor";
    static constexpr int kTemplateCount = 9;

    // "Markers/Brush_<index>".
    static std::string BrushTemplate(int index);
    // The nine brush templates in brush order.
    static std::vector<std::string> BrushTemplates();
    static void Register();
};

}  // namespace Quillon
