/*
 * Holds the one installed catalogue and answers size queries from it. Installing another marks
 * every root canvas for layout; installing null is allowed and leaves all sizes unknown.
 */
#include "engine/canvas/graphics/SpriteCatalog.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Canvas.h"

namespace engine {
namespace {
// A static inside the function is built on first use, so other static initialisers may call in.
std::shared_ptr<ISpriteCatalog>& Current() {
    static std::shared_ptr<ISpriteCatalog> c;
    return c;
}
}  // namespace

void SpriteCatalog::Set(std::shared_ptr<ISpriteCatalog> catalog) {
    Current() = std::move(catalog);
    // Preferred sizes of images may change.
    for (Canvas* c : CanvasSystem::RootCanvases()) detail::MarkCanvasChanged(c->object(), CanvasChange::Layout);
}

std::optional<Vec2> SpriteCatalog::SizeOf(std::string_view name) {
    if (name.empty() || !Current()) return std::nullopt;
    return Current()->SpriteSize(name);
}

}  // namespace engine
