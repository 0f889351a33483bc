#pragma once
// A window that cannot be made because the configuration or the resources
// hold no usable template for its type. Nothing was created, cached or
// pushed when it is thrown.

#include <stdexcept>
#include <string>

namespace lm {

class WindowConfigurationError : public std::runtime_error {
public:
    WindowConfigurationError(std::string typeName, const std::string& message)
        : std::runtime_error(message), _type(std::move(typeName)) {}
    // "lm::OopsWindow".
    const std::string& Type() const { return _type; }

private:
    std::string _type;
};

}  // namespace lm
