#pragma once
// Readable type names for messages ("lm::WindowsManager").

#include <string>
#include <typeinfo>

namespace engine::di {

std::string DemangledName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace engine::di
