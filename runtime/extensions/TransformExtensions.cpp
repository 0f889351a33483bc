#include "runtime/extensions/TransformExtensions.h"

#include <fmt/format.h>

#include "engine/core/Object.h"

namespace lm {

engine::Object* TransformExtensions::FindPath(engine::Object* node, std::string_view path) {
    const std::string_view whole = path;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        engine::Object* next = nullptr;
        for (std::size_t i = 0; node && i < node->ChildCount(); ++i) {
            if (node->Child(i)->Name() == part) {
                next = node->Child(i);
                break;
            }
        }
        if (!next) throw MissingObjectError(fmt::format("Cant find part \"{}\" of path \"{}\"", part, whole));
        node = next;
    }
    return node;
}

}  // namespace lm
