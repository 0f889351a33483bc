#pragma once
// A sprite drawn in the rectangle, tinted by the colour. The sprite is named;
// its pixels belong to the drawing side. A filled image shows a part of the
// sprite by fill method, origin and amount.

#include <string>

#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/layout/ILayoutElement.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins per method: horizontal Left 0 / Right 1; vertical Bottom 0 /
// Top 1; radial the corner or edge the fill starts from, Bottom 0, Right 1,
// Top 2, Left 3 (radial 90 uses the corners BottomLeft 0 .. BottomRight 3).
class Image : public Graphic, public ILayoutElement {
public:
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string name);
    ImageType type() const { return _type; }
    void SetType(ImageType t);
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    // Scales sliced and tiled borders; kept above 0.01.
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);

    // The sprite's size from the SpriteCatalog, when known.
    std::optional<Vec2> NativeSize() const;
    // Gives the rectangle the sprite's size (anchors drawn together); false
    // when the sprite's size is unknown.
    bool SetNativeSize();

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _ppuMultiplier = 1.0f;
};

}  // namespace engine
