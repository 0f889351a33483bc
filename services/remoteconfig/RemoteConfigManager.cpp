/*
 * Turns a run-time type into the short class name used in error messages.
 */
#include "services/remoteconfig/RemoteConfigManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace lm::remote_config_detail {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the std::free deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // Drop template arguments, then namespaces and enclosing classes.
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // "a::Outer::Item<b::Arg>" has become "a::Outer::Item" and now becomes "Item". With the
    // arguments still there, rfind would stop at the "::" inside them.
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace lm::remote_config_detail
