/*
 * Keeps what describes a drawn sprite and reports the sprite's catalogue size as the preferred
 * size for layout. Only a new sprite asks for a new layout; type, fill and aspect settings change
 * the look inside the same rectangle and ask for a redraw.
 */
#include "engine/canvas/graphics/Image.h"

#include <algorithm>

#include "engine/canvas/graphics/SpriteCatalog.h"

namespace engine {

void Image::SetSprite(std::string name) {
    if (_sprite == name) return;
    _sprite = std::move(name);
    Changed(CanvasChange::Layout);
}
void Image::SetType(ImageType t) {
    if (_type == t) return;
    _type = t;
    Changed(CanvasChange::Draw);
}
void Image::SetFillMethod(FillMethod m) {
    if (_fillMethod == m) return;
    _fillMethod = m;
    Changed(CanvasChange::Draw);
}
void Image::SetFillOrigin(int origin) {
    if (_fillOrigin == origin) return;
    _fillOrigin = origin;
    Changed(CanvasChange::Draw);
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (_fillAmount == amount) return;
    _fillAmount = amount;
    Changed(CanvasChange::Draw);
}
void Image::SetFillClockwise(bool value) {
    if (_fillClockwise == value) return;
    _fillClockwise = value;
    Changed(CanvasChange::Draw);
}
void Image::SetPreserveAspect(bool value) {
    if (_preserveAspect == value) return;
    _preserveAspect = value;
    Changed(CanvasChange::Draw);
}
void Image::SetPixelsPerUnitMultiplier(float value) {
    value = std::max(0.01f, value);
    if (_ppuMultiplier == value) return;
    _ppuMultiplier = value;
    Changed(CanvasChange::Draw);
}

std::optional<Vec2> Image::NativeSize() const { return SpriteCatalog::SizeOf(_sprite); }

bool Image::SetNativeSize() {
    auto size = NativeSize();
    RectTransform* rt = rectTransform();
    if (!size || !rt) return false;
    // With the anchors at one point the size delta is the size itself; with anchors apart it would
    // be added to the span between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(*size);
    return true;
}

float Image::preferredWidth() const {
    auto s = NativeSize();
    // An unknown or empty sprite prefers no space.
    return s ? s->x : 0.0f;
}
float Image::preferredHeight() const {
    auto s = NativeSize();
    return s ? s->y : 0.0f;
}

}  // namespace engine
