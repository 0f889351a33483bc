#pragma once
// Where sprite sizes come from. The drawing side installs the catalogue of
// named sprites; tests install a fake. Without one, sprites have no known size.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/canvas/Geometry.h"

namespace engine {

class ISpriteCatalog {
public:
    virtual ~ISpriteCatalog() = default;
    // The sprite's native size in canvas units, or none for an unknown name.
    virtual std::optional<Vec2> SpriteSize(std::string_view name) = 0;
};

class SpriteCatalog {
public:
    static void Set(std::shared_ptr<ISpriteCatalog> catalog);
    static std::optional<Vec2> SizeOf(std::string_view name);
};

}  // namespace engine
