/*
 * Works out how far outside its parent a sliding window starts or ends, and reads the sides and
 * the multiplier for it from template values.
 */
#include "ui/windows/SideOffset.h"

#include <string>

#include "engine/canvas/RectTransform.h"

namespace lm {

engine::Vec2 SideOffset(const engine::RectTransform* windowTransform, Side side, float multiplier) {
    // Stays zero without a transform or a parent, which makes every offset zero and leaves the
    // window in place.
    engine::Vec2 size{0, 0};
    if (windowTransform)
        if (const engine::RectTransform* parent = windowTransform->ParentRect()) size = parent->size();
    switch (side) {
        // With a parent 1000 wide and a multiplier of 1.5, Left gives (-1500, 0).
        case Side::Left: return {-size.x * multiplier, 0};
        case Side::Right: return {size.x * multiplier, 0};
        case Side::Top: return {0, size.y * multiplier};
        case Side::Bottom: return {0, -size.y * multiplier};
    }
    return {0, 0};
}

void ReadSlideValues(const engine::Json& values, Side& showSide, Side& hideSide, float& multiplierPos) {
    auto side = [&](const char* key, Side& out) {
        // Out is written only when the name parses, so the caller's default has to be set
        // beforehand.
        if (auto parsed = engine::EnumParse<Side>(engine::JsonGet<std::string>(values, key, ""))) out = *parsed;
    };
    side("_showSide", showSide);
    side("_hideSide", hideSide);
    multiplierPos = engine::JsonGet(values, "_multiplierPos", multiplierPos);
}

}  // namespace lm
