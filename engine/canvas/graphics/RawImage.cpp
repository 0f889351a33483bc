/*
 * Stores the texture name and UV rectangle; a change of either redraws but never asks for layout.
 */
#include "engine/canvas/graphics/RawImage.h"

namespace engine {

void RawImage::SetTexture(std::string name) {
    if (_texture == name) return;
    _texture = std::move(name);
    Changed(CanvasChange::Draw);
}

void RawImage::SetUvRect(Rect uv) {
    if (_uv == uv) return;
    _uv = uv;
    Changed(CanvasChange::Draw);
}

}  // namespace engine
