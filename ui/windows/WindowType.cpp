/*
 * Names a window type for messages, falling back to its key when no type_info is set.
 */
#include "ui/windows/WindowType.h"

#include "engine/di/TypeName.h"

namespace lm {

std::string WindowType::TypeName() const {
    return type ? engine::di::DemangledName(*type) : std::string(key);
}

}  // namespace lm
