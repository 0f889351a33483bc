/*
 * Demangles RTTI names through the C++ ABI, keeping the raw name when that fails.
 */
#include "engine/di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine::di {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : type.name();
    // __cxa_demangle allocates with malloc; free accepts null after a failure.
    std::free(d);
    return out;
}

}  // namespace engine::di
