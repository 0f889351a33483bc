#pragma once
// Helpers for UI graphics: any graphic whose colour is read with color() and
// written with SetColor(colour), the colour having a float alpha `a`.

#include <concepts>

namespace lm {

template <typename G>
concept ColouredGraphic = requires(G& g) {
    { g.color().a } -> std::convertible_to<float>;
    g.SetColor(g.color());
};

class UIExtensions {
public:
    UIExtensions() = delete;

    // Sets the alpha of the graphic's colour and keeps its red, green and blue.
    template <ColouredGraphic G>
    static void SetAlpha(G& graphic, float alpha) {
        auto colour = graphic.color();
        colour.a = alpha;
        graphic.SetColor(colour);
    }
    // A missing graphic is left alone.
    template <ColouredGraphic G>
    static void SetAlpha(G* graphic, float alpha) {
        if (graphic) SetAlpha(*graphic, alpha);
    }
};

}  // namespace lm
