#pragma once
// A whole texture (by name: a picture or a video frame source) drawn in the
// rectangle through a UV rectangle.

#include <string>

#include "engine/canvas/graphics/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    const std::string& texture() const { return _texture; }
    void SetTexture(std::string name);
    // The part of the texture shown, in 0..1 texture coordinates.
    const Rect& uvRect() const { return _uv; }
    void SetUvRect(Rect uv);

private:
    std::string _texture;
    Rect _uv{0, 0, 1, 1};
};

}  // namespace engine
