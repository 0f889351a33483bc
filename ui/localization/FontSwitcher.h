#pragma once
// Gives its object's text the face of its font type: the font asset
// "<type> SDF" ("Heavy SDF", ...), loaded once per type and shared by every
// switcher. A type whose asset is missing stays missing; its texts keep the
// default asset.

#include <map>

#include "engine/core/Object.h"
#include "ui/localization/FontType.h"

namespace engine {
class Text;
namespace text {
class FontAsset;
}
}  // namespace engine

namespace lm {

class FontSwitcher : public engine::Component {
public:
    FontType _fontType = FontType::Regular;

    void Start() override;
    void SwitchFont();

    // The asset of a type (nullptr when it is missing), loaded on first use.
    static engine::text::FontAsset* FontFor(FontType type);

private:
    engine::Text* _text = nullptr;
};

}  // namespace lm
